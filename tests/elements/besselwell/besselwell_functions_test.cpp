// The polynomial Bessel functions against the standard library's, and the cut-off function.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

class BesselFunctions : public ::testing::Test {
  protected:
    void SetUp() override { freshRecord(QvBw); }
    void TearDown() override { freshRecord(QvBw); }
};

// Within the ranges of the formulas the published error bounds of the I polynomials hold
// (Abramowitz and Stegun 9.8.1: |e| < 1.6e-7; 9.8.3: |e| < 8e-9 on I1/x). The small slack covers
// the rounding of the bounds' own arguments.
TEST_F(BesselFunctions, IPolynomialsAgreeWithTheStandardFunctionsWithinThePublishedBounds) {
    for (double x = 0.05; x <= 3.75; x += 0.05) {
        EXPECT_NEAR(bwi0(x), std::cyl_bessel_i(0.0, x), 1.7e-7) << "I0 at " << x;
        EXPECT_NEAR(bwi1(x) / x, std::cyl_bessel_i(1.0, x) / x, 8.5e-9) << "I1/x at " << x;
    }
}

// The K forms take the polynomial I0 and I1 in their logarithmic terms, so the published bounds
// of 9.8.5 (1e-8 on K0 + ln(x/2) I0) and 9.8.7 (8e-9 on x K1 - x ln(x/2) I1), which hold with the
// exact I, do not: K0 holds to 4e-8 (3.9e-8 at x = 0.61), x K1 to 8.2e-9 (8.1e-9 at x = 1.91).
TEST_F(BesselFunctions, KFormsAgreeWithTheStandardFunctionsK0Within4em8AndXK1Within8p2em9) {
    for (double x = 0.0005; x <= 2.0; x += 0.0005) {
        EXPECT_NEAR(bwk0(x), std::cyl_bessel_k(0.0, x), 4e-8) << "K0 at " << x;
        EXPECT_NEAR(x * bwk1(x), x * std::cyl_bessel_k(1.0, x), 8.2e-9) << "x K1 at " << x;
    }
}

// K0 and K1 by their integral forms K_nu(x) = integral over t > 0 of exp(-x cosh t) cosh(nu t),
// by the trapezoidal rule, which converges exponentially for this smooth, fast-decaying integrand.
double besselKByIntegral(int nu, double x) {
    const double h = 1e-3;
    double sum = 0.5;  // exp(-x cosh 0) cosh 0, halved, times exp(x) (taken out below)
    for (int k = 1;; ++k) {
        const double t = k * h;
        const double term = std::exp(-x * (std::cosh(t) - 1.0)) * std::cosh(nu * t);
        sum += term;
        if (term < 1e-18 * sum) break;
    }
    return std::exp(-x) * h * sum;
}

