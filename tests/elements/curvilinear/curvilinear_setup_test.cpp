// Series of curvilinear elements against their closed forms: the node cubic expanded in Z, the
// far-field correction and expansion (P LN + q equals the Laurent series outside the element),
// and the fixed tip tables.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"

namespace zyfon::test {
namespace {

// Coefficient k multiplies z^k, lowest power first, with the power built up by repeated
// multiplication. The list {1, 2, 3} at z = 2 gives 1 + 4 + 12 = 17, and an empty list gives zero.
Complex sumPowers(const std::vector<Complex>& c, Complex z) {
    Complex sum{};
    Complex power(1.0, 0.0);
    for (const Complex& v : c) {
        sum += v * power;
        power *= z;
    }
    return sum;
}

// There is no constant term: e[j] multiplies z^-(j+1), so e[0] belongs to 1/z. z must not be zero,
// and the tests use the sum only at points with |z| > 1.
Complex laurent(const std::vector<Complex>& e, Complex z) {
    Complex sum{};
    for (std::size_t j = 0; j < e.size(); ++j) sum += e[j] * std::pow(z, -double(j + 1));
    return sum;
}

TEST(CurvilinearSeries, NodeCubicInZIsTheCubicOfLambda) {
    const std::array<double, 4> a{0.5, -0.75, 0.1, 0.25};
    for (const Complex g : {Complex(0.0, 0.25), Complex(0.1, -0.3), Complex{}}) {
        // lambda is quadratic in z, so its cubic has degree six and needs seven coefficients. With
        // g zero, lambda is z itself and the result has to reduce to the four values of a.
        const std::array<Complex, 7> c = cuseriesnear(a, g);
        for (const Complex z : {Complex(0.3, 0.2), Complex(-1.1, 0.7), Complex(2.0, -1.0)}) {
            const Complex lambda = z + g * (z * z - 1.0);
            const Complex expected =
                a[0] + a[1] * lambda + a[2] * lambda * lambda + a[3] * lambda * lambda * lambda;
            const Complex got = sumPowers({c.begin(), c.end()}, z);
            EXPECT_NEAR(std::abs(got - expected), 0.0, 1e-13) << "G " << g << " Z " << z;
        }
    }
}

// P(Z) ln((Z-1)/(Z+1)) + q(Z) = E1/Z + ... : the 30 terms leave about |Z|^-31 behind.
TEST(CurvilinearSeries, CorrectionAndExpansionAgreeOutsideTheElement) {
    const std::vector<std::vector<Complex>> polynomials{
        {0.5, -0.75, 0.0, 0.25, 0.0, 0.0, 0.0},
        {Complex(0.2, 0.1), Complex(-0.4, 0.3), 0.7, Complex(0.0, -0.2), 0.1, 0.05, -0.02},
        {1.0, 0.0, -2.0, 0.0, 1.0}};
    for (const auto& p : polynomials) {
        const std::vector<Complex> q = cuseriesfcorr(p);
        const std::vector<Complex> e = cuseriesfexp(p, kCuExpansionTerms);
        // The logarithm starts at -2/Z, so its product with P has a polynomial part one degree
        // below P. q cancels that part and therefore has one coefficient less.
        ASSERT_EQ(q.size(), p.size() - 1);
        // The principal logarithm jumps only where (Z-1)/(Z+1) is a negative real number, on the
        // segment from -1 to 1. These points lie off it, so std::log needs no branch correction.
        for (const Complex z : {Complex(2.0, 0.0), Complex(0.0, 2.0), Complex(-1.5, 1.2)}) {
            const Complex nearForm =
                sumPowers(p, z) * std::log((z - 1.0) / (z + 1.0)) + sumPowers(q, z);
            EXPECT_NEAR(std::abs(nearForm - laurent(e, z)), 0.0, 1e-9 * std::abs(nearForm) + 1e-12)
                << "Z " << z;
        }
    }
    // Straight element, F with IMU 1, at Z = 2.
    const std::vector<Complex> f{0.5, -0.75, 0.0, 0.25};
    // By hand: P(2) = 0.5 - 1.5 + 2 = 1, ln(1/3) = -1.0986123 and q(2) = -4/3 + 2 = 0.6666667,
    // which add up to -0.4319456.
    EXPECT_NEAR(laurent(cuseriesfexp(f, kCuExpansionTerms), Complex(2.0, 0.0)).real(),
                -0.4319456220, 1e-9);
}

// With s the root of CHI, s ln((s-1)/(s+1)) is -2 (1 + 1/(3 CHI) + 1/(5 CHI^2) + ...). It holds
// whole powers of CHI only and does not change when s changes sign, so either root would do. The
// series starts with a constant, so q reaches the same degree as P here.
TEST(CurvilinearSeries, TipSeriesAgreeOutsideTheTip) {
    for (const std::vector<double>& p : {std::vector<double>{1.0, -3.0, 3.0, -1.0},
                                         std::vector<double>{0.0, 0.0, 1.0, -2.0, 1.0, 0.5}}) {
        const std::vector<double> q = cutipfcorr(p);
        const std::vector<double> f = cutipfexp(p, kCuExpansionTerms);
        for (const Complex chi : {Complex(9.0, 0.0), Complex(-6.0, 5.0), Complex(3.0, -7.0)}) {
            Complex s = std::sqrt(chi);
            Complex pv{};
            Complex qv{};
            for (std::size_t k = 0; k < p.size(); ++k) pv += p[k] * std::pow(chi, double(k));
            for (std::size_t k = 0; k < q.size(); ++k) qv += q[k] * std::pow(chi, double(k));
            const Complex nearForm = s * pv * std::log((s - 1.0) / (s + 1.0)) + qv;
            Complex farForm{};
            for (std::size_t k = 0; k < f.size(); ++k)
                farForm += f[k] * std::pow(chi, -double(k + 1));
            EXPECT_NEAR(std::abs(nearForm - farForm), 0.0, 1e-8 * std::abs(nearForm) + 1e-12)
                << "CHI " << chi;
        }
    }
}

TEST(CurvilinearSeries, TipTablesHoldTheirClosedForms) {
    struct Case {
        const CuTipFunction& f;
        std::array<double, 4> corr;
        double far1;
        double far2;
    };
    // The first row follows from P = (1 - CHI)^3, the first polynomial of the test above: corr[0]
    // is 2 (1 - 1 + 3/5 - 1/7) = 32/35, and far[0] is -2 (1/3 - 3/5 + 3/7 - 1/9) = -32/315.
    const Case cases[] = {
        {cutipfunctionf(), {32.0 / 35.0, -22.0 / 5.0, 16.0 / 3.0, -2.0}, -32.0 / 315.0, -0.0277056},
        {cutipfunctiong(1), {142.0 / 105.0, 6.0, -37.0 / 4.0, 15.0 / 4.0}, -2.0 / 3.0, -0.4242424},
        {cutipfunctiong(2), {-52.0 / 105.0, -44.0 / 15.0, 7.0, -3.0}, 0.1904762, 0.0981241},
    };
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(c.f.corr[k], c.corr[k], 1e-13) << k;
        // Some of the expected far coefficients are typed to seven decimals, hence a wider
        // tolerance than for the exact fractions above.
        EXPECT_NEAR(c.f.far[0], c.far1, 1e-7);
        EXPECT_NEAR(c.f.far[1], c.far2, 1e-7);
    }
}

using CurvilinearPool = CurvilinearTest;

// The pool a DOF needs, as the menu reckons it before a string is accepted, is what the set-up of
// an element at that DOF takes from the pool.
TEST_F(CurvilinearPool, PoolNeedsAreWhatTheDofSetUpTakes) {
    const std::int32_t arc =
        addGeometry("ARC", true, {{false, {0.0, 0.0}, {5.0, 3.0}, {10.0, 0.0}}});
    const std::int32_t tip = addGeometry("TIP", true, {{true, {0.0, 0.0}, {}, {10.0, 0.0}}});
    for (const bool isTip : {false, true}) {
        LFCUSETSTR(isTip ? tip : arc, 2, 1, 0.0);
        LFCUSETELEMENT(0, 1.0);
        // The string just set is the last one, so the count doubles as its number and leads to its
        // element.
        const std::int32_t e = custgetstrelptr(custgetnstr());
        for (std::int32_t d = 0; d <= 12; ++d) {
            // The counts are read anew on each pass because the same element is set up thirteen
            // times. Each pass has to take its full need, not just the difference from the DOF
            // before.
            const std::int32_t real = custgetnreal();
            const std::int32_t complex = custgetncomplex();
            std::int32_t dof = d;
            if (isTip) {
                lfcusetdoftip(e, dof);
            } else {
                lfcusetdof(e, dof);
            }
            EXPECT_EQ(custgetnreal() - real, cupoolrealneed(isTip, d)) << isTip << " DOF " << d;
            EXPECT_EQ(custgetncomplex() - complex, cupoolcomplexneed(isTip, d))
                << isTip << " DOF " << d;
        }
    }
    // Above 12 the set-up clips.
    EXPECT_EQ(cupoolrealneed(false, 40), cupoolrealneed(false, 12));
    // A request for 40 must therefore reckon the same room as 12; otherwise the check beforehand
    // and the set-up would disagree.
    EXPECT_EQ(cupoolcomplexneed(false, 40), cupoolcomplexneed(false, 12));
}

}  // namespace
}  // namespace zyfon::test
