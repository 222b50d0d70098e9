// Progressive elimination: a dense n x n linear system handed in one equation at a time.
//
// Precision: double throughout; the pivot tolerance is the single-precision 1e-10 widened to
// double (1.000000013351432e-10), compared with the absolute value of each pivot.
//
// Each incoming row is reduced at once against all earlier rows (Gauss-Jordan on the fly), a pivot
// is chosen among its remaining columns (largest absolute value, the lowest column on ties) and
// the earlier reduced rows are updated. Nothing but the current row and the reduced rows is held:
// after equation k the storage holds k reduced rows of n + 1 - k values, packed so that
// linsolveStorageSize(n) = floor(n^2/4 + n + 3) doubles suffice for every k (the highest entry
// written is exactly the last one, for n >= 2). The whole system costs about n^3/3 operations.
//
// Index convention (0-based storage, 1-based equation numbers):
//   row[0..n-1] the coefficients of unknowns 1..n, row[n] the right-hand side; after equation n
//               row[j-1] holds unknown j;
//   k           the equation number, 1, 2, .., n in this order; k = 1 starts a new system;
//   columnMap   n + 1 ints: for each current column position the column as handed in (0-based);
//               columnMap[n] is the last equation whose pivot was below the tolerance, 0 if none;
//   reducedRow  n + 1 doubles: the incoming row in current column order while it is reduced;
//   permutation n + 1 ints: for each column as handed in its current position (0-based);
//               permutation[n] is the equation whose pivot was exactly zero, 0 if none.
// The caller owns all arrays (the solver hands down the engine's work storage) and must not touch
// them between the calls of one system. Only one system is in progress per set of arrays.
//
// Large equations are shared among the engine's threads (thread_pool.h), each thread keeping a
// block of the stored rows; every value is formed by one thread with the same operations as on
// one thread, so the results do not depend on the thread count. Equations handed in together
// (linsolveRows) keep their stored rows in a buffer of the calling thread while the system is
// under way, up to about as much again as the packed storage (13 MB at 2500 unknowns), given back
// after the last equation or a zero pivot.
#pragma once

#include <span>
#include <string_view>

namespace zyfon {

enum class LinsolveStatus {
    kOk,
    // A pivot was exactly zero: the system has no unique solution. Nothing is stored for the
    // row, and every later call of the same system answers kSingular again.
    kSingular,
    // After the last equation: some pivot was below the tolerance. The solution is not copied out.
    kIllConditioned,
};

// The engine's message for a failed elimination ("SINGULAR SYSTEM OF EQUATIONS!" or
// "ILL-CONDITIONED MATRIX!"); empty for kOk. The caller prints it and abandons its solve.
std::string_view linsolveMessage(LinsolveStatus status);

// floor(n^2/4 + n + 3), formed in single precision as the packed scheme's indexing expects
// (1,565,003 for n = 2500).
int linsolveStorageSize(int n);

// Hands in equation k of n. A must hold at least linsolveStorageSize(n) doubles, row, columnMap,
// reducedRow and permutation at least n + 1 entries each.
LinsolveStatus linsolve(std::span<double> A, int n, std::span<double> row, int k,
                        std::span<int> columnMap, std::span<double> reducedRow,
                        std::span<int> permutation);

// Hands in equations k .. k+count-1 of n together, equation k+r in rows[r(n+1) .. r(n+1)+n]: the
// same as handing them in one after the other with linsolve, and after the call every array holds
// what it would hold then (row receives the solution after equation n; before, its contents are
// undefined), with the same value in every entry, but the stored rows pass through memory once
// per equation instead of twice. Stops at the first equation that is not kOk and returns its
// status (permutation[n] tells which equation a zero pivot stopped).
LinsolveStatus linsolveRows(std::span<double> A, int n, std::span<const double> rows, int k,
                            int count, std::span<double> row, std::span<int> columnMap,
                            std::span<double> reducedRow, std::span<int> permutation);

}  // namespace zyfon
