#include "engine/numerics/chebyshev.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/numerics/polynomial.h"
#include "tests/numerics/near.h"
#include "tests/numerics/quadrature.h"

namespace zyfon {
namespace {

using test::isNear;

constexpr double kTol = 1e-6;  // end-point tolerance handed to the kernels

int prepare(int n, int m = 60) {
    chebprepare(n, m);
    return m;
}

double chebyshevT(int degree, double x) {
    return std::cos(degree * std::acos(x));
}

TEST(Chebyshev, PowerCoefficientsReproduceCosineDefinition) {
    for (int n = 1; n <= 20; ++n) {
        std::vector<double> c(n);
        tpolycoef(c.data(), n);
        // The power form cancels: its rounding grows with the sum of the coefficients' sizes.
        double size = 0.0;
        for (double v : c) size += std::abs(v);
        for (double x : {-1.0, -0.83, -0.2, 0.0, 0.37, 0.91, 1.0}) {
            EXPECT_TRUE(isNear(polyval(n, c.data(), x), chebyshevT(n - 1, x), 1e-15 * size,
                               "T" + std::to_string(n - 1) + "(" + std::to_string(x) + ")"));
        }
        EXPECT_EQ(c[n - 1], n == 1 ? 1.0 : std::ldexp(1.0, n - 2)) << "leading coefficient";
    }
    std::vector<double> c(3);
    tpolycoef(c.data(), 3);
    EXPECT_EQ(c, (std::vector<double>{-1.0, 0.0, 2.0}));
}

TEST(Chebyshev, FirstColumnsHoldTheLogarithmExpansions) {
    prepare(1);
    prepare(2);
    prepare(3);
    EXPECT_EQ(chebcoef(1, 1), 1.0);
    EXPECT_EQ(chebnearcoef(1, 1), 0.0);
    EXPECT_EQ(chebcoef(2, 1), 0.0);
    EXPECT_EQ(chebcoef(2, 2), 1.0);
    EXPECT_EQ(chebnearcoef(2, 1), 2.0);
    for (int k = 1; k <= 1050; ++k) {
        const double first = (k % 2 == 1) ? -2.0 / k : 0.0;
        const double second = (k % 2 == 0) ? -2.0 / (k + 1) : 0.0;
        ASSERT_TRUE(isNear(chebfarcoef(1, k), first, 1e-16, "tfar(k, 1), k " + std::to_string(k)));
        ASSERT_TRUE(isNear(chebfarcoef(2, k), second, 1e-16, "tfar(k, 2), k " + std::to_string(k)));
    }
    EXPECT_EQ(chebcoef(3, 1), -1.0);
    EXPECT_EQ(chebcoef(3, 3), 2.0);
    const Complex Z(0.3, -1.7);
    EXPECT_TRUE(isNear(chebvalz(3, Z), 2.0 * Z * Z - 1.0, 1e-15, "chebvalz(3)"));
}

// F_n(Z) = integral from -1 to 1 of T(n-1)(t) / (t - Z) dt, by quadrature, off the element.
Complex cauchyIntegral(int n, Complex Z) {
    return test::integrate([&](double t) { return Complex(chebyshevT(n - 1, t)) / (t - Z); }, -1.0,
                           1.0, 400);
}

TEST(Chebyshev, KernelAndItsDerivativeMatchQuadratureNearTheElement) {
    const double R = 2.0;
    for (int n : {1, 2, 3, 5, 8}) {
        prepare(n);
        for (const Complex Z : {Complex(0.2, 0.5), Complex(-0.7, -0.1), Complex(1.3, 0.05),
                                Complex(-1.1, -0.6), Complex(0.0, 1.9)}) {
            const std::string what = "n " + std::to_string(n) + " at (" + std::to_string(Z.real()) +
                                     ", " + std::to_string(Z.imag()) + ")";
            EXPECT_TRUE(
                isNear(chebomega(n, Z, kTol, R, 60), cauchyIntegral(n, Z), 1e-9, "F " + what));
            const double h = 1e-5;
            const Complex slope =
                (chebomega(n, Z + h, kTol, R, 60) - chebomega(n, Z - h, kTol, R, 60)) / (2.0 * h);
            EXPECT_TRUE(isNear(chebomegaderiv(n, Z, kTol, R, 60), slope, 1e-6, "dF " + what));
        }
    }
}

TEST(Chebyshev, FarSeriesMeetsTheNearFormAcrossTheRadius) {
    // At |Z| = 3 the m-term series has converged to about (1/3)^m; what remains is rounding: the
    // recurrence of the series sum (about 1e-13), and the near form P L + Q, which cancels there
    // and loses digits in proportion to |T(n-1)(Z)|.
    const double R = 3.0;
    const int m = 40;
    for (int n : {1, 2, 4, 7}) {
        prepare(n);
        for (double angle : {0.1, 1.3, 2.9, 4.4}) {
            const Complex direction = std::polar(1.0, angle);
            const Complex inside = direction * (R * (1.0 - 1e-13));
            const Complex outside = direction * (R * (1.0 + 1e-13));
            const double tol = std::max(1e-12, 1e-14 * std::abs(chebvalz(n, inside)));
            const std::string what = "n " + std::to_string(n) + " angle " + std::to_string(angle);
            EXPECT_TRUE(isNear(chebomega(n, outside, kTol, R, m), chebomega(n, inside, kTol, R, m),
                               tol, "F " + what));
            EXPECT_TRUE(isNear(chebomegaderiv(n, outside, kTol, R, m),
                               chebomegaderiv(n, inside, kTol, R, m), tol, "dF " + what));
            EXPECT_TRUE(isNear(chebomega(n, outside, kTol, R, m), cauchyIntegral(n, outside), 1e-12,
                               "far F against quadrature, " + what));
        }
    }
}

TEST(Chebyshev, EndPointsTakeTheLogarithmJustAboveThem) {
    // P and Q at the end point itself, the logarithm and the reciprocals at Z + 4 i tol; the
    // companion polynomial Q_3 by quadrature of its smooth integrand.
    prepare(3);
    for (const double end : {1.0, -1.0}) {
        const Complex Ze(end, 4.0 * kTol);
        const double P = chebyshevT(2, end);
        const double Q = test::integrate(
            [&](double t) { return (chebyshevT(2, t) - P) / (t - end); }, -1.0, 1.0);
        const double dP = 4.0 * end;
        const double dQ = test::integrate(
            [&](double t) {
                return (chebyshevT(2, t) - P - dP * (t - end)) / ((t - end) * (t - end));
            },
            -1.0, 1.0);
        const Complex L = std::log((Ze - 1.0) / (Ze + 1.0));
        const std::string what = "end " + std::to_string(end);
        EXPECT_TRUE(isNear(chebomega(3, Complex(end), kTol, 5.0, 20), P * L + Q, 1e-12,
                           "F at the " + what));
        EXPECT_TRUE(isNear(chebomegaderiv(3, Complex(end), kTol, 5.0, 20),
                           dP * L + dQ + P * (1.0 / (Ze - 1.0) - 1.0 / (Ze + 1.0)), 1e-10,
                           "dF at the " + what));
    }
    // Points on the element's line away from its ends are taken as they are: the value from above
    // the branch cut of the logarithm.
    prepare(1);
    const Complex onLine(0.25, 0.0);
    const Complex L = std::log((onLine - 1.0) / (onLine + 1.0));
    EXPECT_TRUE(isNear(chebomega(1, onLine, kTol, 5.0, 20), L, 1e-15, "n 1 on the element"));
}

TEST(Chebyshev, AccessorsAnswerZeroOutsideTheirBounds) {
    prepare(1);
    int m = 1049;
    chebprepare(4, m);
    EXPECT_EQ(m, 1049) << "below 1050 the term count stays";
    EXPECT_EQ(chebcoef(101, 1), 0.0);
    EXPECT_EQ(chebcoef(1, 101), 0.0);
    EXPECT_EQ(chebcoef(1, 0), 0.0);
    EXPECT_EQ(chebfarcoef(1, 1051), 0.0);
    EXPECT_EQ(chebfarcoef(0, 1), 0.0);
    EXPECT_EQ(chebnearcoef(99, 100), 0.0);
    EXPECT_EQ(chebcoef(77, 1), 0.0) << "an unprepared column reads as zero";
    EXPECT_EQ(chebomega(77, Complex(0.5, 0.5), kTol, 2.0, 10), Complex(0.0));
    EXPECT_EQ(chebomega(1, Complex(5.0, 0.0), kTol, 2.0, 0), Complex(0.0)) << "no far terms";
}

}  // namespace
}  // namespace zyfon
