#include "engine/numerics/linsolve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/numerics/thread_pool.h"
#include "tests/numerics/near.h"

namespace zyfon {
namespace {

using LinsolveMatrix = std::vector<std::vector<double>>;

// One system fed row by row, with its own storage and work arrays; `extra` doubles beyond the
// packed size act as a guard band.
struct Elimination {
    explicit Elimination(int n, int extra = 0)
        : n(n),
          storage(static_cast<std::size_t>(linsolveStorageSize(n) + extra), kGuard),
          row(n + 1),
          columnMap(n + 1),
          reduced(n + 1),
          permutation(n + 1) {}

    // Feeds equation k (1-based): coefficients a, right-hand side b.
    LinsolveStatus feed(int k, const std::vector<double>& a, double b) {
        std::copy(a.begin(), a.end(), row.begin());
        row[n] = b;
        return linsolve(storage, n, row, k, columnMap, reduced, permutation);
    }

    // Feeds the whole system; returns the first status that is not kOk, or kOk.
    LinsolveStatus solve(const LinsolveMatrix& a, const std::vector<double>& b) {
        for (int k = 1; k <= n; ++k) {
            const LinsolveStatus status = feed(k, a[k - 1], b[k - 1]);
            if (status != LinsolveStatus::kOk) return status;
        }
        return LinsolveStatus::kOk;
    }

    std::vector<double> solution() const { return {row.begin(), row.begin() + n}; }

    static constexpr double kGuard = -7.25e301;
    int n;
    std::vector<double> storage;
    std::vector<double> row;
    std::vector<int> columnMap;
    std::vector<double> reduced;
    std::vector<int> permutation;
};

std::vector<double> multiply(const LinsolveMatrix& a, const std::vector<double>& x) {
    std::vector<double> b(a.size(), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < x.size(); ++j) b[i] += a[i][j] * x[j];
    }
    return b;
}

TEST(Linsolve, StorageSizeIsAQuarterOfTheMatrixPlusOneRow) {
    EXPECT_EQ(linsolveStorageSize(1), 4);
    EXPECT_EQ(linsolveStorageSize(2), 6);
    EXPECT_EQ(linsolveStorageSize(3), 8);
    EXPECT_EQ(linsolveStorageSize(2500), 1565003);
}

struct KnownSystem {
    std::string name;
    LinsolveMatrix a;
    std::vector<double> x;  // the solution; the right-hand side is a x
};

TEST(Linsolve, SolvesSystemsWithKnownSolutions) {
    const std::vector<KnownSystem> cases = {
        {"one unknown", {{4.0}}, {0.5}},
        {"zero leading coefficient", {{0.0, 1.0}, {1.0, 0.0}}, {3.0, 2.0}},
        {"three unknowns", {{2.0, 1.0, 1.0}, {4.0, -6.0, 0.0}, {-2.0, 7.0, 2.0}}, {1.0, 1.0, 2.0}},
        {"pivot moves every row",
         {{0.0, 0.0, 1.0, 2.0}, {0.0, 3.0, 0.0, 1.0}, {5.0, 1.0, 0.0, 0.0}, {1.0, 1.0, 1.0, 1.0}},
         {1.0, -2.0, 3.0, -4.0}},
        {"lower triangular",
         {{1.0, 0.0, 0.0, 0.0, 0.0},
          {2.0, 1.0, 0.0, 0.0, 0.0},
          {3.0, 2.0, 1.0, 0.0, 0.0},
          {4.0, 3.0, 2.0, 1.0, 0.0},
          {5.0, 4.0, 3.0, 2.0, 1.0}},
         {1.0, 2.0, 3.0, 4.0, 5.0}},
    };
    for (const KnownSystem& c : cases) {
        const int n = static_cast<int>(c.x.size());
        Elimination e(n);
        ASSERT_EQ(e.solve(c.a, multiply(c.a, c.x)), LinsolveStatus::kOk) << c.name;
        const std::vector<double> x = e.solution();
        for (int j = 0; j < n; ++j) {
            EXPECT_TRUE(
                test::isNear(x[j], c.x[j], 1e-14, c.name + " unknown " + std::to_string(j)));
        }
    }
}

// Random dense systems (entries uniform in [-1, 1], not diagonally dominant, so the pivot search
// reorders columns) solved to rounding accuracy: a small residual relative to |A| |x| and a
// solution close to the one the right-hand side was built from. The storage has exactly the packed
// size (the sanitizer build catches any access beyond it) in one run, and a guard band that must
// stay untouched in another; the largest size, which costs seconds, runs with the guard band only.
void checkRandomSystem(int n, unsigned seed, bool withExactStorage = true) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    LinsolveMatrix a(n, std::vector<double>(n));
    for (auto& r : a) {
        for (double& v : r) v = uniform(gen);
    }
    std::vector<double> x(n);
    for (double& v : x) v = uniform(gen);
    const std::vector<double> b = multiply(a, x);

