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

// Whether a value is a finite number: a real one, or both parts of a complex one.
template <class T>
bool zfinite(const T& value) {
    return std::isfinite(std::real(value)) && std::isfinite(std::imag(value));
}
// Whether every value of the range is.
template <class Range>
bool zallfinite(const Range& values) {
    for (const auto& value : values) {
        if (!zfinite(value)) return false;
    }
    return true;
}

// --- Kernel arithmetic without the library's slow paths -----------------------------------------
//
// The influence kernels compare the modulus of a single-precision point with a limit and divide
// by complex numbers in double precision. The helpers below give exactly the results of
// std::hypot and of the library's complex division (__divdc3), only faster.

// std::hypot(x, y) of the single-precision parts compared with the limit t (t >= 0): the squares
// of floats are exact in double, so the square decides except within a hair of the limit, where
// the root std::hypot gives decides. A NaN part answers as std::hypot does.
inline int compareModulus(ComplexF z, double t) {
    const double x = z.real();
    const double y = z.imag();
    const double n2 = x * x + y * y;
    const double t2 = t * t;
    if (n2 > t2 * (1.0 + 1e-9)) return 1;
    if (n2 < t2 * (1.0 - 1e-9)) return -1;
    const double r = std::hypot(x, y);
    return r > t ? 1 : (r < t ? -1 : 0);
}
inline bool modulusAbove(ComplexF z, double t) {
    return compareModulus(z, t) > 0;
}
inline bool modulusBelow(ComplexF z, double t) {
    return compareModulus(z, t) < 0;
}

// Division by a fixed complex divisor with the divisor's part of Smith's method prepared: the
// same operations, in the same order, as the library's complex division performs for operands of
// plain magnitude (nonzero parts between 2^-200 and 2^200, where its scalings are exact and no
// intermediate leaves the normal range), so the results are bit for bit the library's. Other
// operands go to the library. (The library's other order for a vanishing ratio gives the same
// values.)
class ComplexDivisor {
  public:
    ComplexDivisor() = default;
    explicit ComplexDivisor(Complex divisor) : divisor_(divisor) {
        const double c = divisor.real();
        const double d = divisor.imag();
        plain_ = plainPart(c) && plainPart(d) && (c != 0.0 || d != 0.0);
        realSmaller_ = std::abs(c) < std::abs(d);
        if (realSmaller_) {
            ratio_ = c / d;
            denominator_ = c * ratio_ + d;
        } else {
            ratio_ = d / c;
            denominator_ = d * ratio_ + c;
        }
    }

    Complex divide(Complex numerator) const {
        const double a = numerator.real();
        const double b = numerator.imag();
        if (!plain_ || !plainPart(a) || !plainPart(b)) return numerator / divisor_;
        if (realSmaller_) {
            return {(a * ratio_ + b) / denominator_, (b * ratio_ - a) / denominator_};
        }
        return {(b * ratio_ + a) / denominator_, (b - a * ratio_) / denominator_};
    }

  private:
    static bool plainPart(double v) {
        const double m = std::abs(v);
        return v == 0.0 || (m >= 0x1p-200 && m <= 0x1p200);
    }

    Complex divisor_{1.0, 0.0};
    double ratio_ = 0.0;
    double denominator_ = 1.0;
    bool realSmaller_ = false;
    bool plain_ = true;
};

// numerator / divisor, as the library divides.
inline Complex zdivide(Complex numerator, Complex divisor) {
    return ComplexDivisor(divisor).divide(numerator);
}

}  // namespace zyfon
