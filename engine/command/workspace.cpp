#include "engine/command/workspace.h"

#include <new>

namespace zyfon {

namespace {

constexpr std::size_t kBlock = kMaxControlPoints;
constexpr std::size_t kColumn = kMaxEquations + 1;

static_assert(static_cast<std::size_t>(kMaxGridValues) * sizeof(float) <=
                  static_cast<std::size_t>(kEliminationLength) * sizeof(double),
              "the grid view fits in the elimination storage");

// Raw storage: pieces that are seen through two views hold bytes, not doubles, so that either
// view may write them.
alignas(16) std::byte eliminationBytes[kEliminationLength * sizeof(double)];
alignas(16) std::byte workBytes[kWorkLength * sizeof(double)];
double doubles1[kBlock], doubles2[kBlock], doubles4[kBlock], doubles5[kBlock];
double doubles3[kColumn], doubles6[kColumn];
std::int32_t integers1[kBlock], integers2[kBlock], integers3[kBlock], integers4[kBlock];
std::int32_t integers5[kColumn], integers6[kColumn], integers7[kColumn];
Complex complexes1[kBlock], complexes2[kBlock];
double workBlockValues[static_cast<std::size_t>(kWorkBlockRows) * kColumn];
float singles1[kBlock], singles2[kBlock];

template <typename T>
std::span<T> view(std::byte* bytes, std::size_t count) {
    return {std::launder(reinterpret_cast<T*>(bytes)), count};
}

}  // namespace

Workspace& mnworkspace() {
    static Workspace workspace{
        .elimination = view<double>(eliminationBytes, kEliminationLength),
        .grid = view<float>(eliminationBytes, kMaxGridValues),
        .work = view<double>(workBytes, kWorkLength),
        .workSingle = view<float>(workBytes, 2 * static_cast<std::size_t>(kWorkLength)),
        .doubleBlock1 = doubles1,
        .doubleBlock2 = doubles2,
        .doubleBlock4 = doubles4,
        .doubleBlock5 = doubles5,
        .doubleBlock3 = doubles3,
        .doubleBlock6 = doubles6,
        .integerBlock1 = integers1,
        .integerBlock2 = integers2,
        .integerBlock3 = integers3,
        .integerBlock4 = integers4,
        .integerBlock5 = integers5,
        .integerBlock6 = integers6,
        .integerBlock7 = integers7,
        .complexBlock1 = complexes1,
        .complexBlock2 = complexes2,
        .workBlock = workBlockValues,
        .singleBlock1 = singles1,
        .singleBlock2 = singles2,
    };
    return workspace;
}

}  // namespace zyfon
