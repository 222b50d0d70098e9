#include "engine/numerics/linsolve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/numerics/thread_pool.h"

namespace zyfon {

namespace {

// The tolerance is the single-precision constant, so a pivot of exactly 1e-10 (as a double)
// already counts as too small.
constexpr double kPivotTolerance = static_cast<double>(1.0e-10f);

// Chooses the pivot among the positions first..last of the reduced row: the largest absolute
// value, replaced only by a strictly larger one so that ties keep the lowest position. The pivot
// is swapped into `first`; the two maps follow the swap. Returns the position it came from.
std::ptrdiff_t choosePivot(double* reduced, std::ptrdiff_t first, std::ptrdiff_t last,
                           int* columnMap, int* permutation) {
    std::ptrdiff_t pivot = first;
    for (std::ptrdiff_t c = first + 1; c <= last; ++c) {
        if (std::abs(reduced[c]) > std::abs(reduced[pivot])) pivot = c;
    }
    if (pivot != first) {
        std::swap(reduced[pivot], reduced[first]);
        const int a = columnMap[pivot];
        const int b = columnMap[first];
        std::swap(permutation[b], permutation[a]);
        columnMap[pivot] = b;
        columnMap[first] = a;
    }
    return pivot;
}

// A program built with ThreadSanitizer cannot resolve, while it loads, a function compiled for
// several processors: there the loop is compiled once.
#if defined(__SANITIZE_THREAD__)
#define ZYFON_VECTOR_CLONES
#else
#define ZYFON_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

// dst[j] = src[j] + x[j] * f for j = 0 .. count-1: one multiplication and one addition per entry,
// rounded each, as the plain loop computes them, a few entries at a time. dst may lie below src in
// the same storage (the in-place moves of the stored rows): each group of entries is read before it
// is written, and later groups lie above. Compiled twice, for processors with AVX2 and for any
// other; neither contracts the two operations into one.
ZYFON_VECTOR_CLONES void addScaled(double* dst, const double* src, const double* x, double f,
                                   std::ptrdiff_t count) {
    using Double4 = double __attribute__((vector_size(32)));
    std::ptrdiff_t j = 0;
    for (; j + 4 <= count; j += 4) {
        Double4 a;
        Double4 b;
        std::memcpy(&a, src + j, sizeof a);
        std::memcpy(&b, x + j, sizeof b);
        const Double4 sum = a + b * f;
        std::memcpy(dst + j, &sum, sizeof sum);
    }
    for (; j < count; ++j) dst[j] = src[j] + x[j] * f;
}

// Equations whose stored rows hold fewer entries than this run on the calling thread: a parallel
// step would cost more than it saves.
constexpr std::ptrdiff_t kParallelEntries = 1 << 15;
// The fewest stored rows of a block and columns of a slice of the substitution.
constexpr std::ptrdiff_t kMinBlockRows = 2;
constexpr std::ptrdiff_t kMinSliceColumns = 32;
// How often a thread of the substitution looks for the block before it before it sleeps.
constexpr int kLooksBeforeSleep = 256;

// The stored rows 1 .. rows split into consecutive blocks, one per thread, the same split in the
// substitution and the update of an equation, so each thread reads in the one the rows it wrote in
// the other: block b holds rows first[b] .. first[b+1]-1. The newest row (rows), stored apart,
// stays with the last block, which always starts at a packed row. One block when the equation is
// too small to share.
std::vector<std::ptrdiff_t> rowBlocks(std::ptrdiff_t rows, std::ptrdiff_t length) {
    const std::ptrdiff_t threads = parallelThreads();
    std::ptrdiff_t blocks = std::min(threads, rows / kMinBlockRows);
    if (rows * length < kParallelEntries) blocks = 1;
    std::vector<std::ptrdiff_t> first(
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(blocks, 1)) + 1);
    for (std::size_t b = 0; b + 1 < first.size(); ++b) {
        first[b] = 1 + (rows - 1) * static_cast<std::ptrdiff_t>(b) /
                           static_cast<std::ptrdiff_t>(first.size() - 1);
    }
    first.back() = rows + 1;
    return first;
}

// Substitutes the k-1 pivoted unknowns into the incoming row: entry j of its tail (positions
// k-1..n) gains stored row e's entry j times the row's factor, for e = 1..k-1 in this order. In
// parallel each thread substitutes its block of rows as a wavefront over slices of columns: a
// slice passes from block to block in order, so every entry is still summed row after row, the
// running value carried on from one block's thread to the next.
template <typename RowStart>
void substitute(const double* A, double* reduced, std::ptrdiff_t kk, std::ptrdiff_t length,
                const std::vector<std::ptrdiff_t>& blocks, const RowStart& rowStart) {
    double* tail = reduced + (kk - 1);
    const auto rowsOnColumns = [&](std::ptrdiff_t firstRow, std::ptrdiff_t endRow,
                                   std::ptrdiff_t first, std::ptrdiff_t last) {
        for (std::ptrdiff_t e = firstRow; e < endRow; ++e) {
            addScaled(tail + first, tail + first, A + rowStart(e) + first, reduced[e - 1],
                      last - first);
        }
    };
    const std::size_t blockCount = blocks.size() - 1;
    if (blockCount == 1) {
        rowsOnColumns(1, kk, 0, length);
        return;
    }
    // Slices of columns ending on cache lines of the tail, so neighbouring threads do not write
    // into the same line; several slices per block keep the wavefront's fill and drain short.
    const auto parts = static_cast<std::int32_t>(std::max<std::ptrdiff_t>(
        1, std::min<std::ptrdiff_t>(4 * static_cast<std::ptrdiff_t>(blockCount),
                                    length / kMinSliceColumns)));
    constexpr std::ptrdiff_t kLine = 64 / sizeof(double);
    const auto misalignment = static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(tail) /
                                                          sizeof(double) % kLine);
    const auto sliceEnd = [&](std::ptrdiff_t p) {
        if (p >= parts) return length;
        const std::ptrdiff_t end =
            (length * p / parts + misalignment) / kLine * kLine - misalignment;
        return std::clamp<std::ptrdiff_t>(end, 0, length);
    };
    // The slices a block has finished. A thread waiting for the block before it looks a few
    // times, then sleeps until that block's thread wakes it: with more threads than free cores,
    // the thread it waits for may itself be waiting for a core.
    struct alignas(64) Progress {
        std::atomic<std::int32_t> slices{0};
        std::atomic<bool> sleeper{false};
    };
    std::vector<Progress> done(blockCount);
    const auto waitFor = [](Progress& before, std::int32_t slice) {
        for (int look = 0; look < kLooksBeforeSleep; ++look) {
            if (before.slices.load(std::memory_order_acquire) > slice) return;
            std::this_thread::yield();
        }
        // The sleeper flag is set before the count is read again, and the count is stored
        // before the flag is read (both sequentially consistent), so either this thread sees the
        // slice finished or the finishing thread sees the flag and wakes it.
        before.sleeper.store(true);
        for (;;) {
            const std::int32_t seen = before.slices.load();
            if (seen > slice) return;
            before.slices.wait(seen);
        }
    };
    parallelForEachThread(blockCount, [&](std::size_t b) {
        for (std::int32_t p = 0; p < parts; ++p) {
            if (b > 0) waitFor(done[b - 1], p);
            rowsOnColumns(blocks[b], blocks[b + 1], sliceEnd(p), sliceEnd(p + 1));
            done[b].slices.store(p + 1);
            if (done[b].sleeper.load()) done[b].slices.notify_all();
        }
    });
}

