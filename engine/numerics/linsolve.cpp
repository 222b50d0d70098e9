#include "engine/numerics/linsolve.h"

#include <cmath>
#include <cstddef>
#include <utility>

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
    double* tail = reduced + (kk - 1);
    for (std::ptrdiff_t e = 1; e < kk; ++e) {
        const double f = reduced[e - 1];
        const double* stored = A + oldRowStart(e);
        for (std::ptrdiff_t j = 0; j < oldLength; ++j) tail[j] += stored[j] * f;
    }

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
    for (std::ptrdiff_t e = 1; e < kk; ++e) {
        double* old = A + oldRowStart(e);
        double* moved = A + (e - 1) * newLength;
        const double coef = old[pivotOffset];
        old[pivotOffset] = old[0];
        for (std::ptrdiff_t j = 0; j < newLength; ++j) moved[j] = old[j + 1] + fresh[j] * coef;
    }
    if (kk < n) return LinsolveStatus::kOk;

    // Every reduced row is now a single constant: the unknowns in pivoted order.
    A[n - 1] = fresh[0];
    if (columnMap[n] != 0) return LinsolveStatus::kIllConditioned;
    for (std::ptrdiff_t c = 0; c < n; ++c) row[c] = A[permutation[c]];
    return LinsolveStatus::kOk;
}

}  // namespace zyfon
