#include "engine/numerics/dilog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/numerics/misc.h"
#include "tests/numerics/near.h"
#include "tests/numerics/quadrature.h"

namespace zyfon {
namespace {

using std::numbers::pi;
using test::isNear;

std::string show(Complex z) {
    return "(" + std::to_string(z.real()) + ", " + std::to_string(z.imag()) + ")";
}

class Dilog : public ::testing::Test {
  protected:
    void SetUp() override { dilogtable(); }

    // The truncation error of the series the routines sum for an argument of modulus r <= 1:
    // the tail of r^k / k^2 from k = N, N = floor(r^8 p) + 10.
    static double seriesBound(double r, int p) {
        const int N = static_cast<int>(std::pow(r, 8) * p) + 10;
        if (r >= 1.0 - 1e-12) return 1.0 / (N - 1);
        return std::pow(r, N) / (static_cast<double>(N) * N * (1.0 - r)) + 1e-15;
    }
    // The bound for Li2(z) as the routine evaluates it: the series at z, 1/z or 1 - z.
    static double bound(Complex z, int p) {
        const double r = std::abs(z);
        if (r < 1e-25 || std::abs(1.0 - z) < 1e-25) return seriesBound(std::abs(1.0 - z), p);
        return seriesBound(r > 1.0 ? 1.0 / r : r, p);
    }
};

// Li2(z) = -integral from 0 to 1 of log(1 - z t) / t dt, for z off the cut [1, infinity).
Complex dilogByQuadrature(Complex z) {
    return -test::integrate([&](double t) { return t == 0.0 ? -z : std::log(1.0 - z * t) / t; },
                            0.0, 1.0, 400);
}

TEST_F(Dilog, TableOfReciprocalSquares) {
    EXPECT_EQ(Misc.recipsq[0], 0.0);
    EXPECT_EQ(Misc.recipsq[1], 1.0);
    EXPECT_EQ(Misc.recipsq[2], 0.25);
    EXPECT_EQ(Misc.recipsq[9999], (1.0 / 9999.0) * (1.0 / 9999.0));
}

TEST_F(Dilog, SeriesTermCountGrowsWithTheEighthPowerOfTheModulus) {
    // N = floor(|z|^8 p) + 10 table entries: the terms k = 1..N-1.
    const auto partialSum = [](Complex z, int terms) {
        Complex sum = 0.0;
        Complex power = 1.0;
        for (int k = 1; k <= terms; ++k) {
            power *= z;
            sum += power / (static_cast<double>(k) * k);
        }
        return sum;
    };
    EXPECT_TRUE(isNear(dilogseries(0.5, 256), partialSum(0.5, 10), 1e-15, "|z| = 1/2, p = 256"));
    EXPECT_TRUE(isNear(dilogseries(-1.0, 256), partialSum(-1.0, 265), 1e-15, "unit circle"));
    EXPECT_TRUE(isNear(dilogseries(Complex(0.0, 0.1), 9990), partialSum(Complex(0.0, 0.1), 9),
                       1e-15, "near the origin"));
}

TEST_F(Dilog, KnownValuesToTheAccuracyOfTheTermCount) {
    const double ln2 = std::log(2.0);
    const double catalan = 0.915965594177219015;
    struct Case {
        Complex z;
        int p;
        Complex expected;
    };
    const std::vector<Case> cases = {
        {{1.0, 0.0}, 256, {pi * pi / 6.0, 0.0}},
        {{0.5, 0.0}, 256, {pi * pi / 12.0 - 0.5 * ln2 * ln2, 0.0}},
        {{0.5, 0.0}, 9990, {pi * pi / 12.0 - 0.5 * ln2 * ln2, 0.0}},
        {{-1.0, 0.0}, 256, {-pi * pi / 12.0, 0.0}},
        {{-1.0, 0.0}, 9990, {-pi * pi / 12.0, 0.0}},
        {{2.0, 0.0}, 256, {pi * pi / 4.0, pi * ln2}},
        {{0.0, 1.0}, 5000, {-pi * pi / 48.0, catalan}},
        {{-2.0, 0.0}, 4000, dilogByQuadrature({-2.0, 0.0})},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(isNear(dilog(c.z, c.p), c.expected, bound(c.z, c.p),
                           "Li2" + show(c.z) + " p " + std::to_string(c.p)));
    }
    EXPECT_EQ(dilog(Complex(1.0, 0.0), 3), Complex(pi * pi / 6.0, 0.0)) << "exactly pi^2/6";
}

// Li2(0) = 0, and near the origin Li2(z) = z + z^2/4 + ...: the value is z to the last bit, on
// either side of the cut's reflection threshold and for every term count.
TEST_F(Dilog, AtAndNearTheOriginTheSeriesClosedForm) {
    for (const int p : {1, 256, 9990}) {
        EXPECT_EQ(dilog(Complex(0.0, 0.0), p), Complex(0.0, 0.0)) << "p " << p;
        EXPECT_EQ(dilogbelow(Complex(0.0, 0.0), p), Complex(0.0, 0.0)) << "p " << p;
        for (const Complex z : {Complex(1e-30, 0.0), Complex(-3e-26, 2e-27), Complex(1e-20, -1e-21),
                                Complex(0.0, -1e-24)}) {
            EXPECT_TRUE(isNear(dilog(z, p), z, 1e-15 * std::abs(z), "Li2" + show(z)));
            EXPECT_TRUE(isNear(dilogbelow(z, p), z, 1e-15 * std::abs(z), "Li2 below" + show(z)));
        }
    }
}

TEST_F(Dilog, OnTheUnitCircleTheRealPartIsTheClausenParabola) {
    const int p = 9990;
    for (double theta : {0.3, 1.0, 2.2, 3.0, 4.5, 6.0}) {
        const Complex z = std::polar(1.0, theta);
        const double expected = pi * pi / 6.0 - theta * (2.0 * pi - theta) / 4.0;
        EXPECT_NEAR(dilog(z, p).real(), expected, bound(z, p)) << "theta " << theta;
    }
}

TEST_F(Dilog, AgreesWithQuadratureInsideOutsideAndAcrossTheUnitCircle) {
    const int p = 2000;
    for (const Complex z :
         {Complex(0.3, 0.2), Complex(-0.7, 0.5), Complex(0.0, 0.9), Complex(1.5, -2.0),
          Complex(-4.0, 0.5), Complex(3.0, 0.1), Complex(0.2, -1.3), Complex(-25.0, -3.0)}) {
        const double tol = bound(z, p) + 1e-12;
        EXPECT_TRUE(isNear(dilog(z, p), dilogByQuadrature(z), tol, "dilog" + show(z)));
        EXPECT_EQ(dilog(z, p), dilogbelow(z, p)) << "off the cut both agree at " << show(z);
    }
}

TEST_F(Dilog, ReflectionAndInversionIdentities) {
    const int p = 3000;
    // Euler's reflection Li2(z) + Li2(1 - z) = pi^2/6 - log(z) log(1 - z).
    for (const Complex z : {Complex(0.4, 0.3), Complex(0.6, -0.2), Complex(0.5, 0.5)}) {
        const Complex lhs = dilog(z, p) + dilog(1.0 - z, p);
        const Complex rhs = pi * pi / 6.0 - std::log(z) * std::log(1.0 - z);
        EXPECT_TRUE(isNear(lhs, rhs, bound(z, p) + bound(1.0 - z, p), "reflection at " + show(z)));
    }
    // Li2(z) + Li2(1/z) = -pi^2/6 - log(-z)^2 / 2 off the positive real axis.
    for (const Complex z : {Complex(2.0, 1.0), Complex(-3.0, -0.5), Complex(0.1, 4.0)}) {
        const Complex lhs = dilog(z, p) + dilog(1.0 / z, p);
        const Complex logMinus = std::log(-z);
        const Complex rhs = -pi * pi / 6.0 - 0.5 * logMinus * logMinus;
        EXPECT_TRUE(isNear(lhs, rhs, 2.0 * bound(z, p), "inversion at " + show(z)));
    }
}

TEST_F(Dilog, TheCutAboveOneHasAnUpperAndALowerSide) {
    const int p = 4000;
    for (double x : {1.5, 2.0, 7.0}) {
        const Complex above = dilog(Complex(x, 0.0), p);
        const Complex below = dilogbelow(Complex(x, 0.0), p);
        EXPECT_TRUE(isNear(below, std::conj(above), 1e-15, "conjugate sides"));
        EXPECT_NEAR(above.imag(), pi * std::log(x), 1e-14) << "x " << x;
        EXPECT_TRUE(isNear(above, dilog(Complex(x, 1e-9), p), 1e-7, "limit from above"));
        EXPECT_TRUE(isNear(below, dilog(Complex(x, -1e-9), p), 1e-7, "limit from below"));
    }
}

TEST_F(Dilog, EndTermSetsTheOnAxisFlagOnlyForPointsOnTheAxis) {
    struct Case {
        Complex z;
        bool onaxisBefore;
        bool onaxisAfter;
    };
    const std::vector<Case> cases = {
        {{0.3, 1e-14}, false, false},  // tiny but nonzero: not on the axis
        {{0.3, 0.0}, false, true},
        {{0.3, -0.0}, false, true},
        {{0.3, 0.2}, true, true},  // the flag is only ever set
    };
    for (const Case& c : cases) {
        bool onaxis = c.onaxisBefore;
        dilogend(c.z, 1.0, Complex(0.2, -0.5), 100, onaxis, 1e-10);
        EXPECT_EQ(onaxis, c.onaxisAfter) << show(c.z);
    }
    // With the flag set, a point within tol of the axis is treated as on it.
    bool set = true;
    bool clear = false;
    const Complex z(0.3, 1e-14);
    const Complex a(0.2, 0.5);
    const Complex onAxis = dilogend(Complex(0.3, 0.0), 1.0, a, 100, clear, 1e-10);
    EXPECT_TRUE(isNear(dilogend(z, 1.0, a, 100, set, 1e-10), onAxis, 1e-12, "snapped"));
}

// The end logarithms of the segment from x1 to x2 seen from q: A_i = log(x_i - q),
// B_i = log(q - x_i).
struct EndLogs {
    EndLogs(Complex q, double x1, double x2)
        : A1(std::log(x1 - q)), A2(std::log(x2 - q)), B1(std::log(q - x1)), B2(std::log(q - x2)) {}
    Complex A1, A2, B1, B2;
};

// The principal value of integral from x1 to x2 of log(t - q)/(t - x) dt for x on the segment.
Complex principalValue(Complex q, double x, double x1, double x2) {
    const Complex f = std::log(x - q);
    return test::integrate([&](double t) { return (std::log(t - q) - f) / (t - x); }, x1, x2, 400) +
           f * std::log((x2 - x) / (x - x1));
}

struct SegmentCase {
    Complex q;
    Complex z;
};

std::vector<SegmentCase> segmentCases() {
    std::vector<SegmentCase> cases;
    for (const Complex q : {Complex(0.3, 0.7), Complex(0.3, -0.7), Complex(-2.5, 0.4),
                            Complex(2.2, -0.3), Complex(0.1, 1e-3), Complex(1.7, 0.0)}) {
        for (const Complex z :
             {Complex(0.2, 0.5), Complex(0.2, -0.5), Complex(-1.8, 0.3), Complex(1.6, -0.9),
              Complex(3.0, 0.01), Complex(-3.0, -0.01), Complex(0.4, 2.0)}) {
            cases.push_back({q, z});
        }
    }
    return cases;
}

TEST_F(Dilog, SegmentFunctionIsTheIntegralOfLogOverTheSegment) {
    // G(z) = integral from -1 to 1 of log(x - q)/(x - z) dx with A_i = log(x_i - q) and
    // B_i = log(q - x_i), for points and poles on every side of the segment.
    const int p = 9990;
    const double x1 = -1.0;
    const double x2 = 1.0;
    for (const SegmentCase& c : segmentCases()) {
        const auto [A1, A2, B1, B2] = EndLogs(c.q, x1, x2);
        bool onaxis = false;
        const Complex value = dilogsegment(c.z, c.q, x1, x2, A1, A2, B1, B2, 1e-9, p, onaxis, 1e-9);
        const Complex expected =
            test::integrate([&](double x) { return std::log(x - c.q) / (x - c.z); }, x1, x2, 400);
        const std::string what = "q " + show(c.q) + " z " + show(c.z);
        EXPECT_TRUE(isNear(value, expected, 1e-6, "G, " + what));
        EXPECT_FALSE(onaxis) << what;

        const Complex slope = test::integrate(
            [&](double x) { return std::log(x - c.q) / ((x - c.z) * (x - c.z)); }, x1, x2, 400);
        EXPECT_TRUE(
            isNear(dilogsegmentderiv(c.z, c.q, x1, x2, A1, A2), slope, 1e-9, "dG/dz, " + what));
    }
}

TEST_F(Dilog, SegmentFunctionFromAboveAndBelowTheSegment) {
    // Just above and below the segment G takes the two limits PV +- i pi log(z - q).
    const int p = 9990;
    const double x1 = -1.0;
    const double x2 = 2.0;
    for (const Complex q : {Complex(0.3, 0.7), Complex(0.3, -0.7), Complex(-2.5, 0.4)}) {
        const auto [A1, A2, B1, B2] = EndLogs(q, x1, x2);
        for (double x : {-0.5, 0.2, 1.6}) {
            const Complex f = std::log(x - q);
            const Complex pv = principalValue(q, x, x1, x2);
            for (const double side : {1.0, -1.0}) {
                bool onaxis = false;
                const Complex value = dilogsegment(Complex(x, side * 1e-12), q, x1, x2, A1, A2, B1,
                                                   B2, 1e-9, p, onaxis, 1e-9);
                EXPECT_TRUE(isNear(
                    value, pv + side * Complex(0.0, pi) * f, 1e-6,
                    "q " + show(q) + " x " + std::to_string(x) + " side " + std::to_string(side)));
            }
        }
    }
}

TEST_F(Dilog, OnTheLineVariantsUseTheEndArgumentsTheyAreGiven) {
    // With q below the axis a point on the segment gives the limit from above, and the two
    // variants reproduce it from the arguments of its end vectors (0 towards x1, pi towards x2),
    // up to pi in single precision times A2.
    const int p = 9990;
    const double x1 = -1.0;
    const double x2 = 1.0;
    const Complex q(0.3, -0.7);
    const auto [A1, A2, B1, B2] = EndLogs(q, x1, x2);
    for (double x : {-0.5, 0.2, 0.8}) {
        bool onaxis = false;
        const Complex plain =
            dilogsegment(Complex(x, 0.0), q, x1, x2, A1, A2, B1, B2, 1e-9, p, onaxis, 1e-9);
        EXPECT_TRUE(onaxis);
        const Complex upper = principalValue(q, x, x1, x2) + Complex(0.0, pi) * std::log(x - q);
        EXPECT_TRUE(isNear(plain, upper, 1e-6, "on the segment"));

        const double singleRounding = std::abs(A2) * 1e-7;
        bool flag = false;
        EXPECT_TRUE(isNear(
            dilogsegmentx2(Complex(x, 0.0), q, x1, x2, A1, A2, B1, B2, p, flag, 1e-9, x - x1, 0.0),
            plain, singleRounding, "x2 variant"));
        flag = false;
        EXPECT_TRUE(isNear(
            dilogsegmentx1(Complex(x, 0.0), q, x1, x2, A1, A2, B1, B2, p, flag, 1e-9, x2 - x, 0.0),
            plain, singleRounding, "x1 variant"));
    }
}

TEST_F(Dilog, EndRegularisationDropsOnlyTheNearEndLogarithm) {
    const int p = 4000;
    const double x1 = -1.0;
    const double x2 = 1.0;
    const Complex q(0.3, -0.7);
    const auto [A1, A2, B1, B2] = EndLogs(q, x1, x2);
    const double tol = 1e-3;
    for (const Complex z : {Complex(x1 + 1e-4, 2e-4), Complex(x2 - 3e-4, -1e-4)}) {
        bool onaxis = false;
        const Complex regular = dilogsegment(z, q, x1, x2, A1, A2, B1, B2, tol, p, onaxis, 1e-12);
        onaxis = false;
        const Complex full = dilogsegment(z, q, x1, x2, A1, A2, B1, B2, 0.0, p, onaxis, 1e-12);
        const Complex dropped =
            std::abs(z - x1) < tol ? -A1 * std::log(z - x1) : A2 * std::log(z - x2);
        EXPECT_TRUE(isNear(regular - full, -dropped, 1e-12, "near " + show(z)));
    }
    // Exactly at an end the value stays finite.
    bool onaxis = false;
    const Complex atEnd =
        dilogsegment(Complex(x2, 0.0), q, x1, x2, A1, A2, B1, B2, tol, p, onaxis, 1e-12);
    EXPECT_TRUE(std::isfinite(atEnd.real()) && std::isfinite(atEnd.imag()));
}

TEST_F(Dilog, DerivativeSeriesAndQuotientMeetAtTheSwitch) {
    const double x1 = -1.0;
    const double x2 = 1.0;
    const Complex q(0.2, 0.6);
    const Complex A1 = std::log(x1 - q);
    const Complex A2 = std::log(x2 - q);
    for (double angle : {0.4, 2.0, 4.0}) {
        const Complex inside = q + std::polar(0.01 * (1.0 - 1e-9), angle);
        const Complex outside = q + std::polar(0.01 * (1.0 + 1e-9), angle);
        EXPECT_TRUE(isNear(dilogsegmentderiv(inside, q, x1, x2, A1, A2),
                           dilogsegmentderiv(outside, q, x1, x2, A1, A2), 1e-10,
                           "angle " + std::to_string(angle)));
    }
    // The series is the 20-term expansion of the quotient it replaces.
    const Complex z = q + Complex(0.004, -0.002);
    const Complex quotient = (std::log(x1 - q) - std::log(x1 - z)) / (z - q);
    EXPECT_TRUE(isNear(logdiffseries(z, x1, q), quotient, 1e-12, "logdiffseries"));
}

}  // namespace
}  // namespace zyfon
