// The principal complex logarithm in single precision for the influence kernels: the results of
// std::log on std::complex<float> bit for bit, at a fraction of its cost, in plain arithmetic
// (no calls into the library on the common route).
//
// The library forms log|z| by one of several routes (log1p of |z|^2 - 1 near the unit circle,
// scalings for huge and tiny operands, else the logarithm of the float modulus) and arg z by its
// float atan2. zlogs takes the common route itself:
//   - log|z| = log of the float modulus, the modulus rounded once from the double root of the
//     exact x^2 + y^2 (as the library's float hypot forms it), its logarithm by the library's
//     float method: sixteen subintervals with tabulated 1/c and log c, a polynomial of degree four
//     in double, rounded once. Where |z| is near 1 in the library's sense or needs a scaling, the
//     whole logarithm comes from std::log.
//   - arg z by the same float operations in the same order as the library's float atan2: the
//     reduction of t = |y/x| to one of five intervals (t below 7/16; 2t - 1 over 2 + t; t - 1 over
//     t + 1; t - 3/2 over 1 + 3t/2; -1/t), an odd polynomial of eleven terms, the quadrant from the
//     signs. The branch cut is the library's: log(-1 + 0i) = +i pi, log(-1 - 0i) = -i pi.
// Zero, infinite and NaN operands go to std::log. The argument lies within one unit in the last
// place of the exact value; the real part within two, where the rounding of the modulus to float
// costs the library up to half a unit of the modulus (|log|z|| near 0.35).
#pragma once

#include <complex>

#include "engine/base/types.h"

namespace zyfon {

// The argument of x + iy as the library's float atan2(y, x) gives it, for finite x, y.
float zargs(float x, float y);

// The principal logarithm of z: std::log(z), bit for bit.
ComplexF zlogs(ComplexF z);

}  // namespace zyfon