// The update of the stored rows after a pivot: each earlier row takes the column swap, drops the
// pivoted column and gains the new row times its coefficient, and moves down to its shorter slot
// (row e to (e-1) x newLength). The moves run in place: a row's new slot overlaps the end of the
// rows before it, which the serial order reads first. In parallel each thread moves its block of
// rows; the only place where a block writes into what an earlier block still has to read is the
// stretch just below its own first row, so those stretches are copied aside before the blocks
// start, and a row that reaches into one reads the copy.
template <typename RowStart>
void updateRows(double* A, const double* fresh, std::ptrdiff_t kk, std::ptrdiff_t newLength,
                std::ptrdiff_t pivotOffset, const std::vector<std::ptrdiff_t>& first,
                const RowStart& rowStart) {
    const auto moveRow = [&](std::ptrdiff_t e, double* old) {
        double* moved = A + (e - 1) * newLength;
        const double coef = old[pivotOffset];
        old[pivotOffset] = old[0];
        addScaled(moved, old + 1, fresh, coef, newLength);
    };
    const auto blocks = static_cast<std::ptrdiff_t>(first.size()) - 1;
    if (blocks == 1) {
        for (std::ptrdiff_t e = 1; e < kk; ++e) moveRow(e, A + rowStart(e));
        return;
    }
    // The stretch below block b's first row that its first new slots cover, and its copy.
    struct Stretch {
        std::ptrdiff_t begin, end;
        std::vector<double> copy;
    };
    std::vector<Stretch> stretches(static_cast<std::size_t>(blocks));
    for (std::ptrdiff_t b = 1; b < blocks; ++b) {
        const std::ptrdiff_t e0 = first[static_cast<std::size_t>(b)];
        Stretch& s = stretches[static_cast<std::size_t>(b)];
        s.begin = (e0 - 1) * newLength;
        s.end = rowStart(e0);
        s.copy.assign(A + s.begin, A + s.end);
    }
    const std::ptrdiff_t oldLength = newLength + 1;
    parallelForEachThread(static_cast<std::size_t>(blocks), [&](std::size_t block) {
        const auto b = static_cast<std::ptrdiff_t>(block);
        std::vector<double> patched;
        for (std::ptrdiff_t e = first[block]; e < first[block + 1]; ++e) {
            const std::ptrdiff_t begin = rowStart(e);
            const std::ptrdiff_t end = begin + oldLength;
            bool reaches = false;
            for (std::ptrdiff_t later = b + 1; later < blocks; ++later) {
                const Stretch& s = stretches[static_cast<std::size_t>(later)];
                if (s.begin < end && begin < s.end) reaches = true;
            }
            if (!reaches) {
                moveRow(e, A + begin);
                continue;
            }
            // The row as it was: each stretch from its copy, the rest from the storage.
            patched.resize(static_cast<std::size_t>(oldLength));
            for (std::ptrdiff_t a = begin; a < end;) {
                const Stretch* holding = nullptr;
                std::ptrdiff_t next = end;
                for (std::ptrdiff_t later = b + 1; later < blocks; ++later) {
                    const Stretch& s = stretches[static_cast<std::size_t>(later)];
                    if (s.begin <= a && a < s.end) holding = &s;
                    if (s.begin > a) next = std::min(next, s.begin);
                }
                const std::ptrdiff_t stop = holding != nullptr ? std::min(end, holding->end) : next;
                const double* from =
                    holding != nullptr ? holding->copy.data() + (a - holding->begin) : A + a;
                std::copy(from, from + (stop - a), patched.begin() + (a - begin));
                a = stop;
            }
            moveRow(e, patched.data());
        }
    });
}