    constexpr int kBand = 64;
    Elimination guarded(n, kBand);
    ASSERT_EQ(guarded.solve(a, b), LinsolveStatus::kOk) << "n = " << n;
    const std::vector<double> solved = guarded.solution();

    const std::vector<double> residual = multiply(a, solved);
    double normA = 0.0;
    for (const auto& r : a) {
        double sum = 0.0;
        for (double v : r) sum += std::abs(v);
        normA = std::max(normA, sum);
    }
    double normX = 0.0;
    double worstResidual = 0.0;
    double worstError = 0.0;
    for (int i = 0; i < n; ++i) {
        normX = std::max(normX, std::abs(solved[i]));
        worstResidual = std::max(worstResidual, std::abs(residual[i] - b[i]));
        worstError = std::max(worstError, std::abs(solved[i] - x[i]));
    }
    EXPECT_LE(worstResidual, 8.0 * n * std::numeric_limits<double>::epsilon() * normA * normX)
        << "n = " << n;
    EXPECT_LE(worstError, 1e-8) << "n = " << n;

    const std::size_t nSize = static_cast<std::size_t>(linsolveStorageSize(n));
    for (std::size_t i = nSize; i < guarded.storage.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(guarded.storage[i]),
                  std::bit_cast<std::uint64_t>(Elimination::kGuard))
            << "n = " << n << ": entry " << i << " beyond the packed size was written";
    }
    if (n >= 2) {
        EXPECT_NE(guarded.storage[nSize - 1], Elimination::kGuard)
            << "n = " << n << ": the last packed entry is part of the scheme";
    }
    if (withExactStorage) {
        Elimination exact(n);
        ASSERT_EQ(exact.solve(a, b), LinsolveStatus::kOk);
        EXPECT_EQ(exact.solution(), solved) << "n = " << n;
    }
}

TEST(Linsolve, SolvesRandomSystemsOfManySizes) {
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 31, 64, 101, 256, 600}) {
        checkRandomSystem(n, 1000u + static_cast<unsigned>(n));
    }
}

TEST(Linsolve, SolvesASystemOfTheLargestSize) {
    checkRandomSystem(2500, 77u, false);
}

