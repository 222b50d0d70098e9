#include "engine/numerics/linsolve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
// several processors: there the loop is compiled once. GCC says so by __SANITIZE_THREAD__, clang by
// its feature test (which GCC 12 lacks, hence the nested test).
#if defined(__SANITIZE_THREAD__)
#define ZYFON_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZYFON_THREAD_SANITIZER
#endif
#endif
#if defined(ZYFON_THREAD_SANITIZER)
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
// Slices of the substitution per block: the wavefront's fill and drain cost about one slice per
// block, so more slices waste less of it, at a little more bookkeeping each.
constexpr std::ptrdiff_t kSlicesPerBlock = 8;
// How often a waiting thread looks at what it waits for while it keeps its core, then while it
// yields it, before it sleeps.
constexpr int kSpinsBeforeYield = 4000;
constexpr int kYieldsBeforeSleep = 64;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A count one thread raises and others wait for. A waiting thread first watches it (the thread
// it waits for normally runs on another core and is about to raise it), then yields its core a
// few times, then sleeps until the raising thread wakes it: with more threads than free cores,
// the thread it waits for may itself be waiting for a core.
struct alignas(64) Signal {
    std::atomic<std::int32_t> count{0};
    std::atomic<bool> sleeper{false};

    void reset() {
        count.store(0, std::memory_order_relaxed);
        sleeper.store(false, std::memory_order_relaxed);
    }

    void raise(std::int32_t value) {
        count.store(value);
        if (sleeper.load()) count.notify_all();
    }

    // Returns the count once it has reached `value`.
    std::int32_t waitFor(std::int32_t value) {
        for (int look = 0; look < kSpinsBeforeYield + kYieldsBeforeSleep; ++look) {
            const std::int32_t seen = count.load(std::memory_order_acquire);
            if (seen >= value) return seen;
            if (look < kSpinsBeforeYield) {
                relax();
            } else {
                std::this_thread::yield();
            }
        }
        // The sleeper flag is set before the count is read again, and the count is stored before
        // the flag is read (both sequentially consistent), so either this thread sees the count
        // raised or the raising thread sees the flag and wakes it.
        sleeper.store(true);
        for (;;) {
            const std::int32_t seen = count.load();
            if (seen >= value) return seen;
            count.wait(seen);
        }
    }
};

// The stretch of storage just below a block's first row that the block's first new slots cover,
// and its copy, from which the rows of earlier blocks reaching into it read.
struct Stretch {
    std::ptrdiff_t begin = 0;
    std::ptrdiff_t end = 0;
    std::vector<double> copy;
};

// What the threads of one equation share, kept from one equation to the next on the calling thread
// so that an equation allocates nothing once the sizes have been seen.
struct Team {
    // Stored rows first[b] .. first[b+1]-1 are block b's.
    std::vector<std::ptrdiff_t> first;
    // The slices of the substitution each block has finished.
    std::unique_ptr<Signal[]> done;
    std::size_t doneSize = 0;
    // 0 while the pivot is sought, then 1 with the new row stored, or 2 for a zero pivot.
    Signal stage;
    std::vector<Stretch> stretches;
    // Per block: a row reaching into later blocks' stretches, put together from storage and copies.
    std::vector<std::vector<double>> patched;

    std::size_t blocks() const { return first.size() - 1; }

    void prepare(std::size_t blockCount) {
        if (doneSize < blockCount) {
            done = std::make_unique<Signal[]>(blockCount);
            doneSize = blockCount;
        }
        for (std::size_t b = 0; b < blockCount; ++b) done[b].reset();
        stage.reset();
        if (stretches.size() < blockCount) stretches.resize(blockCount);
        if (patched.size() < blockCount) patched.resize(blockCount);
    }
};

Team& team() {
    thread_local Team instance;
    return instance;
}

// The stored rows 1 .. rows (of `length` entries each) are split into consecutive blocks, one per
// thread, the same split in the substitution and the update of an equation, so each thread reads
// in the one the rows it wrote in the other, and from one equation to the next the same rows stay
// with the same thread. The newest row (rows) stays with the last block, which always starts at
// an earlier row. One block when the equation is too small to share or no thread is free to share
// it.
std::size_t blockCount(std::ptrdiff_t rows, std::ptrdiff_t length) {
    if (rows * length < kParallelEntries || inParallelLoop()) return 1;
    return static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(rows / kMinBlockRows, 1, parallelThreads()));
}

