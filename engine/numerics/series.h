// Series and expansion tools: the recurring pieces from which elements build the local and
// far-field expansions of their influence functions.
//
// Precision: double throughout (complex means `Complex`), except that seriessegtaylor rounds its
// segment logarithm to single precision.
//
// Arrays are 0-based with the constant term first (a[0] belongs to t^0), as in polynomial.h.
// Where a work array is an argument, the caller provides it; it holds the intermediate terms
// named below on return. No routine keeps state.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// Integral of a series along a segment in the scaled variable w = (z - r)/R: with
// w1 = (s - r)/R, w2 = (e - r)/R and f(w) = sum of A[j-1] w^(j-1) (j = 1..m),
//   out[0] = out[1] = 0,  out[k+1] = c * integral from w2 to w1 of w^(k-1) f(w) dw, k = 1..n-2.
// work holds max(n, n + m - 3) values: work[k-1] = (w1^k - w2^k)/k.
void seriessegint(int n, int m, const Complex* A, Complex c, Complex r, Complex s, Complex e,
                  Complex* out, double R, Complex* work);

// B[k-1] = -(integral from -1 to 1 of t^(k-1) p(t) dt), k = 1..m, p = sum of A[j] t^j (n terms):
// the far-field coefficients of the Cauchy integral of p over [-1, 1].
void coefintegrals(int n, int m, const Complex* A, Complex* B);

// Local expansion about s, in powers of v = (z - s)/R, of
//   G(z) = c [P(z) (log(z - z2) - log(z - z1)) + Q(z)],
// P = sum of A[j-1] (z - s)^(j-1) and Q = sum of B[j-1] (z - s)^(j-1), j = 1..m:
// out[k] is the coefficient of v^k, k = 0..n-1. The logarithm of the segment seen from s,
// log((s - z2)/(s - z1)), is rounded to single precision. work holds n values:
// work[k-1] = (d1^-k - d2^-k)/k with d1 = z1 - s, d2 = z2 - s.
void seriessegtaylor(int n, int m, const Complex* A, const Complex* B, Complex c, Complex s,
                     Complex z1, Complex z2, Complex* out, double R, Complex* work);

// b[0..n-1]: the coefficients of (series a)^alpha by J. C. P. Miller's recurrence; the series a
// (m terms) has the leading term 1 (a[0] is not read). a and b must not overlap.
void seriespower(double alpha, int n, int m, const double* a, double* b);

// c[0..n-1]: the coefficients of log(series a), a having the leading term 1 (a[0] is not read).
// a and c must not overlap.
void serieslog(int n, const double* a, double* c);

// Taylor re-expansion about z1 of p(z) = sum of a[j] (z - z0)^j (n terms): b[0] = p(z1) and
// b[k] the coefficient of (z - z1)^k, k = 1..n (b[n] = 0); b holds n + 1 values. z1 must differ
// from z0.
void seriesshift(int n, Complex z1, Complex z0, Complex* b, const Complex* a);
// The same for real a, with b[0..n-1].
void seriesshiftr(int n, Complex z1, Complex z0, Complex* b, const double* a);

// b[i]: the coefficient of Z^i of integral from -1 to 1 of (p(t) - p(Z))/(t - Z) dt, i = 0..n-1
// (b[n-1] = 0), for p given by a[0..n-1]. work holds n values: -2/k for odd k, 0 for even k.
void nearpolytab(int n, const double* a, double* b, double* work);

// b[i-1] = -(integral from -1 to 1 of t^(i-1) p(t) dt), i = 1..m, p given by a[0..n-1] (real)
// or A[0..n-1] (complex). work holds n + m - 1 values: -2/k for odd k, 0 for even k.
void momentstab(int n, int m, const double* a, double* b, double* work);
void cmomentstab(int n, int m, const Complex* A, Complex* B, double* work);

// out[k] = minus the coefficient of (Z - z0)^k of integral from z2 to z1 of
// (p(t) - p(Z))/(t - Z) dt, k = 1..n, for p(t) = sum of A[l] (t - z0)^l (A holds n + 1 values);
// out[0] is not written. work holds n values: (d1^j - d2^j)/j with d1 = z1 - z0, d2 = z2 - z0.
void cnearpolyseg(int n, const Complex* A, Complex z0, Complex z1, Complex z2, Complex* out,
                  Complex* work);

// c[k] = C(n, k) x^k (kind 1) or C(n, k) (-x)^k (any other kind), k = 0..n.
void binomialint(int n, int kind, double* c, double x);
// c[k] = C(p, k) (kind 1) or (-1)^k C(p, k) (any other kind), k = 0..m, for real p.
void binomialreal(double p, int kind, int m, double* c);

}  // namespace zyfon
