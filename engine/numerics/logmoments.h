// Closed-form logarithmic moments of a segment of the real axis.
//
// Precision: double, with rational coefficients of seven significant digits (below).
//
// For a complex point z and the segment [a, b] of the real axis, the 27 moments
//     I_n = integral from a to b of x^(n-1) Log(x - z) dx,  n = 1..27,
// of the principal logarithm, in one call and in closed form (integration by parts):
//     I_n = [(b^n - z^n) L_b - (a^n - z^n) L_a] / n
//           - sum over k = 0..n-1 of z^k (b^(n-k) - a^(n-k)) / (n (n-k)),
// L_a = Log(a - z), L_b = Log(b - z), each taken with the imaginary part +0 - Im z, so that a
// real z gives the limit from below (a negative a - z has the argument +pi). Every factor 1/d
// (d = n or n(n-k), up to 729) enters as 1/d rounded to seven significant digits (1/3 as
// 0.3333333), which limits the agreement with the exact moments to a few units of 1e-7 within
// |z| <= 1 for a = -1, b = 1. Far from the segment the terms grow like |z|^n while the moments
// stay bounded: at |z| = 2 the highest entries are lost.
//
// Sign: result[n-1] holds -I_n for n = 1..26 and +I_27 for n = 27.
//
// The domain is every z other than a and b (there the logarithm of zero is -infinity).
#pragma once

#include <array>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr int kLogMoments = 27;

void logmoments(std::array<Complex, kLogMoments>& result, Complex z, double a, double b);

}  // namespace zyfon