// The first row of block b of `blocks` over the rows 1 .. rows; rows + 1 for b = blocks.
std::ptrdiff_t firstRowOfBlock(std::size_t b, std::size_t blocks, std::ptrdiff_t rows) {
    if (b >= blocks) return rows + 1;
    return 1 + (rows - 1) * static_cast<std::ptrdiff_t>(b) / static_cast<std::ptrdiff_t>(blocks);
}

// The split for one equation: block b holds rows first[b] .. first[b+1]-1. Returns the number of
// blocks.
std::size_t rowBlocks(std::ptrdiff_t rows, std::ptrdiff_t length,
                      std::vector<std::ptrdiff_t>& first) {
    const std::size_t blocks = blockCount(rows, length);
    first.resize(blocks + 1);
    for (std::size_t b = 0; b <= blocks; ++b) first[b] = firstRowOfBlock(b, blocks, rows);
    return blocks;
}

// The slices of columns of the substitution's wavefront over the incoming row's tail (`length`
// entries from `tail`): several per block keep the wavefront's fill and drain short, and they end
// on cache lines of the tail, so neighbouring threads do not write into the same line. One slice
// for one block.
class Slices {
  public:
    Slices(const double* tail, std::ptrdiff_t length, std::size_t blocks)
        : length_(length),
          misalignment_(static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(tail) /
                                                    sizeof(double) % kLine)) {
        if (blocks > 1) {
            parts_ = static_cast<std::int32_t>(std::max<std::ptrdiff_t>(
                1, std::min<std::ptrdiff_t>(kSlicesPerBlock * static_cast<std::ptrdiff_t>(blocks),
                                            length / kMinSliceColumns)));
        }
    }

    std::int32_t count() const { return parts_; }

    // Where slice p ends (and p+1 begins), from the tail's start.
    std::ptrdiff_t end(std::ptrdiff_t p) const {
        if (p >= parts_) return length_;
        const std::ptrdiff_t stop =
            (length_ * p / parts_ + misalignment_) / kLine * kLine - misalignment_;
        return std::clamp<std::ptrdiff_t>(stop, 0, length_);
    }

  private:
    static constexpr std::ptrdiff_t kLine = 64 / sizeof(double);
    std::ptrdiff_t length_;
    std::ptrdiff_t misalignment_;
    std::int32_t parts_ = 1;
};

// Substitutes stored rows firstRow .. endRow-1 into columns first .. last-1 of the incoming row's
// tail (positions k-1..n): entry j gains row e's entry j times the row's factor, for e in this
// order.
template <typename RowStart>
void substituteRows(const double* A, double* reduced, std::ptrdiff_t kk, std::ptrdiff_t firstRow,
                    std::ptrdiff_t endRow, std::ptrdiff_t first, std::ptrdiff_t last,
                    const RowStart& rowStart) {
    double* tail = reduced + (kk - 1);
    for (std::ptrdiff_t e = firstRow; e < endRow; ++e) {
        addScaled(tail + first, tail + first, A + rowStart(e) + first, reduced[e - 1],
                  last - first);
    }
}

// The update of stored row e after a pivot: it takes the column swap, drops the pivoted column,
// gains the new row times its coefficient and moves down to its shorter slot, (e-1) x newLength,
// from `old`, where its old entries are (in the storage, or put together elsewhere).
void moveRow(double* A, const double* fresh, std::ptrdiff_t e, double* old,
             std::ptrdiff_t newLength, std::ptrdiff_t pivotOffset) {
    double* moved = A + (e - 1) * newLength;
    const double coef = old[pivotOffset];
    old[pivotOffset] = old[0];
    addScaled(moved, old + 1, fresh, coef, newLength);
}