TEST(Linsolve, PivotIsTheLargestRemainingColumnAndTiesKeepTheLowest) {
    Elimination e(3);
    // |2| = |-2| at columns 2 and 3: column 2 wins the tie and is swapped into position 1.
    ASSERT_EQ(e.feed(1, {1.0, 2.0, -2.0}, 1.0), LinsolveStatus::kOk);
    EXPECT_EQ(e.columnMap, (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(e.permutation, (std::vector<int>{1, 0, 2, 0}));
    // Reduced against x2 = (1 - x1 + 2 x3) / 2 the remaining columns read (x1, x3) = (1, -1):
    // another tie, which keeps the lower position and leaves the maps alone.
    ASSERT_EQ(e.feed(2, {1.5, 1.0, -2.0}, 0.0), LinsolveStatus::kOk);
    EXPECT_EQ(e.columnMap, (std::vector<int>{1, 0, 2, 0}));
    ASSERT_EQ(e.feed(3, {0.0, 0.0, 1.0}, 3.0), LinsolveStatus::kOk);
    const LinsolveMatrix a = {{1.0, 2.0, -2.0}, {1.5, 1.0, -2.0}, {0.0, 0.0, 1.0}};
    const std::vector<double> b = multiply(a, e.solution());
    EXPECT_TRUE(test::isNear(b[0], 1.0, 1e-14, "equation 1"));
    EXPECT_TRUE(test::isNear(b[1], 0.0, 1e-14, "equation 2"));
    EXPECT_TRUE(test::isNear(b[2], 3.0, 1e-14, "equation 3"));

    Elimination larger(3);
    ASSERT_EQ(larger.feed(1, {-3.0, 3.0, 1.0}, 1.0), LinsolveStatus::kOk);
    EXPECT_EQ(larger.columnMap, (std::vector<int>{0, 1, 2, 0})) << "tie with the first column";
    ASSERT_EQ(larger.feed(2, {0.0, 4.0, -5.0}, 1.0), LinsolveStatus::kOk);
    EXPECT_EQ(larger.columnMap, (std::vector<int>{0, 2, 1, 0})) << "strictly larger: swapped";
    EXPECT_EQ(larger.permutation, (std::vector<int>{0, 2, 1, 0}));
}

TEST(Linsolve, ZeroPivotReportsASingularSystem) {
    struct Case {
        std::string name;
        LinsolveMatrix a;
        int singularRow;
    };
    const std::vector<Case> cases = {
        {"zero coefficient", {{0.0}}, 1},
        {"proportional rows", {{1.0, 2.0}, {2.0, 4.0}}, 2},
        {"third row the sum of the first two",
         {{1.0, 2.0, 4.0}, {0.0, 1.0, 2.0}, {1.0, 3.0, 6.0}},
         3},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.a.size());
        Elimination e(n);
        LinsolveStatus status = LinsolveStatus::kOk;
        int k = 1;
        for (; k <= n; ++k) {
            status = e.feed(k, c.a[k - 1], 1.0);
            if (status != LinsolveStatus::kOk) break;
        }
        EXPECT_EQ(status, LinsolveStatus::kSingular) << c.name;
        EXPECT_EQ(k, c.singularRow) << c.name;
        EXPECT_EQ(e.permutation[n], c.singularRow) << c.name;
        EXPECT_EQ(linsolveMessage(status), "SINGULAR SYSTEM OF EQUATIONS!");
    }
}

TEST(Linsolve, RowsAfterASingularPivotKeepReportingItAndANewSystemStartsClean) {
    Elimination e(3);
    ASSERT_EQ(e.feed(1, {1.0, 2.0, 0.0}, 1.0), LinsolveStatus::kOk);
    ASSERT_EQ(e.feed(2, {2.0, 4.0, 0.0}, 2.0), LinsolveStatus::kSingular);
    EXPECT_EQ(e.feed(3, {0.0, 0.0, 1.0}, 1.0), LinsolveStatus::kSingular);

    const LinsolveMatrix a = {{2.0, 0.0, 1.0}, {0.0, 1.0, 0.0}, {1.0, 0.0, 3.0}};
    ASSERT_EQ(e.solve(a, multiply(a, {1.0, 2.0, 3.0})), LinsolveStatus::kOk);
    const std::vector<double> x = e.solution();
    EXPECT_TRUE(test::isNear(x[0], 1.0, 1e-14, "x1"));
    EXPECT_TRUE(test::isNear(x[1], 2.0, 1e-14, "x2"));
    EXPECT_TRUE(test::isNear(x[2], 3.0, 1e-14, "x3"));
}

TEST(Linsolve, PivotBelowTheSinglePrecisionToleranceMakesTheMatrixIllConditioned) {
    struct Case {
        double pivot;
        LinsolveStatus expected;
    };
    // 1e-10 as a double lies below the tolerance, which is 1e-10 rounded to single precision.
    const std::vector<Case> cases = {
        {1e-11, LinsolveStatus::kIllConditioned},
        {1e-10, LinsolveStatus::kIllConditioned},
        {2e-10, LinsolveStatus::kOk},
    };
    for (const Case& c : cases) {
        Elimination e(2);
        ASSERT_EQ(e.feed(1, {c.pivot, 0.0}, 1.0), LinsolveStatus::kOk);
        EXPECT_EQ(e.feed(2, {0.0, 1.0}, 2.0), c.expected) << "pivot " << c.pivot;
        if (c.expected == LinsolveStatus::kOk) {
            EXPECT_TRUE(test::isNear(e.row[0], 1.0 / c.pivot, 1e-15, "x1"));
            EXPECT_EQ(e.row[1], 2.0);
        } else {
            EXPECT_EQ(e.columnMap[2], 1) << "the equation with the small pivot is recorded";
            EXPECT_EQ(linsolveMessage(LinsolveStatus::kIllConditioned), "ILL-CONDITIONED MATRIX!");
        }
    }

    // With a single unknown only an exact zero counts.
    Elimination single(1);
    ASSERT_EQ(single.feed(1, {1e-11}, 1.0), LinsolveStatus::kOk);
    EXPECT_TRUE(test::isNear(single.row[0], 1e11, 1e-15, "x"));
    EXPECT_TRUE(linsolveMessage(LinsolveStatus::kOk).empty());
}

// The elimination splits each equation's work among threads (a block of stored rows per thread in
// both the substitution, run as a wavefront over slices of columns, and the update, with the
// stretches one block overwrites for another copied aside):
// at 1 and at 4 threads every stored value and the solution agree bit for bit, the guard band
// after the packed storage stays untouched and the solution solves the system.
TEST(Linsolve, ResultsAreTheSameBitForBitAtOneAndAtFourThreads) {
    constexpr int n = 640;
    constexpr int kBand = 64;
    std::mt19937 gen(2024);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    LinsolveMatrix a(n, std::vector<double>(n));
    for (auto& r : a) {
        for (double& v : r) v = uniform(gen);
    }
    std::vector<double> x(n);
    for (double& v : x) v = uniform(gen);
    const std::vector<double> b = multiply(a, x);

    std::vector<std::vector<double>> storage;
    std::vector<std::vector<double>> solutions;
    for (int threads : {1, 4}) {
        setParallelThreads(threads);
        Elimination e(n, kBand);
        ASSERT_EQ(e.solve(a, b), LinsolveStatus::kOk) << threads << " threads";
        storage.push_back(e.storage);
        solutions.push_back(e.solution());
        for (std::size_t g = e.storage.size() - kBand; g < e.storage.size(); ++g) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(e.storage[g]),
                      std::bit_cast<std::uint64_t>(Elimination::kGuard));
        }
    }
    setParallelThreads(0);
    for (std::size_t i = 0; i < storage[0].size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(storage[0][i]),
                  std::bit_cast<std::uint64_t>(storage[1][i]))
            << "storage entry " << i;
    }
    for (int j = 0; j < n; ++j) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(solutions[0][j]),
                  std::bit_cast<std::uint64_t>(solutions[1][j]))
            << "unknown " << j;
        EXPECT_TRUE(test::isNear(solutions[1][j], x[j], 1e-9, "unknown " + std::to_string(j)));
    }
}

