// The manual Bessel-well element against independent truths: the dilogarithm and the end
// integrals against numerical quadrature, the line strength against the cut-off Bessel-well
// function it carries, the side potential against the Cauchy integral of that strength, the
// discharge against numerical derivatives, the well term against the leaky-well K0 solution, the
// potential's continuity across the sides and the leakage against the discharge's divergence.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_influence.h"
#include "engine/elements/besselwell/besselwell_kernels.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/besselwell/besselwell_setup.h"
#include "engine/numerics/polynomial.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

constexpr double kBwPi = std::numbers::pi;
const Complex kBwI(0.0, 1.0);
// The element's dilogarithm series sums n = max(3, trunc(|z|^3 N)) terms; with N = 300 the
// truncation |z|^(n+1)/((n+1)^2 (1 - |z|)) peaks at about 2.5e-4 near |z| = 0.23, where only
// three terms are taken, and just outside the unit circle near 1 (the inversion's series of 1/z
// converges like 1/n there) it is of the order 1/N. Values built on it (the end integrals, and
// the side terms weighted by about 0.1) are compared within this much (of 1 or the value).
constexpr double kBwSeriesTol = 3e-4;

// Gauss-Legendre nodes and weights of order 8 on [-1, 1].
constexpr std::array<double, 4> kBwGaussX{0.1834346424956498, 0.5255324099163290,
                                          0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> kBwGaussW{0.3626837833783620, 0.3137066458778873,
                                          0.2223810344533745, 0.1012285362903763};

// The integral of f over [a, b] by 8-point Gauss-Legendre on n equal panels.
Complex bwQuadrature(const std::function<Complex(double)>& f, double a, double b, int n) {
    Complex sum{};
    const double h = (b - a) / n;
    for (int p = 0; p < n; ++p) {
        const double mid = a + (p + 0.5) * h;
        for (std::size_t k = 0; k < kBwGaussX.size(); ++k) {
            const double d = 0.5 * h * kBwGaussX[k];
            sum += 0.5 * h * kBwGaussW[k] * (f(mid - d) + f(mid + d));
        }
    }
    return sum;
}

// Li2(z) = -integral from 0 to 1 of ln(1 - z u)/u du, the principal logarithm (valid off the cut
// z > 1).
Complex bwDilogByQuadrature(Complex z) {
    return -bwQuadrature([&](double u) { return std::log(1.0 - z * u) / u; }, 0.0, 1.0, 200);
}

// The boundary of most elements here: its first side runs along the x axis, the well (5, 20)
// lies inside.
const std::vector<Complex> kTriangle{{-30.0, 0.0}, {30.0, 0.0}, {0.0, 60.0}};

class BesselElement : public ::testing::Test {
  protected:
    void SetUp() override { freshRecord(QvBw); }
    void TearDown() override { freshRecord(QvBw); }

    // One element with the corners (counter-clockwise), its well at zw, in layer 1 at the top,
    // with the coefficients set up. The dilogarithm series take the most terms TERM allows (300),
    // so that their truncation stays below 1e-7 and the closed forms themselves are what is
    // compared.
    static void makeElement(const std::vector<Complex>& corners, Complex zw, double omega, float q,
                            float r) {
        QvBwRecord& w = QvBw;
        w.nterm = kBesselRecipSquares;
        w.nbw = 1;
        w.nside[0] = static_cast<std::int32_t>(corners.size());
        for (std::size_t k = 0; k < corners.size(); ++k) w.node[0][k] = corners[k];
        w.omega[0] = omega;
        w.zbw[0] = zw;
        w.qbw[0] = q;
        w.rbw[0] = r;
        w.bwinlayer[0][0] = kTrue;
        w.bwattach[0][0] = 1;
        bwsolve();
    }
    // lambda of side k at the local abscissa t of its active part.
    static Complex strength(int k, double t) {
        const auto s = static_cast<std::size_t>(k - 1);
        return bwsidevalue(zglobal(Complex(t, 0.0), QvBw.za[0][s], QvBw.zb[0][s]), k, 1);
    }
    // The Cauchy integral of lambda over the active part, with the two end sinks
    // lambda(-1) ln(z - za) - lambda(1) ln(z - zb) that make it bounded at the ends, all over
    // 2 pi i.
    static Complex cauchy(Complex z, int k) {
        const auto s = static_cast<std::size_t>(k - 1);
        const Complex za = QvBw.za[0][s];
        const Complex zb = QvBw.zb[0][s];
        const Complex Z = zlocal(z, za, zb);
        const Complex integral =
            bwQuadrature([&](double t) { return strength(k, t) / (t - Z); }, -1.0, 1.0, 400);
        return (integral + strength(k, -1.0) * std::log(z - za) -
                strength(k, 1.0) * std::log(z - zb)) /
               (2.0 * kBwPi * kBwI);
    }
};

// With the start value TERM 100 the series of z takes trunc(100 |z|^3) terms (at least 3), so
// Li2(1/2) is off by about 0.5^13/13^2; with TERM 300 the truncation stays below 1e-7 wherever
// the formulas send the series (|z| <= 1, |1 - z| < 1/2 or 1/z).
TEST_F(BesselElement, DilogarithmAgreesWithItsIntegralAndItsSpecialValues) {
    bwsolve();  // the 1/k^2 table
    constexpr double pi2 = kBwPi * kBwPi;
    const double half = pi2 / 12.0 - 0.5 * std::log(2.0) * std::log(2.0);
    EXPECT_TRUE(near("Li2(1/2), 12 terms", bwdilog(0.5), half, 2.0 * std::pow(0.5, 13) / 169.0));
    QvBw.nterm = kBesselRecipSquares;
    EXPECT_TRUE(near("Li2(1)", bwdilog(1.0), pi2 / 6.0, 1e-12));
    EXPECT_EQ(bwdilog(0.0), Complex(0.0, 0.0));
    // On the unit circle the series of 300 terms is off by about 1/300.
    EXPECT_TRUE(near("Li2(-1)", bwdilog(-1.0), -pi2 / 12.0, 1e-5));
    EXPECT_TRUE(near("Li2(1/2)", bwdilog(0.5), half, 1e-12));
    // Inside, near 1 (reflection) and outside the unit circle, both half planes.
    for (const Complex z :
         {Complex(0.3, 0.4), Complex(-0.6, -0.2), Complex(0.8, 0.3), Complex(0.9, -0.2),
          Complex(1.5, 0.7), Complex(-2.0, -1.0), Complex(3.0, -0.5), Complex(0.2, 2.5)}) {
        EXPECT_TRUE(near("Li2" + at(z), bwdilog(z), bwDilogByQuadrature(z), kBwSeriesTol));
    }
}

TEST_F(BesselElement, LogMomentKernelsAgreeWithTheirClosedFormsAndQuadrature) {
    BesselMoments m;
    bwlogmoments(m, kBwI, -1.0, 1.0);
    EXPECT_TRUE(near("I(1)", m[0], Complex(std::log(2.0) + kBwPi / 2.0 - 2.0, -kBwPi), 1e-6));
    EXPECT_TRUE(near("I(2)", m[1], Complex(0.0, kBwPi / 2.0 - 1.0), 1e-6));
    for (int n = 1; n <= kBesselMoments; ++n) {
        const Complex v = m[static_cast<std::size_t>(n - 1)];
        if (n % 2 == 1) {
            EXPECT_NEAR(v.imag(), -kBwPi / n, 1e-6) << n;
        } else {
            EXPECT_NEAR(v.real(), 0.0, 1e-6) << n;
        }
    }
    const Complex z(0.3, -0.4);
    bwlogmoments(m, z, -1.0, 1.0);
    for (int n = 1; n <= kBesselMoments; ++n) {
        const Complex exact = bwQuadrature(
            [&](double t) { return std::pow(t, n - 1) * std::log(t - z); }, -1.0, 1.0, 200);
        EXPECT_TRUE(
            near("I(" + std::to_string(n) + ")", m[static_cast<std::size_t>(n - 1)], exact, 1e-6));
    }
    BesselStrength x{};
    BesselRegular h;
    x[0] = 1.0;
    bwlogdivdiff(h, x, m);
    for (const Complex v : h) EXPECT_EQ(v, Complex(0.0, 0.0));
    x = {};
    x[1] = 1.0;
    bwlogdivdiff(h, x, m);
    EXPECT_EQ(h[0], m[0]);
    for (std::size_t j = 1; j < h.size(); ++j) EXPECT_EQ(h[j], Complex(0.0, 0.0));
    BesselStrength weighted;
    x = {};
    x[0] = 1.0;
    bwlogweighted(weighted, x, m);
    for (std::size_t j = 0; j < weighted.size(); ++j) EXPECT_EQ(weighted[j], m[j]);
    // The Taylor shift reproduces the polynomial about the new point.
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = Complex(0.1 * k - 0.4, 0.05 * k);
    BesselStrength y;
    bwpolyshift(y, -1.0, x);
    for (const double v : {-0.7, 0.2, 0.9}) {
        EXPECT_TRUE(near("shift", cpolyval(14, y.data(), Complex(v + 1.0, 0.0)),
                         cpolyval(14, x.data(), Complex(v, 0.0)), 1e-10));
    }
}

// Far from the segment (|w| above 1, as a well many side lengths from a short side has it) the
// closed form's terms grow like |w|^n while the moments stay bounded: the moments still agree with
// quadrature to rounding, every entry with the sign of the integral; for a real w beyond the
// segment the logarithm's limit from below (t - w + 0i), as the closed form nearer takes it.
TEST_F(BesselElement, LogMomentsHoldFarFromTheSegment) {
    BesselMoments m;
    for (const Complex w :
         {Complex(1.5, 1.0), Complex(0.5, 3.0), Complex(2.0, 6.0), Complex(-3.0, 14.5),
          Complex(4.0, 0.0), Complex(-2.5, -0.3), Complex(0.2, -1.1)}) {
        bwlogmoments(m, w, -1.0, 1.0);
        for (int n = 1; n <= kBesselMoments; ++n) {
            const Complex exact = bwQuadrature(
                [&](double t) {
                    return std::pow(t, n - 1) * std::log(Complex(t - w.real(), 0.0 - w.imag()));
                },
                -1.0, 1.0, 200);
            EXPECT_TRUE(near("I(" + std::to_string(n) + ")" + at(w),
                             m[static_cast<std::size_t>(n - 1)], exact, 1e-12));
        }
    }
}

TEST_F(BesselElement, CutOffCoefficientsAndStrengthOfTheStartValues) {
    makeElement(kTriangle, {5, 20}, 1.0, 1.0f, 0.1f);
    EXPECT_NEAR(QvBw.cm, -8.3854e-6, 1e-10);
    EXPECT_NEAR(QvBw.cn, 4.5677e-5, 1e-9);
    EXPECT_NEAR(QvBw.c0, -0.0292124, 1e-7);
    EXPECT_NEAR(bwk0b(1.0), 0.391812, 1e-6);
    EXPECT_NEAR(bwk0b(2.0), 0.0847188, 1e-7);
    EXPECT_NEAR(bwk0b(4.0), 0.0, 1e-12);
    // S = -Q/(2 pi x W'(x)) with x = 0.1.
    EXPECT_NEAR(QvBw.sbw[0], -0.1615, 1e-4);
}

// Along the part of a side within the cut-off circle the strength has the real part -W and starts
// with the imaginary part 0; the part ends where the circle crosses the side.
TEST_F(BesselElement, StrengthCarriesTheBesselWellFunctionAlongTheActivePart) {
    const double omega = 0.1;  // cut-off radius 40
    const Complex zw(5.0, 20.0);
    makeElement(kTriangle, zw, omega, 100.0f, 0.3f);
    const double h = std::sqrt(40.0 * 40.0 - 20.0 * 20.0);
    ASSERT_TRUE(isTrue(QvBw.active[0][0]));
    EXPECT_NEAR(QvBw.za[0][0].real(), 5.0 - h, 1e-9);
    EXPECT_NEAR(QvBw.zb[0][0].real(), 30.0, 1e-12);
    EXPECT_NEAR(QvBw.ta[0][0], (5.0 - h) / 30.0, 1e-12);
    EXPECT_NEAR(strength(1, -1.0).imag(), 0.0, 1e-10);
    for (int k = 1; k <= 2; ++k) {
        for (double t = -1.0; t <= 1.0; t += 0.125) {
            const auto s = static_cast<std::size_t>(k - 1);
            const Complex z = zglobal(Complex(t, 0.0), QvBw.za[0][s], QvBw.zb[0][s]);
            EXPECT_TRUE(near("Re lambda" + at(z), strength(k, t).real(),
                             -bwk0b(omega * std::abs(z - zw)), 1e-9, 1e-3));
        }
    }
    // The second side continues the stream function where the first ends.
    EXPECT_NEAR(strength(2, -1.0).imag(), strength(1, 1.0).imag(), 1e-9);
}

TEST_F(BesselElement, EndIntegralsAgreeWithQuadrature) {
    makeElement(kTriangle, {5, 20}, 0.05, 100.0f, 0.3f);
    for (int which = 1; which <= 2; ++which) {
        const Complex w = which == 1 ? QvBw.wloc[0][0] : std::conj(QvBw.wloc[0][0]);
        for (const Complex Z :
             {Complex(0.3, 0.5), Complex(-0.4, -0.6), Complex(1.6, 0.2), Complex(-1.3, -0.4)}) {
            const Complex exact =
                -bwQuadrature([&](double t) { return std::log(t - w) / (t - Z); }, -1.0, 1.0, 200);
            EXPECT_TRUE(
                near("end integral" + at(Z), bwendint(which, Z, 1, 1), exact, kBwSeriesTol));
            const Complex derivative = -bwQuadrature(
                [&](double t) { return std::log(t - w) / ((t - Z) * (t - Z)); }, -1.0, 1.0, 200);
            EXPECT_TRUE(
                near("its derivative" + at(Z), bwendintd(which, Z, 1, 1), derivative, 1e-7));
        }
    }
}

// The side term in each of its forms (closed form near the side, end expansions, far series)
// against the Cauchy integral of the strength: they may differ by one constant only.
TEST_F(BesselElement, SidePotentialIsTheCauchyIntegralOfTheStrength) {
    for (const double omega : {0.05, 0.1}) {
        freshRecord(QvBw);
        makeElement(kTriangle, {5, 20}, omega, 100.0f, 0.3f);
        for (int k = 1; k <= 2; ++k) {
            const auto s = static_cast<std::size_t>(k - 1);
            const auto global = [&](Complex Z) { return zglobal(Z, QvBw.za[0][s], QvBw.zb[0][s]); };
            const Complex z0 = global({0.2, 0.5});
            const Complex offset = bwsidepot(z0, k, 1) - cauchy(z0, k);
            for (const Complex Z :
                 {Complex(-0.5, -0.3), Complex(0.6, 0.1), Complex(-0.97, 0.04),
                  Complex(-1.05, -0.05), Complex(1.03, 0.05), Complex(0.98, -0.06),
                  Complex(2.0, 1.9), Complex(-3.0, -1.0), Complex(0.5, -4.0)}) {
                const Complex z = global(Z);
                EXPECT_TRUE(near("side" + std::to_string(k) + at(Z), bwsidepot(z, k, 1) - offset,
                                 cauchy(z, k), kBwSeriesTol, 1.0))
                    << "omega " << omega;
            }
        }
    }
}

// Away from the side ends the closed-form derivative matches the potential's difference quotient
// to what the two series (of the potential and of its derivative) leave, a few 1e-7.
TEST_F(BesselElement, SideDischargeIsTheDerivativeOfTheSidePotential) {
    makeElement(kTriangle, {5, 20}, 0.05, 100.0f, 0.3f);
    const double h = 1e-4;
    for (int k = 1; k <= 2; ++k) {
        const auto s = static_cast<std::size_t>(k - 1);
        for (const Complex Z : {Complex(-0.5, -0.3), Complex(0.6, 0.1), Complex(0.1, -0.9),
                                Complex(2.0, 1.9), Complex(-3.0, -1.0)}) {
            const Complex z = zglobal(Z, QvBw.za[0][s], QvBw.zb[0][s]);
            const Complex numeric = (bwsidepot(z + h, k, 1) - bwsidepot(z - h, k, 1)) / (2.0 * h);
            EXPECT_TRUE(near("dOmega/dz" + at(Z), bwsidedis(z, k, 1), numeric, 3e-4, 1e-2));
        }
    }
}
// The well term on its own (taken as inside, as a point on a side line is) is the leaky-well
// solution: S (W(r1) - W(r2)) = Q (K0(r1/lambda) - K0(r2/lambda)) / (2 pi x K1(x)), x = rw/lambda,
// within the polynomial's accuracy for omega r <= 2; its gradient and Laplacian are those of W.
TEST_F(BesselElement, WellTermIsTheLeakyWellSolution) {
    const double omega = 0.01;
    const Complex zw(5.0, 20.0);
    const float q = 250.0f;
    const float rw = 0.3f;
    makeElement(kTriangle, zw, omega, q, rw);
    const double x = omega * rw;
    const double scale = q / (2.0 * kBwPi * x * std::cyl_bessel_k(1.0, x));
    const auto inside = [](Complex z) {
        bwcachekey(1, z);
        bwcachemark(true, 1, z);
        return z;
    };
    const auto k0 = [](double v) { return std::cyl_bessel_k(0.0, v); };
    const double s = QvBw.sbw[0];
    const Complex dir = std::polar(1.0, 0.7);
    // r2 at omega r = 1, where the cut-off terms are below 1e-7 (they grow as (x/2)^10).
    for (const double r1 : {0.5, 3.0, 20.0, 80.0}) {
        const double r2 = 100.0;
        const double wellTerm =
            s * (bwwellk0(inside(zw + r1 * dir), 1) - bwwellk0(inside(zw + r2 * dir), 1));
        EXPECT_TRUE(near("drawdown difference r1 = " + std::to_string(r1), wellTerm,
                         -scale * (k0(omega * r1) - k0(omega * r2)), 1e-6));
    }
    const auto w = [&](Complex z) { return bwwellk0(inside(z), 1); };
    for (const Complex z : {zw + 50.0, zw + Complex(-30.0, 40.0), zw + Complex(100.0, -120.0)}) {
        const Complex numeric = -gradientDischarge(w, z, 1e-3);
        EXPECT_TRUE(near("gradient" + at(z), bwwellgrad(inside(z), 1), numeric, 1e-6, 1e-6));
        EXPECT_TRUE(near("Laplacian" + at(z), bwwellleakage(inside(z), 1), laplacian(w, z, 0.05),
                         1e-4, 1e-6));
    }
    // Beyond the cut-off circle nothing; inside the radius the value at the radius.
    EXPECT_EQ(bwwellk0(inside(zw + 401.0), 1), 0.0);
    EXPECT_EQ(bwwellk0(inside(zw + 0.1), 1), bwk0b(x));
    EXPECT_EQ(bwwellgrad(inside(zw + 0.1), 1), Complex(0.0, 0.0));
}

// A square around the well that the cut-off circle (r0 lambda = 80) cuts on every side, and one
// it does not reach.
const std::vector<Complex> kCutSquare{{-60.0, -40.0}, {60.0, -40.0}, {60.0, 70.0}, {-60.0, 70.0}};
const std::vector<Complex> kWideSquare{
    {-200.0, -200.0}, {200.0, -200.0}, {200.0, 200.0}, {-200.0, 200.0}};
constexpr double kSquareOmega = 1.0 / 20.0;

double elementPhi(Complex z) {
    return bwpotentiallayer(1, z).real();
}

// The side terms take away the jump of the Bessel-well term at the boundary: the potential is
// continuous across every side, within the truncation of the dilogarithm series (relative to the
// jump). A point on a side has its value from inside (it counts as inside), whatever point was
// evaluated before.
TEST_F(BesselElement, PotentialIsContinuousAcrossEverySide) {
    const Complex zw(5.0, 20.0);
    makeElement(kCutSquare, zw, kSquareOmega, 100.0f, 0.3f);
    ASSERT_TRUE(isTrue(QvBw.wellin[0]));
    int jumps = 0;
    for (std::size_t k = 0; k < kCutSquare.size(); ++k) {
        const Complex a = kCutSquare[k];
        const Complex b = kCutSquare[(k + 1) % kCutSquare.size()];
        ASSERT_TRUE(isTrue(QvBw.active[0][k])) << k;
        const Complex outward = (b - a) / std::abs(b - a) * Complex(0.0, -1.0);
        for (int j = 1; j < 100; ++j) {
            const Complex z = a + (j / 100.0) * (b - a);
            const double x = kSquareOmega * std::abs(z - zw);
            const double jump = x < 4.0 ? std::abs(QvBw.sbw[0] * bwk0b(x)) : 0.0;
            const double in = elementPhi(z - 1e-7 * outward);
            const double out = elementPhi(z + 1e-7 * outward);
            const double tolerance = kBwSeriesTol * std::max(jump, 1e-3);
            EXPECT_NEAR(in, out, tolerance) << "side " << k + 1 << at(z) << " jump " << jump;
            elementPhi(z + 3.0 * outward);
            EXPECT_NEAR(elementPhi(z), in, tolerance) << "on side " << k + 1 << at(z);
            jumps += jump > 1e-3 ? 1 : 0;
        }
    }
    // The circle cuts every side: parts of each carry a jump, the rest none.
    EXPECT_GT(jumps, 150);
    EXPECT_LT(jumps, 4 * 99);
}

// Away from the sides the discharge hook is minus the gradient of the potential hook, inside and
// outside the boundary, where the K1 polynomial is the derivative of the K0 one (omega r <= 2;
// beyond, the polynomials drift apart and the discharge follows the K1 form): to what the
// dilogarithm series and the switches between the side's forms leave.
TEST_F(BesselElement, DischargeIsMinusTheGradientOfThePotential) {
    const Complex zw(5.0, 20.0);
    makeElement(kCutSquare, zw, kSquareOmega, 100.0f, 0.3f);
    for (const Complex z : {Complex(20.0, 30.0), Complex(-20.0, 0.0), Complex(5.0, 50.0),
                            Complex(40.0, 10.0), Complex(-70.0, 10.0), Complex(65.0, 0.0),
                            Complex(0.0, -50.0), Complex(100.0, 100.0), Complex(-61.0, 71.0)}) {
        EXPECT_TRUE(near("discharge" + at(z), bwdischargelayer(1, z),
                         gradientDischarge(elementPhi, z, 1e-3), kBwSeriesTol, 1.0));
    }
}

// A well within 0.01 half lengths of a side (here 0.25 from a side 110 long), inside or outside:
// across the side from it, where the side's derivative near the well has the pole at the well that
// the integral's jump across the side brings, the discharge hook is still minus the gradient.
TEST_F(BesselElement, DischargeAcrossTheSideFromAWellNearIt) {
    for (const double offset : {0.25, -0.25}) {
        freshRecord(QvBw);
        const Complex zw(-60.0 + offset, 20.0);
        makeElement(kCutSquare, zw, kSquareOmega, 100.0f, 0.05f);
        // Across the side: outside for the well inside, inside for the well outside.
        const double across = offset > 0.0 ? -1.0 : 1.0;
        for (const double d : {0.01, 0.05, 0.2}) {
            for (const double y : {19.9, 20.0, 20.15}) {
                const Complex z(-60.0 + across * d, y);
                EXPECT_TRUE(near("discharge" + at(z), bwdischargelayer(1, z),
                                 gradientDischarge(elementPhi, z, 1e-3), kBwSeriesTol, 1.0))
                    << "well" << at(zw);
            }
        }
    }
}

// The leakage is the water the element's flow takes in: minus the divergence of the discharge,
// everywhere within the cut-off circle (also between omega r = 2 and r0, where it is no longer
// the Laplacian of K0's polynomial), so that over the whole circle it is the well's discharge.
TEST_F(BesselElement, LeakageIsMinusTheDivergenceOfTheDischarge) {
    const Complex zw(5.0, 20.0);
    const float q = 100.0f;
    makeElement(kWideSquare, zw, kSquareOmega, q, 0.3f);
    const auto qx = [](Complex z) { return bwdischargelayer(1, z).real(); };
    const auto qy = [](Complex z) { return -bwdischargelayer(1, z).imag(); };
    double value = 0.0;
    for (const double x : {0.5, 1.5, 2.5, 3.0, 3.5, 3.9}) {
        const Complex z = zw + std::polar(x / kSquareOmega, 0.3 * x);
        const double divergence =
            derivative(qx, z, 1.0, 1e-3) + derivative(qy, z, Complex(0.0, 1.0), 1e-3);
        EXPECT_TRUE(near("leakage at omega r = " + std::to_string(x), bwleakage(1, 1, z, value),
                         -divergence, 1e-6, 1e-3));
    }
    // Over the circle r <= 80 (Gauss in r from the well screen out): -Q.
    const double rw = 0.3;
    const double total =
        2.0 * kBwPi *
        bwQuadrature(
            [&](double r) { return Complex(r * bwleakage(1, 1, zw + Complex(r, 0.0), value)); }, rw,
            4.0 / kSquareOmega, 2000)
            .real();
    EXPECT_TRUE(near("leakage over the circle", total, -q, 1e-6));
}

// The element leaks at its own face only, inside its boundary: at the top with the strength S,
// at the bottom with -S; nothing at the other face of its layer, outside its boundary or beyond
// the cut-off circle.
TEST_F(BesselElement, ElementLeaksAtItsFaceWithinItsBoundary) {
    const Complex zw(5.0, 20.0);
    makeElement(kTriangle, zw, 0.05, 100.0f, 0.3f);
    const Complex inside = zw + Complex(10.0, 5.0);
    const Complex outside(40.0, 30.0);
    ASSERT_LT(0.05 * std::abs(outside - zw), 4.0);
    double value = 0.0;
    const double s = QvBw.sbw[0];
    bwcachekey(1, inside);
    const double unit = bwwellleakage(inside, 1);
    ASSERT_GT(unit, 0.0);
    EXPECT_EQ(bwleakage(1, 1, inside, value), s * unit);
    EXPECT_EQ(bwleakage(1, 2, inside, value), 0.0);
    EXPECT_EQ(bwleakage(1, 1, outside, value), 0.0);
    EXPECT_EQ(bwleakage(2, 2, inside, value), 0.0);
    QvBw.bwattach[0][0] = 2;
    EXPECT_EQ(bwleakage(1, 2, inside, value), -s * unit);
    EXPECT_EQ(bwleakage(1, 1, inside, value), 0.0);
}

}  // namespace
}  // namespace zyfon::test