// The update of block b's rows, in increasing order, in place: a row's new slot overlaps the end
// of the rows before it, which the serial order reads first. The only place where a block writes
// into what an earlier block still has to read is the stretch just below its own first row; each
// block copies its stretch before any block writes, and a row that reaches into a later block's
// stretch reads the copy.
template <typename RowStart>
void updateBlock(Team& t, double* A, const double* fresh, std::ptrdiff_t newLength,
                 std::ptrdiff_t pivotOffset, std::size_t block, const RowStart& rowStart) {
    const auto blocks = static_cast<std::ptrdiff_t>(t.blocks());
    const auto b = static_cast<std::ptrdiff_t>(block);
    const std::ptrdiff_t oldLength = newLength + 1;
    std::vector<double>& patched = t.patched[block];
    for (std::ptrdiff_t e = t.first[block]; e < t.first[block + 1]; ++e) {
        const std::ptrdiff_t begin = rowStart(e);
        const std::ptrdiff_t end = begin + oldLength;
        bool reaches = false;
        for (std::ptrdiff_t later = b + 1; later < blocks; ++later) {
            const Stretch& s = t.stretches[static_cast<std::size_t>(later)];
            if (s.begin < end && begin < s.end) reaches = true;
        }
        if (!reaches) {
            moveRow(A, fresh, e, A + begin, newLength, pivotOffset);
            continue;
        }
        // The row as it was: each stretch from its copy, the rest from the storage.
        patched.resize(static_cast<std::size_t>(oldLength));
        for (std::ptrdiff_t a = begin; a < end;) {
            const Stretch* holding = nullptr;
            std::ptrdiff_t next = end;
            for (std::ptrdiff_t later = b + 1; later < blocks; ++later) {
                const Stretch& s = t.stretches[static_cast<std::size_t>(later)];
                if (s.begin <= a && a < s.end) holding = &s;
                if (s.begin > a) next = std::min(next, s.begin);
            }
            const std::ptrdiff_t stop = holding != nullptr ? std::min(end, holding->end) : next;
            const double* from =
                holding != nullptr ? holding->copy.data() + (a - holding->begin) : A + a;
            std::copy(from, from + (stop - a), patched.begin() + (a - begin));
            a = stop;
        }
        moveRow(A, fresh, e, patched.data(), newLength, pivotOffset);
    }
}

// One equation on a team of threads, one block of stored rows each: the substitution of the
// pivoted unknowns into the incoming row, the choice of the pivot with the new row, and the update
// of the stored rows, with a single hand-off to the pool. The substitution runs as a wavefront:
// the incoming row is cut into slices of columns that pass from block to block in order, so every
// entry is still summed row after row, the running value carried on from one block's thread to
// the next. The last block completes the row, chooses the pivot (the maps follow it) and stores
// the new row; the other blocks wait for it and then update their rows. The value in every entry
// is formed by one thread with the same operations as on the calling thread alone. Returns false,
// having done nothing, when the pool cannot run the blocks at once.
template <typename RowStart>
bool eliminateTogether(Team& t, double* A, std::ptrdiff_t n, std::ptrdiff_t kk, double* reduced,
                       int* columnMap, int* permutation, double* fresh, std::ptrdiff_t& pivot,
                       const RowStart& rowStart) {
    const std::size_t blockCount = t.blocks();
    const std::ptrdiff_t oldLength = n + 2 - kk;
    const std::ptrdiff_t newLength = oldLength - 1;
    t.prepare(blockCount);
    for (std::size_t b = 1; b < blockCount; ++b) {
        const std::ptrdiff_t e0 = t.first[b];
        Stretch& s = t.stretches[b];
        s.begin = (e0 - 1) * newLength;
        s.end = rowStart(e0);
        s.copy.resize(static_cast<std::size_t>(s.end - s.begin));
    }
    const Slices slices(reduced + (kk - 1), oldLength, blockCount);
    const std::int32_t parts = slices.count();
    const auto sliceEnd = [&](std::ptrdiff_t p) { return slices.end(p); };
    const std::size_t lastBlock = blockCount - 1;
    return parallelTeam(blockCount, [&](std::size_t b) {
        if (b > 0) {
            Stretch& s = t.stretches[b];
            std::copy(A + s.begin, A + s.end, s.copy.begin());
        }
        for (std::int32_t p = 0; p < parts; ++p) {
            if (b > 0) t.done[b - 1].waitFor(p + 1);
            substituteRows(A, reduced, kk, t.first[b], t.first[b + 1], sliceEnd(p), sliceEnd(p + 1),
                           rowStart);
            t.done[b].raise(p + 1);
        }
        std::int32_t stage = 0;
        if (b == lastBlock) {
            if (kk < n) pivot = choosePivot(reduced, kk - 1, n - 1, columnMap, permutation);
            const double pivotValue = reduced[kk - 1];
            stage = 2;
            if (pivotValue != 0.0) {
                for (std::ptrdiff_t j = 0; j < newLength; ++j) {
                    fresh[j] = -reduced[kk + j] / pivotValue;
                }
                stage = 1;
            }
            t.stage.raise(stage);
        } else {
            stage = t.stage.waitFor(1);
        }
        if (stage == 1) updateBlock(t, A, fresh, newLength, pivot - (kk - 1), b, rowStart);
    });
}

