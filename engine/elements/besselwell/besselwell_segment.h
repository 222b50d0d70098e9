// Integration kernels of a radially symmetric polynomial along one boundary segment, used while
// the coefficients of the well areas and the Bessel wells are set up (never at a point).
//
// The segment runs along the real axis of its local coordinate from -1 to +1; z is the well in the
// same coordinate. A radial polynomial c[0..6] in r^2 = |t - z|^2 becomes, for real t, the real
// segment polynomial Q(t) = d[0] + d[1] t + ... + d[12] t^12 (wadistpoly); F(s) = sum of
// d[k] s^(k+1)/(k+1) is its integral from 0. The reciprocal factors 1/m and 2/m are the
// single-precision constants of seven significant digits (1/3 is 0.3333333134651184), and
// waintegralconj sums with the integer weights 360360/(k+1) times 1/360360 as the single-precision
// 2.775003e-06: the last digits of the results depend on these constants, which are kept.
// Fixed sequences of complex arithmetic: no branches on data, no allocation, no state.
#pragma once

#include <array>

#include "engine/base/types.h"

namespace zyfon {

using RadialPolynomial = std::array<double, 7>;
using SegmentPolynomial = std::array<double, 13>;

// d = the coefficients of P(|t - z|^2) in powers of real t.
void wadistpoly(Complex z, const RadialPolynomial& c, SegmentPolynomial& d);
// F(z), the integral of Q from 0 to z.
Complex waintegral(Complex z, const SegmentPolynomial& d);
// F(conj z), summed with the integer weights.
Complex waintegralconj(Complex z, const SegmentPolynomial& d);
// e: E(s) = (F(z) - F(s))/(z - s) + (F(conj z) - F(s))/(conj z - s) in powers of s.
void wadivdiff(Complex z, const SegmentPolynomial& d, SegmentPolynomial& e);

}  // namespace zyfon