// The largest cut-off R0 the well areas take, kBesselCutoffLimit = 4, against independent values
// of K0 and K1: up to 4 the polynomials keep the deviation stated for them at 4 (0.016786 for
// 0.011160, 0.013894 for 0.012483), beyond it the deviation grows fast; and the cut-off function W
// built on them is nearest K0 (max |W - K0| over x) for r0 between 3.9 and 4.0 with every pair
// of powers, within 1 % of that at 4: a larger R0 makes the kernel worse (1.7 times at 4.5).
TEST_F(BesselFunctions, CutoffLimitIsWhereThePolynomialsStopServingK0AndK1) {
    EXPECT_TRUE(
        near("K0(1) by the integral", besselKByIntegral(0, 1.0), 0.42102443824070834, 1e-12));
    EXPECT_TRUE(
        near("K1(1) by the integral", besselKByIntegral(1, 1.0), 0.60190723019723457, 1e-12));
    ASSERT_EQ(kBesselCutoffLimit, 4.0);
    const double k0At4 = besselKByIntegral(0, 4.0);
    const double k1At4 = besselKByIntegral(1, 4.0);
    EXPECT_NEAR(k0At4, 0.011160, 5e-7);
    EXPECT_NEAR(k1At4, 0.012483, 5e-7);
    const double d0 = bwk0(4.0) - k0At4;
    const double d1 = bwk1(4.0) - k1At4;
    for (int k = 1; k < 80; ++k) {
        const double x = 0.05 * k;
        EXPECT_LT(std::abs(bwk0(x) - besselKByIntegral(0, x)), d0) << "K0 at " << x;
        EXPECT_LT(std::abs(bwk1(x) - besselKByIntegral(1, x)), d1) << "K1 at " << x;
    }
    struct Beyond {
        double x, k0Times;  // the polynomial K0 at least this many times the function
    };
    for (const Beyond& b :
         {Beyond{4.05, 1.5}, Beyond{4.25, 2.5}, Beyond{4.5, 5.2}, Beyond{5.0, 29.0}}) {
        EXPECT_GT(bwk0(b.x) - besselKByIntegral(0, b.x), d0) << b.x;
        EXPECT_GT(bwk1(b.x) - besselKByIntegral(1, b.x), d1) << b.x;
        EXPECT_GT(bwk0(b.x), b.k0Times * besselKByIntegral(0, b.x)) << b.x;
    }
    // max |W - K0| over x for cut-offs r0, W = 0 from r0 on.
    std::vector<double> xs, k0s;
    for (double x = 0.01; x <= 6.0; x += 0.005) {
        xs.push_back(x);
        k0s.push_back(besselKByIntegral(0, x));
    }
    const auto worst = [&](double r0, int m, int n) {
        const BesselCutoff c = besselcutoff(r0, m, n, kBesselK0, kBesselK1);
        double e = 0.0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double w = xs[i] < r0 ? besselk0form(c.k0, xs[i]) : 0.0;
            e = std::max(e, std::abs(w - k0s[i]));
        }
        return e;
    };
    for (int m = 1; m <= 6; ++m) {
        for (int n = 1; n <= 6; ++n) {
            if (!besselpowersvalid(m, n)) continue;
            double best = 1e300, bestR0 = 0.0;
            for (double r0 = 3.5; r0 <= 4.6; r0 += 0.02) {
                const double e = worst(r0, m, n);
                if (e < best) {
                    best = e;
                    bestR0 = r0;
                }
            }
            const std::string powers = std::to_string(m) + " " + std::to_string(n);
            EXPECT_GE(bestR0, 3.9) << powers;
            EXPECT_LE(bestR0, 4.0) << powers;
            EXPECT_LE(worst(4.0, m, n), 1.01 * best) << powers;
            EXPECT_GE(worst(4.5, m, n), 1.7 * worst(4.0, m, n)) << powers;
        }
    }
}

// The smallest cut-off argument the menus take: there every pair of powers gives corrections and
// tables that are numbers, and W still vanishes at r0 with its slope; a tenth of it overflows the
// corrections of the highest powers, which grow as (r0/2)^-2max(m, n).
TEST_F(BesselFunctions, TheSmallestCutoffGivesCorrectionsThatAreNumbersForEveryPairOfPowers) {
    const auto finite = [](const BesselCutoff& c) {
        return std::isfinite(c.cm) && std::isfinite(c.cn) && std::isfinite(c.c0) &&
               std::ranges::all_of(c.k0, [](double v) { return std::isfinite(v); }) &&
               std::ranges::all_of(c.k1, [](double v) { return std::isfinite(v); });
    };
    bool belowOverflows = false;
    for (int m = 1; m <= 6; ++m) {
        for (int n = 1; n <= 6; ++n) {
            if (!besselpowersvalid(m, n)) continue;
            const std::string powers = std::to_string(m) + " " + std::to_string(n);
            const double r0 = kBesselCutoffLowest;
            const BesselCutoff c = besselcutoff(r0, m, n, kBesselK0, kBesselK1);
            EXPECT_TRUE(finite(c)) << powers;
            // W vanishes at r0, as the cut-off makes it, to the rounding of K0 there.
            EXPECT_NEAR(besselk0form(c.k0, r0), 0.0, 1e-12 * bwk0(r0)) << powers;
            belowOverflows =
                belowOverflows || !finite(besselcutoff(r0 / 10.0, m, n, kBesselK0, kBesselK1));
        }
    }
    EXPECT_TRUE(belowOverflows);
}