// dst[j] = src[j] and tail[j] = tail[j] + src[j] * f for j = 0 .. count-1: a stored row copied
// while it is substituted, each sum one product and one addition rounded as in addScaled.
ZYFON_VECTOR_CLONES void copyAndAdd(double* dst, double* tail, const double* src, double f,
                                    std::ptrdiff_t count) {
    using Double4 = double __attribute__((vector_size(32)));
    std::ptrdiff_t j = 0;
    for (; j + 4 <= count; j += 4) {
        Double4 a;
        Double4 t;
        std::memcpy(&a, src + j, sizeof a);
        std::memcpy(&t, tail + j, sizeof t);
        std::memcpy(dst + j, &a, sizeof a);
        const Double4 sum = t + a * f;
        std::memcpy(tail + j, &sum, sizeof sum);
    }
    for (; j < count; ++j) {
        dst[j] = src[j];
        tail[j] = tail[j] + src[j] * f;
    }
}

// r[j] = r[j] + fresh[j] * coef, then tail[j] = tail[j] + r[j] * f, for j = 0 .. count-1: the
// update of a stored row after one pivot and its substitution into the next incoming row in one
// pass, each value rounded as the two separate loops round it.
ZYFON_VECTOR_CLONES void updateAndAdd(double* r, double* tail, const double* fresh, double coef,
                                      double f, std::ptrdiff_t count) {
    using Double4 = double __attribute__((vector_size(32)));
    std::ptrdiff_t j = 0;
    for (; j + 4 <= count; j += 4) {
        Double4 a;
        Double4 x;
        Double4 t;
        std::memcpy(&a, r + j, sizeof a);
        std::memcpy(&x, fresh + j, sizeof x);
        std::memcpy(&t, tail + j, sizeof t);
        const Double4 moved = a + x * coef;
        std::memcpy(r + j, &moved, sizeof moved);
        const Double4 sum = t + moved * f;
        std::memcpy(tail + j, &sum, sizeof sum);
    }
    for (; j < count; ++j) {
        const double moved = r[j] + fresh[j] * coef;
        r[j] = moved;
        tail[j] = tail[j] + moved * f;
    }
}

// Where the newest stored row lies in the packed storage: before equation k (equation k-1's row)
// and after it (equation k's row), 0-based. After equation k the rows 1..k-1 lie packed at the
// front, row e at (e-1)(n+1-k), each n+1-k long; the newest row alternates between ending exactly
// at the end of the storage (even k) and ending just before the previous newest row (odd k), so
// the front rows can grow into the freed space.
struct NewestRow {
    std::ptrdiff_t before;
    std::ptrdiff_t after;
};

