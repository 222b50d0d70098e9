/*
 * Checks the series routines against Gauss-Legendre quadrature of the integrals they stand for,
 * against known Taylor coefficients, or by summing the series and comparing with the closed form.
 * Callers supply the output and work arrays, and the sizes chosen here show how much room each
 * call is given. Many comparisons shift an index, because the formulas count k from 1 and the
 * arrays from 0. Where a routine scales its variable by R, the test divides by the same R before
 * it sums or integrates.
 */
#include "engine/numerics/series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/numerics/chebyshev.h"
#include "engine/numerics/polynomial.h"
#include "tests/numerics/near.h"
#include "tests/numerics/quadrature.h"

namespace zyfon {
namespace {

using test::isNear;

// Integral of g along the straight path from p to q.
template <typename G>
Complex pathIntegral(G g, Complex p, Complex q) {
    // Substitutes w = p + t (q - p) with t from 0 to 1; the factor q - p is dw/dt and also carries
    // the direction, so swapping p and q changes the sign.
    return test::integrate([&](double t) { return g(p + t * (q - p)) * (q - p); }, 0.0, 1.0, 50);
}

TEST(Series, SegmentIntegralOfASeries) {
    // The specified case: the constant 1 over [-1, 1].
    {
        const int n = 5;
        const Complex A[] = {1.0};
        std::vector<Complex> out(n), work(n);
        // The results start at the third entry, where entry k + 1 holds the integral of w^(k-1): 2
        // for k = 1, 0 for k = 2 and 2/3 for k = 3. The two entries before them are zero.
        seriessegint(n, 1, A, 1.0, 0.0, 1.0, -1.0, out.data(), 1.0, work.data());
        EXPECT_EQ(out[0], Complex(0.0));
        EXPECT_EQ(out[1], Complex(0.0));
        EXPECT_TRUE(isNear(out[2], Complex(2.0), 1e-15, "out(3)"));
        EXPECT_TRUE(isNear(out[3], Complex(0.0), 1e-15, "out(4)"));
        EXPECT_TRUE(isNear(out[4], Complex(2.0 / 3.0), 1e-15, "out(5)"));
    }
    // A general series on a shifted, scaled, complex segment against quadrature.
    const std::vector<Complex> A = {{1.0, 0.5}, {-0.25, 0.0}, {0.0, 2.0}, {0.7, -0.3}};
    const int m = static_cast<int>(A.size());
    const int n = 8;
    const Complex c(0.0, -0.5), r(2.0, 1.0), s(3.0, 2.5), e(0.5, -1.0);
    const double R = 4.0;
    // The integrand reaches degree (n - 3) + (m - 1) = 8, so its integral reaches power 9, which
    // is n + m - 3, the size given to work.
    std::vector<Complex> out(n), work(n + m - 3);
    seriessegint(n, m, A.data(), c, r, s, e, out.data(), R, work.data());
    for (int k = 1; k <= n - 2; ++k) {
        const auto integrand = [&](Complex w) {
            return std::pow(w, k - 1) * cpolyval(m, A.data(), w);
        };
        // The integral runs from e to s in the scaled variable w = (z - r) / R, and no factor R
        // comes back in. Here the path goes from -0.375 - 0.5i to 0.25 + 0.375i.
        const Complex expected = c * pathIntegral(integrand, (e - r) / R, (s - r) / R);
        EXPECT_TRUE(isNear(out[k + 1], expected, 1e-13, "k " + std::to_string(k)));
    }
}

TEST(Series, MomentsOverTheUnitSegmentAgreeWithQuadrature) {
    const std::vector<Complex> one = {1.0};
    std::vector<Complex> B(7);
    coefintegrals(1, 7, one.data(), B.data());
    for (int k = 1; k <= 7; ++k) {
        // The moments carry a minus sign: entry k - 1 is minus the integral of t^(k-1) over [-1,
        // 1]. That is -2/3 for k = 3 and zero for every even k.
        EXPECT_EQ(B[k - 1], Complex((k % 2 == 1) ? -2.0 / k : 0.0)) << "k " << k;
    }

    const std::vector<Complex> A = {{0.5, -1.0}, {2.0, 0.0}, {-1.0, 0.25}, {0.0, 3.0}, {1.5, 0.0}};
    // These are the real parts of A, for the two routines that take real coefficients.
    const std::vector<double> a = {0.5, 2.0, -1.0, 0.0, 1.5};
    const int n = static_cast<int>(A.size());
    const int m = 9;
    std::vector<Complex> fromCoef(m), fromTable(m);
    // The products t^(k-1) t^(j-1) reach power (m - 1) + (n - 1) = 12, and powers 0 to 12 make n +
    // m - 1 = 13 entries. One array of doubles serves the complex and the real call in turn.
    std::vector<double> real(m), work(n + m - 1), viaChebyshev(m);
    coefintegrals(n, m, A.data(), fromCoef.data());
    cmomentstab(n, m, A.data(), fromTable.data(), work.data());
    momentstab(n, m, a.data(), real.data(), work.data());
    chebmoments(n, m, a.data(), viaChebyshev.data());
    for (int k = 1; k <= m; ++k) {
        // A 20-point rule is exact up to degree 39 and this integrand has degree 12 at most, so
        // only rounding separates the two sides.
        const Complex expected = -test::integrate(
            [&](double t) { return std::pow(t, k - 1) * cpolyval(n, A.data(), t); }, -1.0, 1.0);
        const double expectedReal = -test::integrate(
            [&](double t) { return std::pow(t, k - 1) * polyval(n, a.data(), t); }, -1.0, 1.0);
        const std::string what = "k " + std::to_string(k);
        EXPECT_TRUE(isNear(fromCoef[k - 1], expected, 1e-14, "coefintegrals " + what));
        EXPECT_TRUE(isNear(fromTable[k - 1], expected, 1e-14, "cmomentstab " + what));
        EXPECT_TRUE(isNear(real[k - 1], expectedReal, 1e-14, "momentstab " + what));
        EXPECT_TRUE(isNear(viaChebyshev[k - 1], expectedReal, 1e-14, "chebmoments " + what));
    }
}

TEST(Series, CompanionPolynomialsAgreeWithTheirIntegralDefinition) {
    const std::vector<double> a = {1.0, -2.0, 0.5, 3.0, -1.25, 0.75};
    const int n = static_cast<int>(a.size());
    // Dividing p(t) - p(Z) by t - Z lowers the degree by one, so q needs n - 1 entries.
    // nearpolytab fills n, the last being zero. For p = t^2 the quotient is t + Z and its integral
    // over [-1, 1] is 2Z.
    std::vector<double> b(n), work(n), q(n - 1);
    nearpolytab(n, a.data(), b.data(), work.data());
    chebnearpoly(n, a.data(), q.data());
    EXPECT_EQ(b[n - 1], 0.0);
    for (int i = 0; i < n - 1; ++i) EXPECT_TRUE(isNear(b[i], q[i], 1e-15, "same as chebnearpoly"));
    // Every Z has an imaginary part, so t - Z cannot vanish on the real path.
    for (const Complex Z : {Complex(0.3, 0.4), Complex(-1.5, 0.2), Complex(0.0, -2.0)}) {
        const Complex expected = test::integrate(
            [&](double t) {
                return (polyval(n, a.data(), t) - polyvalz(n, a.data(), Z)) / (t - Z);
            },
            -1.0, 1.0);
        EXPECT_TRUE(isNear(polyvalz(n, b.data(), Z), expected, 1e-13, "nearpolytab"));
    }

    // The companion polynomial of a complex polynomial over an arbitrary segment, about z0; the
    // constant term is not produced, so the comparison is between two points Z and z0.
    const std::vector<Complex> A = {{1.0, 0.0}, {0.5, -0.5}, {0.0, 1.0}, {-2.0, 0.25}, {0.3, 0.3}};
    // Here m is the degree, 4, and not the number of coefficients, so p below evaluates with m +
    // 1.
    const int m = static_cast<int>(A.size()) - 1;
    const Complex z0(0.5, 0.5), z1(2.0, 1.0), z2(-1.0, 0.0);
    std::vector<Complex> out(m + 1), cwork(m);
    cnearpolyseg(m, A.data(), z0, z1, z2, out.data(), cwork.data());
    const auto p = [&](Complex t) { return cpolyval(m + 1, A.data(), t - z0); };
    // z0 is the midpoint of the segment, where the quotient in I(z0) would be 0/0. That point, t =
    // 0.5, falls on the border between two of the 50 panels, and Gauss points lie strictly inside
    // a panel, so it is never evaluated.
    const auto I = [&](Complex Z) {
        return pathIntegral([&](Complex t) { return (p(t) - p(Z)) / (t - Z); }, z2, z1);
    };
    for (const Complex Z : {Complex(0.7, 0.1), Complex(0.0, 1.2)}) {
        Complex series = 0.0;
        // The coefficients come with the opposite sign, hence the subtraction. out[0] is left out,
        // and the sum vanishes at Z = z0 just as I(Z) - I(z0) does.
        for (int k = 1; k <= m; ++k) series -= out[k] * std::pow(Z - z0, k);
        EXPECT_TRUE(isNear(series, I(Z) - I(z0), 1e-12, "cnearpolyseg"));
    }
}

TEST(Series, LocalExpansionOfALogarithmicSegmentFunction) {
    const Complex z1(-1.0, 0.0), z2(1.0, 0.0), s(0.3, 2.0);
    const int n = 12;
    // The specified case: the Taylor coefficients of log((z - z2)/(z - z1)) about s.
    {
        const Complex A[] = {1.0, 0.0, 0.0};
        const Complex B[] = {0.0, 0.0, 0.0};
        std::vector<Complex> out(n), work(n);
        seriessegtaylor(n, 3, A, B, 1.0, s, z1, z2, out.data(), 1.0, work.data());
        // With P = 1 and Q = 0 the logarithm itself enters only this entry. The higher ones are
        // powers of z1 - s and z2 - s, so they can be held to 1e-14.
        EXPECT_TRUE(isNear(out[0], std::log((s - z2) / (s - z1)), 1e-7, "out(1) = L"));
        for (int k = 1; k < n; ++k) {
            const Complex expected =
                (std::pow(z1 - s, -k) - std::pow(z2 - s, -k)) / static_cast<double>(k);
            EXPECT_TRUE(isNear(out[k], expected, 1e-14, "k " + std::to_string(k)));
        }
    }
    // With P, Q and the scaling of the area-sink caller, summed at points near s against G.
    const Complex A[] = {{0.5, 0.0}, {-0.2, 0.1}, {0.05, 0.0}};
    const Complex B[] = {{1.0, 0.0}, {0.0, 0.3}, {-0.1, 0.0}};
    const Complex c(0.0, -1.0 / (2.0 * std::numbers::pi));
    const double R = 0.8;
    // The nearer end, z2, is about 2.12 from s, and the points tried lie at most 0.5 from s. The
    // terms shrink by a factor of about 0.24, so the remainder after 32 of them is far below the
    // tolerance.
    std::vector<Complex> out(n + 20), work(n + 20);
    seriessegtaylor(n + 20, 3, A, B, c, s, z1, z2, out.data(), R, work.data());
    for (const Complex z : {s + Complex(0.2, 0.1), s + Complex(-0.3, -0.4)}) {
        const Complex u = z - s;
        // Both points lie above the real axis, where the difference of the two logarithms equals
        // the logarithm of the quotient, with no jump of 2 pi.
        const Complex G =
            c * (cpolyval(3, A, u) * (std::log(z - z2) - std::log(z - z1)) + cpolyval(3, B, u));
        // L enters in single precision: about 1e-7 relative.
        EXPECT_TRUE(isNear(cpolyval(n + 20, out.data(), u / R), G, 1e-7, "series at z"));
    }
}

TEST(Series, PowerAndLogarithmRecurrences) {
    std::vector<double> b(6);
    const double onePlusT[] = {1.0, 1.0};
    // The arguments are the exponent, the output length and the input length. The output may be
    // longer than the input: (1 + t)^2 ends after three terms and the rest must be zero, while 1 /
    // (1 + t) goes on with alternating signs.
    seriespower(2.0, 6, 2, onePlusT, b.data());
    EXPECT_EQ(b, (std::vector<double>{1.0, 2.0, 1.0, 0.0, 0.0, 0.0}));
    seriespower(-1.0, 6, 2, onePlusT, b.data());
    EXPECT_EQ(b, (std::vector<double>{1.0, -1.0, 1.0, -1.0, 1.0, -1.0}));

    // A general series to the power 1/2, summed at a small t against the closed form.
    const std::vector<double> a = {1.0, 0.3, -0.2, 0.1};
    // The cubic has its nearest root near t = -1.34, which bounds the convergence of the square
    // root's series. At |t| = 0.4 the terms shrink by about 0.3 each, so 40 are ample.
    const int n = 40;
    std::vector<double> root(n);
    seriespower(0.5, n, static_cast<int>(a.size()), a.data(), root.data());
    for (double t : {0.1, -0.25, 0.4}) {
        EXPECT_TRUE(isNear(polyval(n, root.data(), t), std::sqrt(polyval(4, a.data(), t)), 1e-13,
                           "sqrt series at " + std::to_string(t)));
    }

    std::vector<double> c(8);
    const std::vector<double> linear = {1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    serieslog(8, linear.data(), c.data());
    for (int k = 1; k < 8; ++k) {
        // log(1 + t) = t - t^2/2 + t^3/3 - ..., so odd k is positive: c[2] = -1/2 and c[3] = 1/3.
        EXPECT_TRUE(isNear(c[k], (k % 2 == 1 ? 1.0 : -1.0) / k, 1e-15, "log(1 + t)"));
    }
    EXPECT_EQ(c[0], 0.0);
    // log(exp(t)) = t.
    std::vector<double> exponential(12);
    double factorial = 1.0;
    for (int k = 0; k < 12; ++k) {
        if (k > 0) factorial *= k;
        exponential[k] = 1.0 / factorial;
    }
    std::vector<double> logExp(12);
    serieslog(12, exponential.data(), logExp.data());
    // All entries but one should cancel to zero, so the difference is bounded absolutely.
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(logExp[k], k == 1 ? 1.0 : 0.0, 1e-15) << "k " << k;
}

TEST(Series, ShiftedExpansionReproducesThePolynomial) {
    const std::vector<Complex> a = {{1.0, 2.0}, {-0.5, 0.0}, {0.25, -1.0}, {2.0, 0.5}};
    const std::vector<double> ar = {1.0, -0.5, 0.25, 2.0};
    const int n = static_cast<int>(a.size());
    const Complex z0(0.5, -0.5), z1(1.5, 0.25);
    // seriesshift gets one entry more than the polynomial has coefficients and leaves it zero;
    // seriesshiftr gets exactly n.
    std::vector<Complex> b(n + 1), br(n);
    // The new centre z1 comes before the old centre z0, and the output before the input.
    seriesshift(n, z1, z0, b.data(), a.data());
    seriesshiftr(n, z1, z0, br.data(), ar.data());
    EXPECT_EQ(b[n], Complex(0.0));
    // The last point is z1 itself, where the shifted sum reduces to b[0].
    for (const Complex z : {Complex(0.0, 0.0), Complex(2.0, -1.0), Complex(1.5, 0.25)}) {
        EXPECT_TRUE(
            isNear(cpolyval(n, b.data(), z - z1), cpolyval(n, a.data(), z - z0), 1e-13, "complex"));
        EXPECT_TRUE(
            isNear(cpolyval(n, br.data(), z - z1), polyvalz(n, ar.data(), z - z0), 1e-13, "real"));
    }
}

TEST(Series, BinomialCoefficients) {
    std::vector<double> c(4);
    // The entries are C(3, k) 2^k: 1, 3 * 2, 3 * 4, 8. With 2 as the second argument the odd
    // entries change sign, as in (1 - x)^3. Here 3 is the highest index, so four entries are
    // needed.
    binomialint(3, 1, c.data(), 2.0);
    EXPECT_EQ(c, (std::vector<double>{1.0, 6.0, 12.0, 8.0}));
    binomialint(3, 2, c.data(), 2.0);
    EXPECT_EQ(c, (std::vector<double>{1.0, -6.0, 12.0, -8.0}));

    std::vector<double> half(5);
    binomialreal(0.5, 1, 4, half.data());
    // Each follows from the one before by the factor (1/2 - k + 1) / k: 0.5 * (-0.5) / 2 = -0.125,
    // then -0.125 * (-1.5) / 3 = 0.0625.
    const std::vector<double> expected = {1.0, 0.5, -0.125, 0.0625, -0.0390625};
    for (int k = 0; k <= 4; ++k) EXPECT_TRUE(isNear(half[k], expected[k], 1e-15, "C(1/2, k)"));
    binomialreal(0.5, 2, 4, half.data());
    for (int k = 0; k <= 4; ++k) {
        EXPECT_TRUE(isNear(half[k], (k % 2 == 0 ? 1.0 : -1.0) * expected[k], 1e-15, "signed"));
    }
}

}  // namespace
}  // namespace zyfon