// The elimination step by step as it is laid down, one entry at a time in plain 1-based loops,
// with its own storage: after every equation the engine's storage must hold the same values bit
// for bit (each one product and one sum, rounded each, at the same place of the packed rows),
// whichever number of threads does the work and however many entries a loop handles at once.
struct PlainElimination {
    explicit PlainElimination(int n)
        : n(n),
          nSize(linsolveStorageSize(n)),
          A(static_cast<std::size_t>(nSize) + 1, 0.0),
          map(n + 2),
          perm(n + 2),
          red(n + 2) {}

    int choose(int first, int last) {
        int p = first;
        for (int c = first + 1; c <= last; ++c) {
            if (std::abs(red[c]) > std::abs(red[p])) p = c;
        }
        if (p != first) {
            std::swap(red[p], red[first]);
            const int a = map[p];
            const int b = map[first];
            std::swap(perm[b], perm[a]);
            map[p] = b;
            map[first] = a;
        }
        return p;
    }

    // Equation k with coefficients a and right-hand side b.
    void feed(int k, const std::vector<double>& a, double b) {
        const auto in = [&](int c) { return c <= n ? a[c - 1] : b; };
        if (k == 1) {
            iDir = -1;
            for (int c = 1; c <= n + 1; ++c) {
                perm[c] = c;
                map[c] = c;
                red[c] = in(c);
            }
            red[n + 1] = -red[n + 1];
            if (n > 1) choose(1, n);
            for (int c = 2; c <= n + 1; ++c) A[c - 1] = -red[c] / red[1];
            return;
        }
        for (int c = 1; c <= n + 1; ++c) red[perm[c]] = in(c);
        red[n + 1] = -red[n + 1];
        iDir = -iDir;
        int offA = 1;
        int offB = nSize + k - n;
        if (k > 2) {
            offA = nSize + k - n - 1;
            if (iDir > 0) {
                offA -= n + 3 - k;
            } else {
                offB = nSize + 2 * k - 2 * n - 2;
            }
        }
        const auto oldStart = [&](int e) { return e < k - 1 ? (e - 1) * (n + 2 - k) + 1 : offA; };
        for (int e = 1; e <= k - 1; ++e) {
            const double f = red[e];
            const int s = oldStart(e);
            for (int c = k; c <= n + 1; ++c) red[c] = red[c] + A[s + c - k] * f;
        }
        const int pivot = k < n ? choose(k, n) : k;
        for (int c = k + 1; c <= n + 1; ++c) A[offB + c - k - 1] = -red[c] / red[k];
        for (int e = 1; e <= k - 1; ++e) {
            const int S = oldStart(e);
            const int D = (e - 1) * (n + 1 - k) + 1;
            const double coef = A[S + pivot - k];
            A[S + pivot - k] = A[S];
            for (int c = k + 1; c <= n + 1; ++c) {
                A[D + c - k - 1] = A[S + c - k] + A[offB + c - k - 1] * coef;
            }
        }
        if (k == n) A[n] = iDir > 0 ? A[nSize] : A[nSize - 2];
    }

