// Numerical checks shared by the element tests: one closeness helper that prints inputs, value,
// expected, error and tolerance, and the numerical derivatives the discharge checks use.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/types.h"

namespace zyfon::test {

namespace detail {
template <typename T>
::testing::AssertionResult near(const std::string& what, const T& value, const T& expected,
                                double tolerance, double scale) {
    const double error = std::abs(value - expected);
    const double bound = tolerance * std::max(std::abs(expected), scale);
    if (error <= bound) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out.precision(10);
    out << what << ": value " << value << ", expected " << expected << ", error " << error
        << ", tolerance " << bound;
    return ::testing::AssertionFailure() << out.str();
}
}  // namespace detail

// |value - expected| <= tolerance * max(|expected|, scale): relative to the expected value,
// absolute below scale.
inline ::testing::AssertionResult near(const std::string& what, double value, double expected,
                                       double tolerance, double scale = 1.0) {
    return detail::near(what, value, expected, tolerance, scale);
}
inline ::testing::AssertionResult near(const std::string& what, Complex value, Complex expected,
                                       double tolerance, double scale = 1.0) {
    return detail::near(what, value, expected, tolerance, scale);
}

// z rounded to the single precision the kernels work in. The rounding goes through volatile
// floats: g++ 12 at -O2 (SLP vectorizer) can drop a float rounding between two doubles.
inline Complex single(Complex z) {
    const volatile float x = static_cast<float>(z.real());
    const volatile float y = static_cast<float>(z.imag());
    return {x, y};
}

inline std::string at(Complex z) {
    std::ostringstream out;
    out << " at z = " << z;
    return out.str();
}

// Fourth-order central difference of f along the direction dir (a unit complex number).
inline double derivative(const std::function<double(Complex)>& f, Complex z, Complex dir,
                         double h) {
    return (-f(z + 2.0 * h * dir) + 8.0 * f(z + h * dir) - 8.0 * f(z - h * dir) +
            f(z - 2.0 * h * dir)) /
           (12.0 * h);
}

// The complex discharge -dPhi/dx + i dPhi/dy (that is Qx - i Qy with Q = -grad Phi) of a
// potential, by numerical differentiation.
inline Complex gradientDischarge(const std::function<double(Complex)>& phi, Complex z, double h) {
    const double qx = -derivative(phi, z, 1.0, h);
    const double qy = -derivative(phi, z, Complex(0.0, 1.0), h);
    return {qx, -qy};
}

// Five-point Laplacian of phi.
inline double laplacian(const std::function<double(Complex)>& phi, Complex z, double h) {
    return (phi(z + h) + phi(z - h) + phi(z + Complex(0.0, h)) + phi(z - Complex(0.0, h)) -
            4.0 * phi(z)) /
           (h * h);
}

// The superblock series as the superblock module evaluates them.
// Box: Omega = sum a(k) Z^(k-1), Z = (z - c)/R; W = -dOmega/dz.
inline Complex boxPotential(const std::vector<Complex>& a, Complex c, double r, Complex z) {
    const Complex zl = (z - c) / r;
    Complex sum;
    for (std::size_t k = a.size(); k-- > 0;) sum = sum * zl + a[k];
    return sum;
}

inline Complex boxDischarge(const std::vector<Complex>& a, Complex c, double r, Complex z) {
    const Complex zl = (z - c) / r;
    Complex sum;
    for (std::size_t k = a.size(); k-- > 1;) sum = sum * zl + static_cast<double>(k) * a[k];
    return -sum / r;
}

// Outside pseudo-box: Omega = a(1) log d + a(2) + sum a(k+2) (R2/d)^k, d = z - c.
inline Complex outsidePotential(const std::vector<Complex>& a, Complex c, double r2, Complex z) {
    const Complex d = z - c;
    const Complex y = r2 / d;
    Complex sum;
    for (std::size_t k = a.size(); k-- > 2;) sum = (sum + a[k]) * y;
    return a[0] * std::log(d) + a[1] + sum;
}

}  // namespace zyfon::test
