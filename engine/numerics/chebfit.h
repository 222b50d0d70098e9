// Chebyshev least-squares fit of a function on [-1, 1] and the Gram-Schmidt matrix inverse behind
// it.
//
// Precision: double throughout.
//
// chebfit approximates the real or the imaginary part of a complex function on [-1, 1] by a
// polynomial p of order N: a least-squares fit at the P = floor(N * factor) zeros of T_P that
// passes exactly through the function's values at -1 and +1 (two Lagrange multipliers). It then
// gives the companion polynomial and the far-field coefficients of p as the Chebyshev tables do
// (chebnearpoly, chebmoments), for a line element whose strength is that function. The fit solves
// its normal equations through their inverse, which is cached: calls with the same order, node
// count and end constraints reuse it, calls with the same order reuse the Chebyshev-to-power
// table. The order is at most 40; a larger one is reduced to 40 with a line on standard output.
#pragma once

#include <functional>

#include "engine/base/types.h"

namespace zyfon {

// The function fitted; always called with a real point (imaginary part 0).
using ChebFitFunction = std::function<Complex(Complex)>;

inline constexpr int kChebFitMaxOrder = 40;
inline constexpr int kGsLeadingDimension = 43;  // of the matrices gsinverse works on

// Fits part (1: the real part, anything else: the imaginary part) of fn with order N and
// factor, then expands. w is the work array of a square of side L (L^2 doubles are taken as its
// capacity). On return, with 0-based offsets into w:
//   o1 = 0,      o2 = N + 1: the power coefficients of p (w[0] the constant term);
//   o3 = N + 1,  o4 = N:     the companion-polynomial coefficients;
//   o5 = 2N + 1:             the M far-field coefficients.
// ierr = 1 on success. ierr = 0, with nothing written, when the work array is too small
// (L^2 < 2P + 2(N + 1) or L^2 < 2N + 1 + M), when P < N or N < 1; ierr = 0 also when the normal
// matrix is singular, in which case the coefficients are not fitted. N above 40 is set to 40
// (also in the caller's N) and the layout follows the reduced order.
void chebfit(double* w, int L, int& N, int M, double factor, int& ierr, int part, int& o1, int& o2,
             int& o3, int& o4, int& o5, const ChebFitFunction& fn);

// The fit itself: c[0..N] the power coefficients, b[0..N] the Chebyshev coefficients of p,
// x[0..P-1] the nodes cos((i - 0.5) pi / P), f[0..P-1] the fitted part of fn there. lo = 1 and hi =
// 1 switch on the constraints p(-1) = fn(-1) and p(+1) = fn(+1). ierr = 1 on success, 0 when the
// normal matrix is singular (c and b are then not written). N above 40 is set to 40.
void chebfitnodes(double* c, double* b, double* x, double* f, int& N, int P, int lo, int hi,
                  int& ierr, int part, const ChebFitFunction& fn);

// Ainv = inverse of the n x n matrix A (n <= 43), both column-major with leading dimension 43, by
// modified Gram-Schmidt (A = QR, A^-1 = R^-1 Q^T). A is overwritten with Q. ierr = 1 on success,
// 0 when a column's remaining norm falls below 1e-50 (Ainv is then not written).
void gsinverse(double* A, double* Ainv, int n, int& ierr);

}  // namespace zyfon