    int n;
    int nSize;
    std::vector<double> A;
    std::vector<int> map;
    std::vector<int> perm;
    std::vector<double> red;
    int iDir = -1;
};

TEST(Linsolve, StoredValuesAreThoseOfThePlainStepsBitForBit) {
    for (int n : {37, 401}) {
        std::mt19937 gen(77 + n);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        LinsolveMatrix a(n, std::vector<double>(n));
        std::vector<double> b(n);
        for (int i = 0; i < n; ++i) {
            for (double& v : a[i]) v = uniform(gen);
            b[i] = uniform(gen);
        }
        for (int threads : {1, 2, 3, 4, 8}) {
            setParallelThreads(threads);
            Elimination e(n);
            std::fill(e.storage.begin(), e.storage.end(), 0.0);
            PlainElimination plain(n);
            for (int k = 1; k <= n; ++k) {
                ASSERT_EQ(e.feed(k, a[k - 1], b[k - 1]), LinsolveStatus::kOk);
                plain.feed(k, a[k - 1], b[k - 1]);
                for (int i = 1; i <= plain.nSize; ++i) {
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(e.storage[i - 1]),
                              std::bit_cast<std::uint64_t>(plain.A[i]))
                        << "n " << n << ", " << threads << " threads, equation " << k << ", entry "
                        << i;
                }
            }
            for (int c = 1; c <= n; ++c) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(e.row[c - 1]),
                          std::bit_cast<std::uint64_t>(plain.A[plain.perm[c]]));
            }
        }
    }
    setParallelThreads(0);
}