NewestRow newestRow(std::ptrdiff_t n, std::ptrdiff_t nSize, std::ptrdiff_t k) {
    // The offsets as 1-based positions, as they are usually reasoned about.
    std::ptrdiff_t offA = 1;
    std::ptrdiff_t offB = nSize + k - n;
    if (k > 2) {
        offA = nSize + k - n - 1;
        if (k % 2 == 0) {
            offB = nSize + k - n;
            offA -= n + 3 - k;
        } else {
            offB = nSize + 2 * k - 2 * n - 2;
        }
    }
    return {offA - 1, offB - 1};
}

// After equation n every stored row is a single constant, the unknowns in pivoted order; the
// newest row, stored apart, starts at `newest`.
LinsolveStatus finishSystem(double* A, std::ptrdiff_t n, std::ptrdiff_t newest, double* row,
                            const int* columnMap, const int* permutation) {
    A[n - 1] = A[newest];
    if (columnMap[n] != 0) return LinsolveStatus::kIllConditioned;
    for (std::ptrdiff_t c = 0; c < n; ++c) row[c] = A[permutation[c]];
    return LinsolveStatus::kOk;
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

// Several equations handed in together: equations k0 .. kLast eliminated as one at a time would,
// with the same operations on every value, but with one pass over the stored rows per equation
// instead of two. While the equations are under way the stored rows live apart from the packed
// storage, each at a fixed place (row e at (e-1) x stride, the entry of column position c at
// c - (k0-1) in it), so a row is updated where it lies and the update after one pivot and the
// substitution into the next incoming row go through it together: each entry is updated, stored
// and at once added into the incoming row. The first equation copies the packed rows over while
// it substitutes them; after the last the rows are updated into the packed storage.
//
// On a team of threads each thread keeps a block of the stored rows; the substitution runs as a
// wavefront over slices of columns (each entry of the incoming row summed row after row, carried
// from one block's thread to the next), and the thread of the last block, which holds the newest
// row, completes the incoming row, chooses the pivot, stores the new row and loads the next
// incoming row while the others wait for it.
class Batch {
  public:
    Batch(double* A, std::ptrdiff_t n, const double* rows, std::ptrdiff_t k0, std::ptrdiff_t kLast,
          int* columnMap, double* reduced, int* permutation)
        : A_(A),
          n_(n),
          nSize_(linsolveStorageSize(static_cast<int>(n))),
          rows_(rows),
          k0_(k0),
          kLast_(kLast),
          stride_(n + 2 - k0),
          columnMap_(columnMap),
          reduced_(reduced),
          permutation_(permutation) {}

    // Returns the status of the first equation that is not kOk, or of the last.
    LinsolveStatus run() {
        BatchScratch& scratch = batchScratch();
        // Room below the first row for the columns before k0-1, which no entry is read from, so
        // that a row indexed by column position points into the buffer.
        stored_ = scratch.reserve(static_cast<std::size_t>(kLast_ * stride_ + k0_)) + (k0_ - 1);
        // A team when the first equation's stored rows are worth sharing; the blocks stay with
        // their threads for the whole batch.
        blocks_ = blockCount(k0_ - 1, stride_);
        scratch.prepare(blocks_, static_cast<std::size_t>(kLast_));
        scratch_ = &scratch;
        loadRow(k0_);
        const auto item = [&](std::size_t b) { work(b); };
        if (blocks_ == 1 || !parallelTeam(blocks_, item)) {
            blocks_ = 1;
            scratch.prepare(1, static_cast<std::size_t>(kLast_));
            work(0);
        }
        const bool singular = stoppedAt_ != 0;
        if (singular && stoppedAt_ > k0_) storeRowsBefore(stoppedAt_);
        // The rows apart take as much memory again as the packed storage at its largest; it is
        // kept from one batch of a system to the next and given back when the system ends.
        if (singular || kLast_ == n_) scratch.release();
        return singular ? LinsolveStatus::kSingular : LinsolveStatus::kOk;
    }

  private:
    struct alignas(64) BlockState {
        std::vector<double> coef;  // the update coefficient of each of the block's rows
    };

    struct BatchScratch {
        // The stored rows while they are apart; kept from one batch of a system to the next (it
        // grows and is not cleared in between).
        std::unique_ptr<double[]> stored;
        std::size_t storedSize = 0;
        std::unique_ptr<Signal[]> done;
        std::size_t doneSize = 0;
        Signal stage;
        std::vector<BlockState> blocks;

        double* reserve(std::size_t size) {
            if (size > storedSize) {
                stored.reset();
                storedSize = std::max(size, storedSize + storedSize / 2);
                stored = std::make_unique_for_overwrite<double[]>(storedSize);
            }
            return stored.get();
        }

        void release() {
            stored.reset();
            storedSize = 0;
        }

        void prepare(std::size_t count, std::size_t rows) {
            if (doneSize < count) {
                done = std::make_unique<Signal[]>(count);
                doneSize = count;
            }
            for (std::size_t b = 0; b < count; ++b) done[b].reset();
            stage.reset();
            if (blocks.size() < count) blocks.resize(count);
            for (std::size_t b = 0; b < count; ++b) {
                if (blocks[b].coef.size() < rows) blocks[b].coef.resize(rows);
            }
        }
    };

    static BatchScratch& batchScratch() {
        thread_local BatchScratch instance;
        return instance;
    }

    // Stored row e with its entries indexed by column position.
    double* storedRow(std::ptrdiff_t e) const { return stored_ + (e - 1) * stride_ - (k0_ - 1); }

    // Block b's rows of the rows 1 .. rows: first .. end-1.
    std::pair<std::ptrdiff_t, std::ptrdiff_t> blockRows(std::size_t b, std::ptrdiff_t rows) const {
        return {firstRowOfBlock(b, blocks_, rows), firstRowOfBlock(b + 1, blocks_, rows)};
    }

    // The incoming row of equation k in the current column order, its right-hand side negated.
    void loadRow(std::ptrdiff_t k) {
        const double* row = rows_ + (k - k0_) * (n_ + 1);
        for (std::ptrdiff_t c = 0; c < n_; ++c) reduced_[permutation_[c]] = row[c];
        reduced_[n_] = -row[n_];
    }

    // The pivot of equation k among the completed incoming row and its new stored row. False
    // for a zero pivot.
    bool pivotAndNewRow(std::ptrdiff_t k) {
        pivot_ = k - 1;
        if (k < n_) pivot_ = choosePivot(reduced_, k - 1, n_ - 1, columnMap_, permutation_);
        if (std::abs(reduced_[k - 1]) < kPivotTolerance) columnMap_[n_] = static_cast<int>(k);
        const double pivotValue = reduced_[k - 1];
        if (pivotValue == 0.0) {
            permutation_[n_] = static_cast<int>(k);
            return false;
        }
        double* fresh = storedRow(k);
        for (std::ptrdiff_t c = k; c <= n_; ++c) fresh[c] = -reduced_[c] / pivotValue;
        return true;
    }

    // Thread b's part of every equation of the batch.
    void work(std::size_t b) {
        const std::size_t last = blocks_ - 1;
        Signal* done = scratch_->done.get();
        std::vector<double>& coef = scratch_->blocks[b].coef;
        std::int32_t slicesBefore = 0;
        for (std::ptrdiff_t k = k0_; k <= kLast_; ++k) {
            if (k > k0_ && b != last) {
                scratch_->stage.waitFor(static_cast<std::int32_t>(k - k0_));
                if (stoppedAt_ != 0) return;
            }
            const auto [first, end] = blockRows(b, k - 1);
            const std::ptrdiff_t length = n_ + 2 - k;  // positions k-1 .. n
            // The pending update of the stored rows after equation k-1's pivot: the column swap,
            // and each row's coefficient of the new row.
            const std::ptrdiff_t updated = std::min(end, k - 1);  // rows below the newest
            if (k > k0_) {
                for (std::ptrdiff_t e = first; e < updated; ++e) {
                    double* r = storedRow(e);
                    coef[static_cast<std::size_t>(e - first)] = r[pivot_];
                    r[pivot_] = r[k - 2];
                }
            }
            const Slices slices(reduced_ + (k - 1), length, blocks_);
            const std::int32_t parts = slices.count();
            const auto sliceEnd = [&](std::int32_t p) { return slices.end(p); };
            const double* fresh = storedRow(k - 1);
            for (std::int32_t p = 0; p < parts; ++p) {
                if (b > 0) done[b - 1].waitFor(slicesBefore + p + 1);
                const std::ptrdiff_t c0 = k - 1 + sliceEnd(p);
                const std::ptrdiff_t count = sliceEnd(p + 1) - sliceEnd(p);
                if (k == k0_) {
                    const NewestRow newest = newestRow(n_, nSize_, k);
                    for (std::ptrdiff_t e = first; e < end; ++e) {
                        // The packed row holds columns k-1 .. n.
                        const double* old = A_ + (e < k - 1 ? (e - 1) * length : newest.before);
                        copyAndAdd(storedRow(e) + c0, reduced_ + c0, old + (c0 - (k - 1)),
                                   reduced_[e - 1], count);
                    }
                } else {
                    for (std::ptrdiff_t e = first; e < updated; ++e) {
                        updateAndAdd(storedRow(e) + c0, reduced_ + c0, fresh + c0,
                                     coef[static_cast<std::size_t>(e - first)], reduced_[e - 1],
                                     count);
                    }
                    if (end == k) {
                        addScaled(reduced_ + c0, reduced_ + c0, fresh + c0, reduced_[k - 2], count);
                    }
                }
                if (blocks_ > 1) done[b].raise(slicesBefore + p + 1);
            }
            slicesBefore += parts;
            if (b == last) {
                if (!pivotAndNewRow(k)) {
                    stoppedAt_ = k;
                } else if (k < kLast_) {
                    loadRow(k + 1);
                }
                if (blocks_ > 1) scratch_->stage.raise(static_cast<std::int32_t>(k - k0_ + 1));
                if (stoppedAt_ != 0) return;
            }
        }
        if (b != last) {
            scratch_->stage.waitFor(static_cast<std::int32_t>(kLast_ - k0_ + 1));
            if (stoppedAt_ != 0) return;
        }
        // The last equation's update, from the rows apart into the packed storage.
        const std::ptrdiff_t k = kLast_;
        const std::ptrdiff_t newLength = n_ + 1 - k;
        const double* fresh = storedRow(k);
        const auto [first, end] = blockRows(b, k - 1);
        for (std::ptrdiff_t e = first; e < end; ++e) {
            double* r = storedRow(e);
            const double c = r[pivot_];
            r[pivot_] = r[k - 1];
            addScaled(A_ + (e - 1) * newLength, r + k, fresh + k, c, newLength);
        }
        if (b == last) {
            std::copy(fresh + k, fresh + n_ + 1, A_ + newestRow(n_, nSize_, k).after);
        }
    }

    // After a zero pivot at equation k: the rows as they stand after equation k-1, into the
    // packed storage.
    void storeRowsBefore(std::ptrdiff_t k) {
        const std::ptrdiff_t length = n_ + 2 - k;
        for (std::ptrdiff_t e = 1; e < k - 1; ++e) {
            const double* r = storedRow(e) + (k - 1);
            std::copy(r, r + length, A_ + (e - 1) * length);
        }
        const double* newest = storedRow(k - 1) + (k - 1);
        std::copy(newest, newest + length, A_ + newestRow(n_, nSize_, k - 1).after);
    }

    double* A_;
    std::ptrdiff_t n_;
    std::ptrdiff_t nSize_;
    const double* rows_;
    std::ptrdiff_t k0_;
    std::ptrdiff_t kLast_;
    std::ptrdiff_t stride_;
    int* columnMap_;
    double* reduced_;
    int* permutation_;
    double* stored_ = nullptr;
    BatchScratch* scratch_ = nullptr;
    std::size_t blocks_ = 1;
    // Written by the last block's thread before it raises the stage, read by the others after.
    std::ptrdiff_t pivot_ = 0;
    std::ptrdiff_t stoppedAt_ = 0;
};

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

    const std::ptrdiff_t kk = k;
    const NewestRow newest = newestRow(n, linsolveStorageSize(nUnknowns), kk);
    const std::ptrdiff_t previousRow = newest.before;  // equation k-1's row
    const std::ptrdiff_t newRow = newest.after;        // this equation's row
    const std::ptrdiff_t oldLength = n + 2 - kk;
    const std::ptrdiff_t newLength = n + 1 - kk;
    auto oldRowStart = [&](std::ptrdiff_t e) {
        return e < kk - 1 ? (e - 1) * oldLength : previousRow;
    };

    // Substitute the k-1 pivoted unknowns; each stored row expresses one of them through the
    // unknowns not yet pivoted (positions k-1..n-1) and the constant (position n). Then choose the
    // pivot, store the new row and update the earlier rows: they lose the column just pivoted,
    // take the column swap and gain the new row. Rows move down to their shorter slots in
    // increasing order, and a row's new start never lies above its old one, so nothing is
    // overwritten before it is read.
    double* fresh = A + newRow;
    std::ptrdiff_t pivot = kk - 1;
    Team& t = team();
    const bool together =
        rowBlocks(kk - 1, oldLength, t.first) > 1 &&
        eliminateTogether(t, A, n, kk, reduced, columnMap, permutation, fresh, pivot, oldRowStart);
    if (!together) {
        substituteRows(A, reduced, kk, 1, kk, 0, oldLength, oldRowStart);
        if (kk < n) pivot = choosePivot(reduced, kk - 1, n - 1, columnMap, permutation);
    }
    if (std::abs(reduced[kk - 1]) < kPivotTolerance) columnMap[n] = k;
    if (reduced[kk - 1] == 0.0) {
        permutation[n] = k;
        return LinsolveStatus::kSingular;
    }
    if (!together) {
        const double pivotValue = reduced[kk - 1];
        for (std::ptrdiff_t j = 0; j < newLength; ++j) fresh[j] = -reduced[kk + j] / pivotValue;
        for (std::ptrdiff_t e = 1; e < kk; ++e) {
            moveRow(A, fresh, e, A + oldRowStart(e), newLength, pivot - (kk - 1));
        }
    }
    if (kk < n) return LinsolveStatus::kOk;

    return finishSystem(A, n, newRow, row, columnMap, permutation);
}

