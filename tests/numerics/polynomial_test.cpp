/*
 * Checks the segment maps and the polynomial evaluators against results obtained independently.
 * The expected values come from a plain term-by-term sum and the expected derivatives from a
 * central difference of that sum, so nothing of the tested routines enters them. The
 * single-precision routines are compared with their double counterparts instead of with the sum.
 * Coefficients are passed lowest power first, and the length given with them counts coefficients,
 * not the degree.
 */
#include "engine/numerics/polynomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/numerics/near.h"

namespace zyfon {
namespace {

using test::isNear;

// Sum of a[k] z^k with the powers built one multiplication at a time.
template <typename Coef>
Complex directSum(const std::vector<Coef>& a, Complex z) {
    // While term k is added, power holds z^k; an empty vector gives 0.
    Complex sum = 0.0;
    Complex power = 1.0;
    for (const Coef& c : a) {
        sum += Complex(c) * power;
        power *= z;
    }
    return sum;
}

// Sum of a[k-1] z^-k.
template <typename Coef>
Complex seriesInverse(const std::vector<Coef>& a, Complex z) {
    // The sum in 1/z starts at power 0, and the extra division by z moves it to start at z^-1. For
    // a = {1, 2} at z = 2 this gives (1 + 2/2) / 2 = 1, which is 1/2 + 2/4.
    return directSum(a, 1.0 / z) / z;
}

// Central difference along the real direction; for an analytic function it is the derivative.
template <typename F>
Complex numericalDerivative(F f, Complex z) {
    // The truncation error goes with h squared, about 1e-10, while rounding is magnified by 1/h to
    // about 1e-11. That is why the derivative checks allow 1e-9 or 1e-8 and the value checks far
    // less.
    const double h = 1e-5 * std::max(1.0, std::abs(z));
    return (f(z + h) - f(z - h)) / (2.0 * h);
}

TEST(SegmentMaps, EndPointsMidpointAndSides) {
    const Complex a(1.0, 2.0);
    const Complex b(5.0, -1.0);
    EXPECT_TRUE(isNear(zlocal(a, a, b), Complex(-1.0, 0.0), 1e-15, "zlocal(a)"));
    EXPECT_TRUE(isNear(zlocal(b, a, b), Complex(1.0, 0.0), 1e-15, "zlocal(b)"));
    EXPECT_TRUE(isNear(zlocal(0.5 * (a + b), a, b), Complex(0.0, 0.0), 1e-15, "midpoint"));
    // A point to the left of the direction from a to b: rotate the direction by +90 degrees.
    const Complex left = 0.5 * (a + b) + Complex(0.0, 1.0) * (b - a);
    // The sign of the imaginary part tells the side: positive to the left of the direction from a
    // to b, negative to the right.
    EXPECT_GT(zlocal(left, a, b).imag(), 0.0);
    EXPECT_LT(zlocal(0.5 * (a + b) - Complex(0.0, 1.0) * (b - a), a, b).imag(), 0.0);
    // Half of b - a is the local unit of length. The point lies a full b - a off the midpoint, so
    // it lands at 2i.
    EXPECT_TRUE(isNear(zlocal(left, a, b), Complex(0.0, 2.0), 1e-15, "left point"));

    for (const Complex Z : {Complex(-1.0, 0.0), Complex(1.0, 0.0), Complex(0.0, 0.0),
                            Complex(0.3, -2.5), Complex(-7.0, 4.0)}) {
        EXPECT_TRUE(isNear(zlocal(zglobal(Z, a, b), a, b), Z, 1e-14, "round trip"));
    }
    EXPECT_TRUE(isNear(zglobal(Complex(-1.0, 0.0), a, b), a, 1e-15, "zglobal(-1)"));
    EXPECT_TRUE(isNear(zglobal(Complex(1.0, 0.0), a, b), b, 1e-15, "zglobal(1)"));

    const Complex z(2.0, 7.0);
    // The map is linear in z, so the slope is 2 / (b - a) at any z, here 2 / (4 - 3i) = 0.32 +
    // 0.24i.
    const Complex slope = numericalDerivative([&](Complex p) { return zlocal(p, a, b); }, z);
    EXPECT_TRUE(isNear(zlocalderiv(z, a, b), slope, 1e-9, "zlocalderiv"));
    EXPECT_EQ(zreal(Complex(-3.5, 8.0)), -3.5);
}

TEST(SegmentMaps, SinglePrecisionMapRoundsTheDoubleMap) {
    const ComplexF a(100.5f, -20.25f);
    const ComplexF b(130.0f, 12.0f);
    for (const ComplexF z : {ComplexF(100.5f, -20.25f), ComplexF(130.0f, 12.0f),
                             ComplexF(115.0f, 0.0f), ComplexF(90.0f, 40.0f)}) {
        // Widening float to double loses nothing, so the difference measured is that of the
        // arithmetic in zlocals alone.
        const Complex exact = zlocal(Complex(z), Complex(a), Complex(b));
        const ComplexF single = zlocals(z, a, b);
        EXPECT_TRUE(isNear(Complex(single), exact, 4e-7, "zlocals"));
    }
}

TEST(Polynomials, SpecifiedSmallCases) {
    const double one[] = {1.0};
    const double abc[] = {1.0, 2.0, 3.0};
    const Complex i(0.0, 1.0);
    // Only the first n coefficients enter, even though abc holds three: n = 1 leaves the constant
    // 1, and n = 2 gives 1 + 2(3 + 4i) = 7 + 8i.
    EXPECT_EQ(polyvalz(1, abc, Complex(3.0, 4.0)), Complex(1.0, 0.0));
    EXPECT_TRUE(isNear(polyvalz(2, abc, Complex(3.0, 4.0)), Complex(7.0, 8.0), 1e-15, "n = 2"));
    EXPECT_TRUE(isNear(polyvalz(3, abc, i), Complex(-2.0, 2.0), 1e-15, "1 + 2i + 3i^2"));
    EXPECT_EQ(polyderivz(1, abc, i), Complex(0.0, 0.0));
    EXPECT_TRUE(isNear(polyderivz(3, abc, i), Complex(2.0, 6.0), 1e-15, "2 + 6i"));
    EXPECT_TRUE(isNear(polyderivinv(1, one, Complex(2.0, 0.0)), Complex(-0.25, 0.0), 1e-15,
                       "derivative of 1/z at 2"));
    EXPECT_EQ(polyval(1, abc, 9.0), 1.0);
    EXPECT_TRUE(isNear(polyval(3, abc, -2.0), 9.0, 1e-15, "1 - 4 + 12"));
}

struct PolyCase {
    std::vector<double> a;
    Complex z;
};

// The lengths run from 1 to 12, with one case at z = 0 and one with a long run of zeros, 3 - z^2 +
// 4 z^11. Float holds all these coefficients exactly. The single-precision test relies on that,
// since it hands c.a to one side and its float copy to the other.
std::vector<PolyCase> polyCases() {
    return {
        {{2.5}, {0.3, -0.2}},
        {{1.0, -1.0}, {0.0, 0.0}},
        {{0.5, -1.25, 2.0, 0.75}, {0.3, 0.9}},
        {{1.0, 0.5, 0.25, 0.125, -0.0625, 1.0, -2.0, 3.0}, {-1.2, 0.4}},
        {{3.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4.0}, {0.6, -0.7}},
    };
}

TEST(Polynomials, RealCoefficientsAtComplexPointsMatchTheDirectSum) {
    for (const PolyCase& c : polyCases()) {
        const int n = static_cast<int>(c.a.size());
        const Complex expected = directSum(c.a, c.z);
        const std::string what = "n = " + std::to_string(n);
        EXPECT_TRUE(isNear(polyvalz(n, c.a.data(), c.z), expected, 1e-14, "polyvalz " + what));
        EXPECT_TRUE(isNear(polyvalzh(n, c.a.data(), c.z), expected, 1e-14, "polyvalzh " + what));
        // polyval takes a real argument, so it is checked at the real part of z, where the direct
        // sum has no imaginary part.
        EXPECT_TRUE(isNear(polyval(n, c.a.data(), c.z.real()), directSum(c.a, c.z.real()).real(),
                           1e-14, "polyval " + what));

        const auto p = [&](Complex z) { return directSum(c.a, z); };
        EXPECT_TRUE(isNear(polyderivz(n, c.a.data(), c.z), numericalDerivative(p, c.z), 1e-8,
                           "polyderivz " + what));
        const auto f = [&](Complex z) { return seriesInverse(c.a, z); };
        const Complex far = c.z + Complex(1.5, 0.5);  // away from the pole at 0
        EXPECT_TRUE(isNear(polyderivinv(n, c.a.data(), far), numericalDerivative(f, far), 1e-8,
                           "polyderivinv " + what));
    }
}

TEST(Polynomials, ComplexCoefficientsMatchTheDirectSumAndItsDerivatives) {
    const std::vector<Complex> a = {{1.0, -0.5}, {0.25, 2.0}, {-1.5, 0.0}, {0.0, 0.75}, {0.5, 0.5}};
    const int n = static_cast<int>(a.size());
    const auto p = [&](Complex z) { return directSum(a, z); };
    const auto f = [&](Complex z) { return seriesInverse(a, z); };
    for (const Complex z : {Complex(0.4, -0.3), Complex(-0.9, 0.2), Complex(1.3, 1.1)}) {
        EXPECT_TRUE(isNear(cpolyval(n, a.data(), z), p(z), 1e-14, "cpolyval"));
        EXPECT_TRUE(
            isNear(cpolyderiv(n, a.data(), z), numericalDerivative(p, z), 1e-8, "cpolyderiv"));
        EXPECT_TRUE(isNear(cpolyderivinv(n, a.data(), z), numericalDerivative(f, z), 1e-8,
                           "cpolyderivinv"));
    }
    // A single coefficient is a constant, so its derivative must be exactly zero, not merely
    // small.
    EXPECT_EQ(cpolyderiv(1, a.data(), Complex(2.0, 1.0)), Complex(0.0, 0.0));
}

TEST(Polynomials, SinglePrecisionTwinsAgreeWithTheDoubleRoutinesToSingleRounding) {
    // About 17 float epsilons, which leaves room for rounding to build up over as many as 12
    // coefficients.
    constexpr double kSingle = 2e-6;
    for (const PolyCase& c : polyCases()) {
        const int n = static_cast<int>(c.a.size());
        std::vector<float> af(c.a.begin(), c.a.end());
        std::vector<ComplexF> cf;
        std::vector<Complex> cd;
        for (std::size_t k = 0; k < c.a.size(); ++k) {
            cf.emplace_back(af[k], -0.5f * af[k]);
            // Built from the float value just stored, so both precisions see identical
            // coefficients.
            cd.emplace_back(Complex(cf.back()));
        }
        const ComplexF zf(c.z);
        // A coordinate such as 0.3 is not exact in float. Widening the rounded point gives both
        // sides the same z, so the rounding of the input does not count as an error of the
        // routine.
        const Complex z(zf);
        // The single-precision inverse-power routines take 1/z where the double ones take z. At z
        // = 0 this quotient is unusable, and the test for z != 0.0 below keeps it from being
        // passed on.
        const ComplexF wf = 1.0f / zf;
        const std::string what = "n = " + std::to_string(n);
        EXPECT_TRUE(isNear(Complex(polyvalzs(n, af.data(), zf)), polyvalzh(n, c.a.data(), z),
                           kSingle, "polyvalzs " + what));
        EXPECT_TRUE(isNear(Complex(cpolyvals(n, cf.data(), zf)), cpolyval(n, cd.data(), z), kSingle,
                           "cpolyvals " + what));
        if (n >= 2) {
            EXPECT_TRUE(isNear(Complex(polyderivzs(n, af.data(), zf)), polyderivz(n, c.a.data(), z),
                               kSingle, "polyderivzs " + what));
            EXPECT_TRUE(isNear(Complex(cpolyderivs(n, cf.data(), zf)), cpolyderiv(n, cd.data(), z),
                               kSingle, "cpolyderivs " + what));
        }
        if (z != 0.0) {
            EXPECT_TRUE(isNear(Complex(polyderivinvs(n, af.data(), wf)),
                               polyderivinv(n, c.a.data(), z), kSingle, "polyderivinvs " + what));
            EXPECT_TRUE(isNear(Complex(cpolyderivinvs(n, cf.data(), wf)),
                               cpolyderivinv(n, cd.data(), z), kSingle, "cpolyderivinvs " + what));
        }
    }
}

TEST(Polynomials, IntegerPowers) {
    struct Case {
        double x;
        int n;
        double expected;
    };
    // Covers exponent 0, with 0^0 taken as 1, odd and even exponents, and a negative base: (-2)^3
    // = -8. No negative exponent is tried.
    const std::vector<Case> cases = {
        {0.0, 0, 1.0},  {7.5, 0, 1.0},   {-3.0, 1, -3.0},         {2.0, 5, 32.0},
        {2.0, 4, 16.0}, {-2.0, 3, -8.0}, {0.5, 10, 1.0 / 1024.0}, {1.1, 13, std::pow(1.1, 13)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(isNear(powint(c.x, c.n), c.expected, 1e-15,
                           std::to_string(c.x) + "^" + std::to_string(c.n)));
    }
}

}  // namespace
}  // namespace zyfon
