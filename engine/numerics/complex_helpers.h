// Small complex helpers. Precision as named: zabs2s in single precision, the others in double.
#pragma once

#include <cmath>
#include <complex>

#include "engine/base/types.h"

namespace zyfon {

// x^2 + y^2 in single precision (squared distances compared in single precision).
inline float zabs2s(ComplexF z) {
    return z.real() * z.real() + z.imag() * z.imag();
}

// The modulus, as the square root of x^2 + y^2.
inline double zabs(Complex z) {
    return std::sqrt(z.real() * z.real() + z.imag() * z.imag());
}

// The complex exponential and the principal complex logarithm.
inline Complex zexp(Complex z) {
    return std::exp(z);
}
inline Complex zlog(Complex z) {
    return std::log(z);
}

}  // namespace zyfon