LinsolveStatus firstEquation(double* A, std::ptrdiff_t n, double* row, int* columnMap,
                             double* reduced, int* permutation) {
    for (std::ptrdiff_t c = 0; c < n; ++c) {
        permutation[c] = static_cast<int>(c);
        columnMap[c] = static_cast<int>(c);
        reduced[c] = row[c];
    }
    // The right-hand side travels with a negative sign, so that every stored value is
    // -coefficient / pivot and the last entry of a reduced row is its unknown's constant part.
    reduced[n] = -row[n];
    columnMap[n] = 0;
    permutation[n] = 0;
    if (n > 1) choosePivot(reduced, 0, n - 1, columnMap, permutation);
    if (std::abs(reduced[0]) < kPivotTolerance) columnMap[n] = 1;
    if (reduced[0] == 0.0) {
        permutation[n] = 1;
        return LinsolveStatus::kSingular;
    }
    for (std::ptrdiff_t j = 1; j <= n; ++j) A[j - 1] = -reduced[j] / reduced[0];
    if (n == 1) row[0] = A[0];
    return LinsolveStatus::kOk;
}

}  // namespace

std::string_view linsolveMessage(LinsolveStatus status) {
    switch (status) {
        case LinsolveStatus::kSingular:
            return "SINGULAR SYSTEM OF EQUATIONS!";
        case LinsolveStatus::kIllConditioned:
            return "ILL-CONDITIONED MATRIX!";
        case LinsolveStatus::kOk:
            break;
    }
    return {};
}