// The entries of the packed storage that hold stored rows after equation k of n (1-based, as the
// plain steps index them): the k-1 earlier rows packed at the front, n+1-k each, and the newest row
// where the plain steps put it. The other entries hold whatever earlier equations left there.
std::vector<int> liveEntries(int n, int k) {
    const int nSize = linsolveStorageSize(n);
    int offB = nSize + k - n;
    if (k > 2 && k % 2 != 0) offB = nSize + 2 * k - 2 * n - 2;
    if (k == 1) offB = 1;
    std::vector<int> live;
    for (int i = 1; i <= (k - 1) * (n + 1 - k); ++i) live.push_back(i);
    for (int i = 0; i < n + 1 - k; ++i) live.push_back(offB + i);
    return live;
}

// Equations handed in together go through the stored rows once per equation, with the rows kept
// apart while they are under way: after every batch the stored rows hold bit for bit what the
// plain steps hold after its last equation, the column order is theirs, and so is the solution, for
// batches of every size (single equations, short ones, ones that straddle the sizes where the rows
// are shared among threads, the whole rest of the system) at thread counts that split the rows
// evenly and unevenly, for odd and even sizes.
TEST(Linsolve, EquationsHandedInTogetherStoreThePlainStepsValuesBitForBit) {
    struct Case {
        int n;
        std::vector<int> batches;  // sizes, repeated until the system is complete
    };
    const std::vector<Case> cases = {
        {37, {1, 2, 3, 5, 64}},
        {37, {37}},
        {402, {64}},
        {401, {1, 7, 130, 2, 300}},
    };
    for (const Case& c : cases) {
        const int n = c.n;
        std::mt19937 gen(101 + n);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        LinsolveMatrix a(n, std::vector<double>(n));
        std::vector<double> b(n);
        std::vector<double> rows;
        for (int i = 0; i < n; ++i) {
            for (double& v : a[i]) v = uniform(gen);
            b[i] = uniform(gen);
            rows.insert(rows.end(), a[i].begin(), a[i].end());
            rows.push_back(b[i]);
        }
        PlainElimination plain(n);
        for (int k = 1; k <= n; ++k) plain.feed(k, a[k - 1], b[k - 1]);
        for (int threads : {1, 2, 3, 5, 8}) {
            setParallelThreads(threads);
            Elimination e(n, 64);
            std::fill_n(e.storage.begin(), linsolveStorageSize(n), 0.0);
            PlainElimination step(n);
            int k = 1;
            for (std::size_t i = 0; k <= n; ++i) {
                const int count = std::min(c.batches[i % c.batches.size()], n - k + 1);
                const std::span<const double> batch(rows.data() + (k - 1) * (n + 1),
                                                    static_cast<std::size_t>(count) * (n + 1));
                ASSERT_EQ(linsolveRows(e.storage, n, batch, k, count, e.row, e.columnMap, e.reduced,
                                       e.permutation),
                          LinsolveStatus::kOk);
                for (int j = 0; j < count; ++j, ++k) step.feed(k, a[k - 1], b[k - 1]);
                for (int s : liveEntries(n, k - 1)) {
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(e.storage[s - 1]),
                              std::bit_cast<std::uint64_t>(step.A[s]))
                        << "n " << n << ", " << threads << " threads, after equation " << k - 1
                        << ", entry " << s;
                }
                for (int c2 = 1; c2 <= n; ++c2) {
                    ASSERT_EQ(e.permutation[c2 - 1], step.perm[c2] - 1) << "column " << c2;
                }
            }
            for (std::size_t g = e.storage.size() - 64; g < e.storage.size(); ++g) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(e.storage[g]),
                          std::bit_cast<std::uint64_t>(Elimination::kGuard));
            }
            for (int c2 = 1; c2 <= n; ++c2) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(e.row[c2 - 1]),
                          std::bit_cast<std::uint64_t>(plain.A[plain.perm[c2]]))
                    << "n " << n << ", " << threads << " threads, unknown " << c2;
            }
        }
    }
    setParallelThreads(0);
}

// Random rows of n equations, each n coefficients and a right-hand side, except that equation
// `zero` has no coefficients: every value substituted into it is a product with zero, so its pivot
// is exactly zero.
std::vector<double> rowsWithAZeroEquation(int n, int zero, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> rows(static_cast<std::size_t>(n) * (n + 1));
    for (double& v : rows) v = uniform(gen);
    std::fill_n(rows.begin() + (zero - 1) * (n + 1), n, 0.0);
    return rows;
}

