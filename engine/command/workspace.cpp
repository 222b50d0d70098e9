#include "engine/command/workspace.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <new>

namespace zyfon {

namespace {

constexpr std::size_t kBlock = kMaxControlPoints;
constexpr std::size_t kColumn = kMaxEquations + 1;
// Bytes after each piece, poisoned under AddressSanitizer: a run past the end of a piece is
// reported as it is for separate arrays.
constexpr std::size_t kGap = 64;

static_assert(static_cast<std::size_t>(kMaxGridValues) * sizeof(float) <=
                  static_cast<std::size_t>(kEliminationLength) * sizeof(double),
              "the grid view fits in the elimination storage");

template <typename T, std::size_t N>
struct Piece {
    alignas(16) T values[N];
    std::byte gap[kGap];
};

// Pieces that are seen through two views hold bytes, not numbers, so that either view may write
// them.
struct Storage {
    std::byte lead[kGap];
    Piece<std::byte, kEliminationLength * sizeof(double)> elimination;
    Piece<std::byte, kWorkLength * sizeof(double)> work;
    Piece<double, kBlock> doubles1, doubles2, doubles4, doubles5;
    Piece<double, kColumn> doubles3, doubles6;
    Piece<std::int32_t, kBlock> integers1, integers2, integers3, integers4;
    Piece<std::int32_t, kColumn> integers5, integers6, integers7;
    Piece<Complex, kBlock> complexes1, complexes2;
    Piece<double, static_cast<std::size_t>(kWorkBlockRows) * kColumn> workBlock;
    Piece<float, kBlock> singles1, singles2;
};

// The storage is one anonymous mapping, made once: the system hands its pages out zero-filled
// as they are first touched, as it does for static arrays, and it lies outside the program's
// data segment, which the leak checker of the sanitizer build reads through at the end of every
// test program (the storage holds numbers, never a pointer to follow). Under AddressSanitizer
// the lead and the gap after each piece are poisoned when the piece is handed out; the pieces
// themselves are never poisoned, so the start of a program does not write the shadow of the
// whole storage (megabytes) twice.
Storage& mapStorage() {
    void* bytes = mmap(nullptr, sizeof(Storage), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (bytes == MAP_FAILED) throw std::bad_alloc();
    Storage* storage = new (bytes) Storage;
    ASAN_POISON_MEMORY_REGION(storage->lead, sizeof(storage->lead));
    return *storage;
}

template <typename T, std::size_t N>
std::span<T> open(Piece<T, N>& piece) {
    ASAN_POISON_MEMORY_REGION(piece.gap, sizeof(piece.gap));
    return piece.values;
}

template <typename T>
std::span<T> view(std::span<std::byte> bytes, std::size_t count) {
    return {std::launder(reinterpret_cast<T*>(bytes.data())), count};
}

}  // namespace

Workspace& mnworkspace() {
    static Workspace workspace = [] {
        Storage& s = mapStorage();
        const std::span<std::byte> elimination = open(s.elimination);
        const std::span<std::byte> work = open(s.work);
        return Workspace{
            .elimination = view<double>(elimination, kEliminationLength),
            .grid = view<float>(elimination, kMaxGridValues),
            .work = view<double>(work, kWorkLength),
            .workSingle = view<float>(work, 2 * static_cast<std::size_t>(kWorkLength)),
            .doubleBlock1 = open(s.doubles1),
            .doubleBlock2 = open(s.doubles2),
            .doubleBlock4 = open(s.doubles4),
            .doubleBlock5 = open(s.doubles5),
            .doubleBlock3 = open(s.doubles3),
            .doubleBlock6 = open(s.doubles6),
            .integerBlock1 = open(s.integers1),
            .integerBlock2 = open(s.integers2),
            .integerBlock3 = open(s.integers3),
            .integerBlock4 = open(s.integers4),
            .integerBlock5 = open(s.integers5),
            .integerBlock6 = open(s.integers6),
            .integerBlock7 = open(s.integers7),
            .complexBlock1 = open(s.complexes1),
            .complexBlock2 = open(s.complexes2),
            .workBlock = open(s.workBlock),
            .singleBlock1 = open(s.singles1),
            .singleBlock2 = open(s.singles2),
        };
    }();
    return workspace;
}

}  // namespace zyfon
