// Chebyshev tables and the line-doublet kernels built on them.
//
// Precision: double throughout.
//
// A line doublet's strength is a sum of Chebyshev polynomials T0, T1, ... of the element's local
// coordinate Z (zlocal). Column n of the tables belongs to T(n-1) and serves the function
//     F_n(Z) = integral from -1 to 1 of T(n-1)(t) / (t - Z) dt,
// which is T(n-1)(Z) log((Z - 1)/(Z + 1)) + Q_n(Z) near the element (Q_n the companion
// polynomial, integral of (T(n-1)(t) - T(n-1)(Z)) / (t - Z)) and the series sum of f_n(k) Z^-k
// far from it (f_n(k) = -integral of t^(k-1) T(n-1)(t)). Each column holds the n power
// coefficients of T(n-1), the n - 1 companion coefficients and 1050 far-field coefficients; it is
// built once, at its first chebprepare, and kept in `Misc` for the rest of the run.
//
// Columns above about 50 are of little use: their power coefficients grow like 2^n and the far
// coefficients cancel catastrophically. Callers use low orders.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// c[0..n-1] = the power coefficients of T(n-1), c[j] belonging to t^j. n above 100 is the
// engine's fatal stop ("tschebyshev polynomial order is too large in tpolycoef").
void tpolycoef(double* c, int n);

// Prepares column n (1..100) once. m, the number of far-field terms the caller will sum, is
// reduced to 1050 with a message on the error unit when it is 1050 or more; a column above 100
// is refused with a message and column 100 prepared instead (n itself is left alone). The
// tables always hold 1050 far-field terms.
void chebprepare(int n, int& m);

// q[0..n-2] = the coefficients of the companion polynomial of the real polynomial c[0..n-1]:
// q[i-1] = 2 sum over l > i with l - i odd of c[l-1] / (l - i), the coefficient of Z^(i-1) of
// integral from -1 to 1 of (p(t) - p(Z)) / (t - Z) dt. For n = 1, q[0] = 0.
void chebnearpoly(int n, const double* c, double* q);

// f[k-1] = -(integral from -1 to 1 of t^(k-1) p(t) dt) for k = 1..m, p given by c[0..n-1].
void chebmoments(int n, int m, const double* c, double* f);

// T(n-1)(Z) from the table (column n must be prepared).
Complex chebvalz(int n, Complex Z);

// F_n(Z) and dF_n/dZ. Far field when |Z| > R: the sum of the first m terms of the series
// (m of at most 1050; fewer than 1 term sums to 0). Near field otherwise; within tol of an end
// point (|Im Z| <= tol and Re Z within tol of -1 or +1) the logarithm and its derivative are
// taken at Z + 4 i tol, so the end points themselves give finite values. Column n must be
// prepared; an unprepared column gives 0.
Complex chebomega(int n, Complex Z, double tol, double R, int m);
Complex chebomegaderiv(int n, Complex Z, double tol, double R, int m);

// The point at which the logarithm is taken: Z itself, or Z + 4 i tol within tol of an end point
// on the element's line (|Im Z| <= tol and Re Z within tol of -1 or +1), where
// log((Z - 1)/(Z + 1)) and 1/(Z -+ 1) are singular.
Complex cheblogpoint(Complex Z, double tol);

// Whether Z lies beyond the far-field radius R (|Z| > R).
bool chebfarfield(Complex Z, double R);

// Table entries: coefficient j (from 1) of column n, 0 outside the bounds (tcoef: j, n <= 100;
// tnear: j, n <= 99; tfar: j <= 1050, n <= 100) and for unprepared columns.
double chebcoef(int n, int j);
double chebnearcoef(int n, int j);
double chebfarcoef(int n, int j);

}  // namespace zyfon