// Hands the rows to e one at a time until one is not kOk; returns that status and its equation.
std::pair<LinsolveStatus, int> feedUntilFailure(Elimination& e, const std::vector<double>& rows) {
    const int n = e.n;
    for (int k = 1; k <= n; ++k) {
        std::copy_n(rows.begin() + (k - 1) * (n + 1), n + 1, e.row.begin());
        const LinsolveStatus status =
            linsolve(e.storage, n, e.row, k, e.columnMap, e.reduced, e.permutation);
        if (status != LinsolveStatus::kOk) return {status, k};
    }
    return {LinsolveStatus::kOk, n};
}

// A zero pivot inside a batch stops it there: the status, the equation recorded, the stored rows
// as the equations before it left them and every later hand-in answering kSingular, as for
// equations handed in one at a time.
TEST(Linsolve, AZeroPivotInsideABatchStopsItAsOneAtATimeWould) {
    constexpr int n = 400;
    const std::vector<double> rows = rowsWithAZeroEquation(n, 300, 5);
    for (int threads : {1, 4}) {
        setParallelThreads(threads);
        Elimination together(n);
        Elimination single(n);
        std::fill(together.storage.begin(), together.storage.end(), 0.0);
        std::fill(single.storage.begin(), single.storage.end(), 0.0);
        ASSERT_EQ(feedUntilFailure(single, rows), std::make_pair(LinsolveStatus::kSingular, 300));
        ASSERT_EQ(linsolveRows(together.storage, n, rows, 1, 200, together.row, together.columnMap,
                               together.reduced, together.permutation),
                  LinsolveStatus::kOk);
        EXPECT_EQ(
            linsolveRows(together.storage, n, std::span<const double>(rows).subspan(200 * (n + 1)),
                         201, 200, together.row, together.columnMap, together.reduced,
                         together.permutation),
            LinsolveStatus::kSingular);
        EXPECT_EQ(together.permutation[n], 300);
        EXPECT_EQ(together.permutation, single.permutation);
        EXPECT_EQ(together.columnMap, single.columnMap);
        for (int i : liveEntries(n, 299)) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(together.storage[i - 1]),
                      std::bit_cast<std::uint64_t>(single.storage[i - 1]))
                << threads << " threads, entry " << i;
        }
        EXPECT_EQ(
            linsolveRows(together.storage, n, std::span<const double>(rows).subspan(399 * (n + 1)),
                         400, 1, together.row, together.columnMap, together.reduced,
                         together.permutation),
            LinsolveStatus::kSingular);
    }
    setParallelThreads(0);
}

// A zero pivot of an equation that the threads share (equation 200 of 401: 199 stored rows of 203
// entries) stores nothing for the row, as on one thread: the status, the equation recorded and the
// whole storage bit for bit those of one thread, at every thread count.
TEST(Linsolve, AZeroPivotOfASharedEquationStoresNothing) {
    constexpr int n = 401;
    const std::vector<double> rows = rowsWithAZeroEquation(n, 200, 9);
    std::vector<double> oneThread;
    for (int threads : {1, 2, 4, 8}) {
        setParallelThreads(threads);
        Elimination e(n);
        std::fill(e.storage.begin(), e.storage.end(), 0.0);
        EXPECT_EQ(feedUntilFailure(e, rows), std::make_pair(LinsolveStatus::kSingular, 200))
            << threads << " threads";
        EXPECT_EQ(e.permutation[n], 200) << threads << " threads";
        if (threads == 1) {
            oneThread = e.storage;
            continue;
        }
        for (std::size_t i = 0; i < oneThread.size(); ++i) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(e.storage[i]),
                      std::bit_cast<std::uint64_t>(oneThread[i]))
                << threads << " threads, entry " << i;
        }
    }
    setParallelThreads(0);
}

}  // namespace
}  // namespace zyfon
