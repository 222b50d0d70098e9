/*
 * Compares the complex helpers with the standard library, which serves as the reference. Division
 * must match the library's operator in each bit of a result that is not NaN, and the modulus
 * comparison must give the same answer as std::hypot followed by a comparison. Both tests combine
 * seeded random inputs with hand-picked edge values such as zeros, infinities and NaNs.
 */
#include "engine/numerics/complex_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace zyfon {
namespace {

// Comparing representations tells -0.0 from 0.0, which == treats as equal.
std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// A double of random sign and mantissa with a binary exponent in [lo, hi], or an exact zero now
// and then.
double randomValue(std::mt19937_64& gen, int lo, int hi) {
    std::uniform_int_distribution<int> exponent(lo, hi);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> pick(0, 15);
    const int p = pick(gen);
    // One draw in 16 gives the exact zero; of the others, even picks are negative and odd ones
    // positive.
    if (p == 0) return 0.0;
    // At the exponent -1074 the result rounds to a subnormal, and at 1023 it stays finite because
    // the mantissa is below 2.
    const double v = std::ldexp(mantissa(gen), exponent(gen));
    return p % 2 == 0 ? -v : v;
}

// The prepared division gives the library's complex division bit for bit: over the plain range,
// beyond it (where it hands over to the library), with zero parts, infinities and NaNs.
TEST(ComplexDivisor, DividesAsTheLibraryBitForBit) {
    std::mt19937_64 gen(7);
    struct Range {
        int lo, hi;
    };
    // The third range spans subnormals up to the largest doubles, so intermediate products can
    // underflow or overflow. The last keeps nonzero parts between 0.5 and 4 in size.
    for (const Range r : {Range{-30, 30}, Range{-200, 200}, Range{-1074, 1023}, Range{-1, 1}}) {
        for (int n = 0; n < 20000; ++n) {
            const Complex num(randomValue(gen, r.lo, r.hi), randomValue(gen, r.lo, r.hi));
            const Complex den(randomValue(gen, r.lo, r.hi), randomValue(gen, r.lo, r.hi));
            const Complex expected = num / den;
            const Complex got = ComplexDivisor(den).divide(num);
            // NaNs may differ in their bits, so a pair of NaNs counts as equal. If only one side
            // is NaN, the bit comparison still runs and fails.
            const bool nan = std::isnan(expected.real()) && std::isnan(got.real());
            if (!nan) {
                ASSERT_EQ(bits(got.real()), bits(expected.real()))
                    << num << " / " << den << " gives " << got << ", library " << expected;
            }
            if (!(std::isnan(expected.imag()) && std::isnan(got.imag()))) {
                ASSERT_EQ(bits(got.imag()), bits(expected.imag()))
                    << num << " / " << den << " gives " << got << ", library " << expected;
            }
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Complex den : {Complex(0.0, 0.0), Complex(inf, 1.0), Complex(nan, 2.0),
                              Complex(-0.0, 3.0), Complex(5.0, -0.0)}) {
        for (const Complex num : {Complex(1.0, 0.0), Complex(-0.0, 0.0), Complex(inf, 0.0)}) {
            const Complex expected = num / den;
            const Complex got = zdivide(num, den);
            EXPECT_EQ(std::isnan(got.real()), std::isnan(expected.real())) << num << " / " << den;
            if (!std::isnan(expected.real())) {
                EXPECT_EQ(bits(got.real()), bits(expected.real()));
            }
            if (!std::isnan(expected.imag())) {
                EXPECT_EQ(bits(got.imag()), bits(expected.imag()));
            }
        }
    }
}

// The comparison of the modulus with a limit answers as std::hypot compared with it: random
// points, points on the limit and one float step inside and outside it, zero, infinities, NaN.
TEST(CompareModulus, AnswersAsTheRootDoes) {
    const auto expected = [](ComplexF z, double t) {
        const double r = std::hypot(static_cast<double>(z.real()), static_cast<double>(z.imag()));
        // With a NaN modulus both comparisons are false, so the expected answer is 0, the same as
        // for equality.
        return r > t ? 1 : (r < t ? -1 : 0);
    };
    std::vector<std::pair<ComplexF, double>> cases;
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    for (int n = 0; n < 20000; ++n) {
        // About a fifth of these points fall inside the unit circle (pi / 16 of the square), so
        // both signs of the answer are well covered.
        cases.emplace_back(ComplexF(coordinate(gen), coordinate(gen)), 1.0);
    }
    for (const float limit : {1e-4f, 1e-5f, 0.3f, 1.0f, 250.0f}) {
        // Widening a float to double is exact, so the point at x = limit on an axis lies precisely
        // on the limit and must give 0.
        for (const float x : {limit, std::nextafter(limit, 0.0f), std::nextafter(limit, 1e30f)}) {
            cases.emplace_back(ComplexF(x, 0.0f), static_cast<double>(limit));
            cases.emplace_back(ComplexF(0.0f, -x), static_cast<double>(limit));
            // Rounding of d puts the diagonal point very near the limit, on either side of it or
            // on it.
            const float d = x / std::sqrt(2.0f);
            cases.emplace_back(ComplexF(d, d), static_cast<double>(limit));
        }
        cases.emplace_back(ComplexF(0.6f * limit, 0.8f * limit), static_cast<double>(limit));
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Expected against 1e-5: -1 for zero and for 1e-45, 1 for the infinity and for 3e38, whose
    // modulus exceeds the float range but not the double one. A NaN beside 1 gives 0, but beside
    // an infinity it gives 1, as hypot then returns infinity.
    for (const ComplexF z : {ComplexF(0.0f, 0.0f), ComplexF(inf, 0.0f), ComplexF(nan, 1.0f),
                             ComplexF(nan, inf), ComplexF(3e38f, 3e38f), ComplexF(1e-45f, 0.0f)}) {
        cases.emplace_back(z, 1e-5);
    }
    for (const auto& [z, t] : cases) {
        EXPECT_EQ(compareModulus(z, t), expected(z, t)) << z << " against " << t;
        const double r = std::hypot(static_cast<double>(z.real()), static_cast<double>(z.imag()));
        // Above and below are not opposites: on the limit and for a NaN modulus both must be
        // false.
        EXPECT_EQ(modulusAbove(z, t), r > t) << z << " against " << t;
        EXPECT_EQ(modulusBelow(z, t), r < t) << z << " against " << t;
    }
}

}  // namespace
}  // namespace zyfon
