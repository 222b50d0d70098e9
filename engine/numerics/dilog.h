// The complex dilogarithm and the segment integrals written with it.
//
// Precision: double throughout.
//
// Li2(z) = sum of z^k / k^2 is summed as a power series on the table of reciprocal squares in
// `Misc` (dilogtable must have filled it; until then every series sums to 0). The term count is
// controlled by p: N = floor(|z|^8 p) + 10 table entries, the terms z^k/k^2 for k = 1..N-1, so
// 10 near the origin and p + 10 on the unit circle (p at most 9990). The truncation error is
// about |z|^N / (N^2 (1 - |z|)) inside the unit circle and 1/N on it. Points outside the unit
// circle go through the inversion Li2(z) = pi^2/3 - Li2(1/z) - log(z)^2/2 + sigma i pi log(z),
// points at 1 through the reflection pi^2/6 - Li2(1 - z) (whose product of logarithms vanishes
// there); at 0 the series gives Li2(0) = 0 exactly.
//
// The segment routines work in a frame where the segment lies on the real axis from x1 to x2.
// For z off the segment, with A_i = log(x_i - q) and B_i = log(q - x_i),
//     G(z) = integral from x1 to x2 of log(x - q) / (x - z) dx
// is dilogsegment (the dilogarithm ends carry the branch corrections that keep it continuous
// when z crosses the real axis beside the segment), and dilogsegmentderiv is dG/dz.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// Fills the reciprocal squares: recipsq[0] = 0, recipsq[k] = (1/k)^2 for k = 1..9999.
void dilogtable();

// The partial sum of z^k / k^2 for k = 1..N-1, N = floor(|z|^8 p) + 10 (at most 10000).
Complex dilogseries(Complex z, int p);

// Li2(z). On the branch cut (real z > 1) dilog gives the value from above (imaginary part
// +pi log z), dilogbelow the value from below; elsewhere the two agree.
Complex dilog(Complex z, int p);
Complex dilogbelow(Complex z, int p);

// The dilogarithm term of one end x of a segment seen from a: Li2((z - a)/(x - a)) with the
// branch corrections 2 pi i log(w) that depend on the sides of z, w and a. When onaxis is set
// and |Im z| < tol, z is taken on the axis; a z on the axis sets onaxis.
Complex dilogend(Complex z, double x, Complex a, int p, bool& onaxis, double tol);

// The first 20 terms of (log(x - q) - log(x - z)) / (z - q), for z near q.
Complex logdiffseries(Complex z, double x, Complex q);

// G(z) from its two dilogarithm ends (x1 first; its call may set onaxis for the second) and the
// end logarithms: -(T1 - T2 - D1 + D2) with T_i = A_i log(z - x_i) - B_i^2 / 2. Within tol of
// x1 the term A1 log(z - x1) is left out, else within tol of x2 the term A2 log(z - x2).
Complex dilogsegment(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2, Complex B1,
                     Complex B2, double tol, int p, bool& onaxis, double axtol);

// G(z) for z on the segment's line where the caller knows the arguments of the end vectors:
// without the end regularisation, log(z - x1) replaced by log(c) + i b/2 and log(z - x2) by
// log|z - x2| + i pi (x2 variant), or log(z - x1) by log|z - x1| and log(z - x2) by
// log(c) + i (pi - b/2) (x1 variant). pi is taken in single precision here.
Complex dilogsegmentx2(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2,
                       Complex B1, Complex B2, int p, bool& onaxis, double axtol, double c,
                       double b);
Complex dilogsegmentx1(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2,
                       Complex B1, Complex B2, int p, bool& onaxis, double axtol, double c,
                       double b);

// dG/dz (without the end regularisation): -(A1/(z - x1) - A2/(z - x2) + (log((z - x1)/(z - x2))
// - A1 + A2)/(z - q)), with the series logdiffseries in place of the quotient when |z - q| < 0.01.
Complex dilogsegmentderiv(Complex z, Complex q, double x1, double x2, Complex A1, Complex A2);

}  // namespace zyfon