int linsolveStorageSize(int n) {
    const float fn = static_cast<float>(n);
    return static_cast<int>(fn * fn * 0.25f + fn + 3.0f);
}

LinsolveStatus linsolve(std::span<double> storage, int nUnknowns, std::span<double> rowSpan, int k,
                        std::span<int> columnMapSpan, std::span<double> reducedSpan,
                        std::span<int> permutationSpan) {
    const std::ptrdiff_t n = nUnknowns;
    double* A = storage.data();
    double* row = rowSpan.data();
    int* columnMap = columnMapSpan.data();
    double* reduced = reducedSpan.data();
    int* permutation = permutationSpan.data();

    if (k == 1) return firstEquation(A, n, row, columnMap, reduced, permutation);
    if (permutation[n] != 0) return LinsolveStatus::kSingular;

    for (std::ptrdiff_t c = 0; c < n; ++c) reduced[permutation[c]] = row[c];
    reduced[n] = -row[n];

    // Layout (1-based positions, as the offsets are usually reasoned about): after equation k the
    // rows 1..k-1 lie packed at the front, row e at (e-1)(n+1-k)+1, each n+1-k long; the newest
    // row alternates between ending exactly at nSize (even k) and ending just before the
    // previous newest row (odd k), so the front rows can grow into the freed space.
    const std::ptrdiff_t kk = k;
    const std::ptrdiff_t nSize = linsolveStorageSize(nUnknowns);
    const bool evenEquation = (k % 2) == 0;
    std::ptrdiff_t offA = 1;
    std::ptrdiff_t offB = nSize + kk - n;
    if (k > 2) {
        offA = nSize + kk - n - 1;
        if (evenEquation) {
            offB = nSize + kk - n;
            offA -= n + 3 - kk;
        } else {
            offB = nSize + 2 * kk - 2 * n - 2;
        }
    }
    const std::ptrdiff_t previousRow = offA - 1;  // 0-based start of equation k-1's row
    const std::ptrdiff_t newRow = offB - 1;       // 0-based start of this equation's row
    const std::ptrdiff_t oldLength = n + 2 - kk;
    const std::ptrdiff_t newLength = n + 1 - kk;
    auto oldRowStart = [&](std::ptrdiff_t e) {
        return e < kk - 1 ? (e - 1) * oldLength : previousRow;
    };

    // Substitute the k-1 pivoted unknowns; each stored row expresses one of them through the
    // unknowns not yet pivoted (positions k-1..n-1) and the constant (position n).
    const std::vector<std::ptrdiff_t> blocks = rowBlocks(kk - 1, oldLength);
    substitute(A, reduced, kk, oldLength, blocks, oldRowStart);

    std::ptrdiff_t pivot = kk - 1;
    if (kk < n) pivot = choosePivot(reduced, kk - 1, n - 1, columnMap, permutation);
    if (std::abs(reduced[kk - 1]) < kPivotTolerance) columnMap[n] = k;
    if (reduced[kk - 1] == 0.0) {
        permutation[n] = k;
        return LinsolveStatus::kSingular;
    }

    const double pivotValue = reduced[kk - 1];
    double* fresh = A + newRow;
    for (std::ptrdiff_t j = 0; j < newLength; ++j) fresh[j] = -reduced[kk + j] / pivotValue;

    // The earlier rows lose the column just pivoted: apply the column swap to each stored row and
    // substitute the new row. Rows move down to their shorter slots in increasing order, and a
    // row's new start never lies above its old one, so nothing is overwritten before it is read.
    const std::ptrdiff_t pivotOffset = pivot - (kk - 1);
    updateRows(A, fresh, kk, newLength, pivotOffset, blocks, oldRowStart);
    if (kk < n) return LinsolveStatus::kOk;

    // Every reduced row is now a single constant: the unknowns in pivoted order.
    A[n - 1] = fresh[0];
    if (columnMap[n] != 0) return LinsolveStatus::kIllConditioned;
    for (std::ptrdiff_t c = 0; c < n; ++c) row[c] = A[permutation[c]];
    return LinsolveStatus::kOk;
}

}  // namespace zyfon