TEST_F(BesselFunctions, ValuesAtTheOriginAndBeyondTheFormulasRange) {
    EXPECT_EQ(bwi0(0.0), 1.0);
    EXPECT_EQ(bwi1(0.0), 0.0);
    EXPECT_TRUE(near("K0(0)", bwk0(0.0), -std::log(1e-50) - 0.57721566, 1e-12));
    EXPECT_TRUE(near("K0(0) printed", bwk0(0.0), 114.5520389897, 1e-11));
    EXPECT_TRUE(std::isinf(bwk1(0.0)));
    // Beyond x = 2 the polynomials drift from K: the cut-off is built on these values.
    EXPECT_NEAR(bwk0(4.0), 0.016786, 5e-7) << "K0(4)";
    EXPECT_NEAR(bwk1(4.0), 0.013894, 5e-7) << "K1(4)";
}

TEST_F(BesselFunctions, CutoffVanishesWithItsSlopeAtTheCutoffRadius) {
    const BesselCutoff c = besselcutoff(4.0, 6, 5, QvBw.ak0, QvBw.ak1);
    EXPECT_TRUE(near("cm", c.cm, -8.3854e-6, 1e-4));
    EXPECT_TRUE(near("cn", c.cn, 4.5677e-5, 1e-4));
    EXPECT_TRUE(near("c0", c.c0, -0.0292124, 1e-5));
    QvBw.aw0 = c.k0;
    QvBw.aw1 = c.k1;
    EXPECT_NEAR(bwk0b(1.0), 0.391812, 5e-7) << "W(1)";
    EXPECT_NEAR(bwk0b(2.0), 0.0847188, 5e-8) << "W(2)";
    EXPECT_NEAR(bwk0b(4.0), 0.0, 1e-13) << "W(4)";
    EXPECT_NEAR(bwk1b(4.0), 0.0, 1e-13) << "-W'(4)";
    // W = K0 + cm (x/2)^12 + cn (x/2)^10 + c0 term by term.
    for (double x : {0.3, 1.0, 2.5, 3.5}) {
        const double h = x / 2.0;
        EXPECT_TRUE(near("W", bwk0b(x),
                         bwk0(x) + c.cm * std::pow(h, 12) + c.cn * std::pow(h, 10) + c.c0, 1e-12,
                         1e-3));
    }
}

// -W' against the numerical derivative of W. Beyond x = 2 the K1 polynomial is no longer the
// derivative of the K0 polynomial (1.3 % off at x = 3), so only x <= 2 is compared.
TEST_F(BesselFunctions, NegativeDerivativeOfTheCutoffFunction) {
    const BesselCutoff c = besselcutoff(4.0, 6, 5, QvBw.ak0, QvBw.ak1);
    QvBw.aw0 = c.k0;
    QvBw.aw1 = c.k1;
    const double h = 1e-5;
    for (double x : {0.2, 0.5, 1.0, 1.5, 2.0}) {
        const double numeric = -(bwk0b(x + h) - bwk0b(x - h)) / (2.0 * h);
        EXPECT_TRUE(near("-W' at " + std::to_string(x), bwk1b(x), numeric, 2e-6, 1e-2));
        const double plain = -(bwk0(x + h) - bwk0(x - h)) / (2.0 * h);
        EXPECT_TRUE(near("K1 at " + std::to_string(x), bwk1(x), plain, 2e-6, 1e-2));
    }
}

TEST_F(BesselFunctions, PowersOfACutoffMustDifferAndFitTheTables) {
    struct Case {
        int m, n;
        bool valid;
    };
    for (const Case& c : {Case{6, 5, true}, Case{1, 6, true}, Case{3, 3, false}, Case{0, 5, false},
                          Case{7, 5, false}, Case{6, -1, false}}) {
        EXPECT_EQ(besselpowersvalid(c.m, c.n), c.valid) << c.m << " " << c.n;
    }
}

}  // namespace
}  // namespace zyfon::test
