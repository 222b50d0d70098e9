#include "engine/numerics/logmoments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/numerics/near.h"
#include "tests/numerics/quadrature.h"

namespace zyfon {
namespace {

using std::numbers::pi;
using test::isNear;

std::array<Complex, kLogMoments> moments(Complex z, double a = -1.0, double b = 1.0) {
    std::array<Complex, kLogMoments> result;
    logmoments(result, z, a, b);
    return result;
}

// The entry as the routine stores it: -I_n for n = 1..26, +I_27.
Complex stored(int n, Complex exact) {
    return n < kLogMoments ? -exact : exact;
}

// I_n by quadrature; for a real z the logarithm takes the limit from below (x - z + 0i).
Complex quadratureMoment(int n, Complex z, double a, double b) {
    return test::integrate(
        [&](double x) {
            return std::pow(x, n - 1) * std::log(Complex(x - z.real(), 0.0 - z.imag()));
        },
        a, b, 400);
}

TEST(LogMoments, SpecifiedValuesAtTheImaginaryUnitAndInsideTheSegment) {
    const auto atI = moments(Complex(0.0, 1.0));
    EXPECT_TRUE(isNear(atI[0], Complex(2.0 - std::log(2.0) - pi / 2.0, pi), 3e-7, "entry 1"));
    EXPECT_TRUE(isNear(atI[1], Complex(0.0, 1.0 - pi / 2.0), 3e-7, "entry 2"));
    EXPECT_TRUE(isNear(atI[26], Complex(0.0243510, -0.1163553), 1e-6, "entry 27 keeps +I_27"));

    // z = 0.5 with either zero sign: L_a = ln 1.5 + pi i.
    const Complex expected(2.0 - 0.5 * std::log(0.5) - 1.5 * std::log(1.5), -1.5 * pi);
    for (const double zeroSign : {0.0, -0.0}) {
        const auto inside = moments(Complex(0.5, zeroSign));
        EXPECT_TRUE(isNear(inside[0], expected, 3e-7,
                           "entry 1, zero sign " + std::to_string(std::signbit(zeroSign))));
    }
}

TEST(LogMoments, SevenDigitConstantsEnterAsWritten) {
    // At z = 0 with a = -1, b = 1 only the k = 0 term survives and L_b = 0, L_a = pi i:
    // I_n = -(1/n) (-1)^n pi i - (1/n^2)(1 - (-1)^n), each 1/d as its seven-digit decimal.
    const auto atZero = moments(Complex(0.0, 0.0));
    EXPECT_TRUE(isNear(atZero[2], -Complex(-0.2222222, 0.3333333 * pi), 1e-16, "entry 3"));
    EXPECT_TRUE(
        isNear(atZero[10], -Complex(-2.0 * 0.008264463, 0.09090909 * pi), 1e-16, "entry 11"));
    EXPECT_TRUE(
        isNear(atZero[26], Complex(-2.0 * 0.001371742, 0.03703704 * pi), 1e-16, "entry 27"));
    EXPECT_TRUE(isNear(atZero[3], -Complex(0.0, -0.25 * pi), 1e-16, "entry 4: exact quarter"));
}

TEST(LogMoments, AgreeWithQuadratureWithinTheUnitDisk) {
    // Within |z| <= 1 every entry agrees to the seven-digit constants' accuracy (about 3e-7,
    // largest next to the end points).
    for (const Complex z : {Complex(0.3, 0.4), Complex(-0.8, -0.2), Complex(0.1, 0.05),
                            Complex(0.0, 0.99), Complex(-0.9, 0.3), Complex(0.6, -0.7)}) {
        const auto result = moments(z);
        for (int n = 1; n <= kLogMoments; ++n) {
            EXPECT_TRUE(isNear(result[n - 1], stored(n, quadratureMoment(n, z, -1.0, 1.0)), 3e-7,
                               "entry " + std::to_string(n) + " at (" + std::to_string(z.real()) +
                                   ", " + std::to_string(z.imag()) + ")"));
        }
    }
}

TEST(LogMoments, RealPointsOutsideTheSegmentAndOtherSegments) {
    // z beyond b: both logarithms of negative numbers, argument +pi; z before a: real logarithms.
    for (const double x : {1.2, -1.2}) {
        const auto result = moments(Complex(x, 0.0));
        for (int n = 1; n <= 5; ++n) {
            EXPECT_TRUE(isNear(result[n - 1], stored(n, quadratureMoment(n, x, -1.0, 1.0)), 1e-5,
                               "entry " + std::to_string(n) + " at " + std::to_string(x)));
        }
    }
    // Another segment: the closed form does not assume [-1, 1].
    const Complex z(0.2, 0.3);
    const auto result = moments(z, -0.5, 0.25);
    for (int n = 1; n <= kLogMoments; ++n) {
        EXPECT_TRUE(isNear(result[n - 1], stored(n, quadratureMoment(n, z, -0.5, 0.25)), 3e-7,
                           "entry " + std::to_string(n) + " on [-0.5, 0.25]"));
    }
}

}  // namespace
}  // namespace zyfon