LinsolveStatus linsolveRows(std::span<double> storage, int nUnknowns, std::span<const double> rows,
                            int k, int count, std::span<double> row, std::span<int> columnMap,
                            std::span<double> reducedRow, std::span<int> permutation) {
    const std::ptrdiff_t n = nUnknowns;
    const auto width = static_cast<std::size_t>(n) + 1;
    // The first equation, and a single one, as they come.
    while (count > 0 && (k == 1 || count == 1)) {
        std::copy_n(rows.begin(), width, row.begin());
        const LinsolveStatus status =
            linsolve(storage, nUnknowns, row, k, columnMap, reducedRow, permutation);
        if (status != LinsolveStatus::kOk) return status;
        rows = rows.subspan(width);
        ++k;
        --count;
    }
    if (count == 0) return LinsolveStatus::kOk;
    if (permutation[static_cast<std::size_t>(n)] != 0) return LinsolveStatus::kSingular;
    const std::ptrdiff_t kLast = k + count - 1;
    Batch batch(storage.data(), n, rows.data(), k, kLast, columnMap.data(), reducedRow.data(),
                permutation.data());
    const LinsolveStatus status = batch.run();
    if (status != LinsolveStatus::kOk || kLast < n) return status;
    return finishSystem(storage.data(), n,
                        newestRow(n, linsolveStorageSize(nUnknowns), kLast).after, row.data(),
                        columnMap.data(), permutation.data());
}

}  // namespace zyfon
