// The doublet kernel against closed forms and independent checks: the logarithm of a unit
// constant doublet, the jump across the element, the discharge as minus the derivative of the
// potential, the agreement of the near and far branches and the end points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/numerics/chebyshev.h"
#include "engine/numerics/misc.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

class DoubletKernel : public ::testing::Test {
  protected:
    void SetUp() override {
        freshRecord(QvDb);
        dbreset();
    }
    void TearDown() override { freshRecord(QvDb); }

    // A doublet from z1 to z2 with the given strengths, its expansions built.
    static int element(Complex z1, Complex z2, const std::vector<double>& strengths) {
        const int order = static_cast<int>(strengths.size());
        const int i = dbstore(z1, z2, 1, order, 1, order);
        EXPECT_EQ(i, QvDb.count);
        for (int q = 1; q <= order; ++q) QvDb.strength[i][q - 1] = strengths[q - 1];
        dbpreparecolumns();
        dbexpansions();
        return i;
    }

    // The Chebyshev series sum a_q T_(q-1)(x), by the three-term recurrence.
    static double series(const std::vector<double>& a, double x) {
        double previous = 1.0;
        double current = x;
        double sum = a[0];
        for (std::size_t q = 1; q < a.size(); ++q) {
            sum += a[q] * current;
            const double next = 2.0 * x * current - previous;
            previous = current;
            current = next;
        }
        return sum;
    }

    static std::vector<double> randomStrengths(int order, std::mt19937& generator) {
        std::uniform_real_distribution<double> value(-2.0, 2.0);
        std::vector<double> a(static_cast<std::size_t>(order));
        for (double& v : a) v = value(generator);
        return a;
    }
};

TEST_F(DoubletKernel, UnitConstantDoubletIsTheAngleSeenFromThePoint) {
    // Omega = -i/(2 pi) log((Z - 1)/(Z + 1)); at Z = 2i the logarithm is i atan2(4, 3).
    const int i = element({-1.0, 0.0}, {1.0, 0.0}, {1.0});
    const Complex expected(std::atan2(4.0, 3.0) / (2.0 * std::numbers::pi), 0.0);
    EXPECT_NEAR(expected.real(), 0.1475836, 1e-7);
    EXPECT_TRUE(near("Omega at 2i", dbelementomega(i, {0.0, 2.0}), expected, 1e-12));
    EXPECT_TRUE(near("basis at 2i", dbpotentialbasis(i, 1, {0.0, 2.0}), expected, 1e-12));
    EXPECT_TRUE(near("the layer sum", dbpotential(1, {0.0, 2.0}), expected, 1e-12));
    EXPECT_EQ(dbpotential(2, {0.0, 2.0}), Complex());
}

TEST_F(DoubletKernel, PotentialJumpsByTheChebyshevSeriesAcrossTheElement) {
    std::mt19937 generator(20);
    const Complex z1(10.0, -5.0);
    const Complex z2(40.0, 35.0);
    const Complex along = (z2 - z1) / std::abs(z2 - z1);
    const Complex left = along * Complex(0.0, 1.0);
    for (int order = 1; order <= kDoubletMaxOrder; ++order) {
        freshRecord(QvDb);
        dbreset();
        const std::vector<double> a = randomStrengths(order, generator);
        const int i = element(z1, z2, a);
        for (const double x : {-0.9, -0.4, 0.0, 0.33, 0.85}) {
            const Complex z = 0.5 * ((z2 - z1) * x + z1 + z2);
            const double jump = dbelementomega(i, z + 1e-7 * left).real() -
                                dbelementomega(i, z - 1e-7 * left).real();
            const std::string what = "order " + std::to_string(order) + " x " + std::to_string(x);
            EXPECT_TRUE(near(what + " jump", jump, series(a, x), 1e-6));
            EXPECT_TRUE(
                near(what + " element potential", dbelementpotential(i, z), series(a, x), 1e-12));
            // On the element the principal branch gives the left side's half.
            EXPECT_TRUE(near(what + " on the element", dbelementomega(i, z).real(),
                             0.5 * series(a, x), 1e-9));
        }
    }
}

TEST_F(DoubletKernel, DischargeIsMinusTheDerivativeOfThePotential) {
    std::mt19937 generator(6);
    const int i = element({-30.0, 10.0}, {20.0, -15.0}, randomStrengths(6, generator));
    // Near the element, around the far-field circle and far away.
    for (const Complex z : {Complex(0.0, 4.0), Complex(-25.0, 5.0), Complex(30.0, 30.0),
                            Complex(-80.0, 60.0), Complex(400.0, -250.0)}) {
        const Complex w = dbelementdischarge(i, z);
        const auto phi = [&](Complex p) { return dbelementomega(i, p).real(); };
        const auto psi = [&](Complex p) { return dbelementomega(i, p).imag(); };
        const double h = 1e-3;
        const Complex expected(-derivative(phi, z, {1.0, 0.0}, h),
                               derivative(phi, z, {0.0, 1.0}, h));
        EXPECT_TRUE(near("W = -grad Phi" + at(z), w, expected, 1e-6, std::abs(w) + 1e-9));
        // Cauchy-Riemann: dPsi/dx = -dPhi/dy.
        EXPECT_TRUE(near("Psi" + at(z), derivative(psi, z, {1.0, 0.0}, h),
                         -derivative(phi, z, {0.0, 1.0}, h), 1e-6, 1e-6));
        // The single term's discharge against its potential likewise.
        for (int q = 1; q <= 6; ++q) {
            const auto basis = [&](Complex p) { return dbpotentialbasis(i, q, p).real(); };
            const Complex wq = dbdischargebasis(i, q, z);
            const Complex eq(-derivative(basis, z, {1.0, 0.0}, h),
                             derivative(basis, z, {0.0, 1.0}, h));
            EXPECT_TRUE(
                near("term " + std::to_string(q) + at(z), wq, eq, 1e-6, std::abs(wq) + 1e-9));
        }
    }
}

TEST_F(DoubletKernel, NearAndFarBranchesAgreeAtTheFarFieldRadius) {
    std::mt19937 generator(1);
    const Complex z1(0.0, 0.0);
    const Complex z2(8.0, 6.0);  // half length 5
    const int i = element(z1, z2, randomStrengths(6, generator));
    const double radius = QvDb.farDistance * 5.0;
    const Complex centre(4.0, 3.0);
    for (int k = 0; k < 12; ++k) {
        const Complex direction = std::polar(1.0, 2.0 * std::numbers::pi * (k + 0.3) / 12.0);
        const Complex inside = centre + direction * radius * (1.0 - 1e-9);
        const Complex outside = centre + direction * radius * (1.0 + 1e-9);
        EXPECT_TRUE(near("Omega" + at(inside), dbelementomega(i, inside),
                         dbelementomega(i, outside), 1e-8, 1e-3));
        EXPECT_TRUE(near("W" + at(inside), dbelementdischarge(i, inside),
                         dbelementdischarge(i, outside), 1e-8, 1e-3));
    }
}

TEST_F(DoubletKernel, EndPointsGiveFiniteValues) {
    std::mt19937 generator(3);
    const Complex z1(-2.0, 1.0);
    const Complex z2(3.0, 1.0);
    const int i = element(z1, z2, randomStrengths(4, generator));
    for (const Complex z : {z1, z2}) {
        EXPECT_TRUE(std::isfinite(std::abs(dbelementomega(i, z)))) << z;
        EXPECT_TRUE(std::isfinite(std::abs(dbelementdischarge(i, z)))) << z;
        for (int q = 1; q <= 4; ++q) {
            EXPECT_TRUE(std::isfinite(std::abs(dbpotentialbasis(i, q, z)))) << z;
            EXPECT_TRUE(std::isfinite(std::abs(dbdischargebasis(i, q, z)))) << z;
        }
    }
}

TEST_F(DoubletKernel, FarFieldTermsFallFromTheirMaximumToTheFloor) {
    // Just outside the circle: terms plus minimum terms (200 + 5); far away the minimum.
    EXPECT_EQ(dbnterms({2.0 + 1e-9, 0.0}), 204);
    EXPECT_EQ(dbnterms({1e6, 0.0}), 5);
    EXPECT_EQ(dbnterms({0.5, 0.5}), 5);
    // The ratio (1 - R^2)/(1 - r^2) at r = 4: 3/15 of 200, plus 5.
    EXPECT_EQ(dbnterms({0.0, 4.0}), 45);
}

TEST_F(DoubletKernel, HugeTermSettingsSumTheTabulatedTerms) {
    // A minimum of terms beyond the tables sums what the tables hold: the basis far away is the
    // same as with the minimum at the tables' size, and no count overflows.
    element({-1.0, 0.0}, {1.0, 0.0}, {1.0, 0.5});
    const Complex z(0.0, 3.0);
    QvDb.minTerms = kChebFarTerms;
    const Complex potential = dbpotentialbasis(1, 2, z);
    const Complex discharge = dbdischargebasis(1, 2, z);
    EXPECT_NE(potential, Complex());
    QvDb.minTerms = std::numeric_limits<int>::max();
    EXPECT_EQ(dbnterms(z), kChebFarTerms);
    EXPECT_EQ(dbnterms({0.5, 0.0}), kChebFarTerms);
    EXPECT_EQ(dbpotentialbasis(1, 2, z), potential);
    EXPECT_EQ(dbdischargebasis(1, 2, z), discharge);
}

TEST_F(DoubletKernel, WithoutElementsTheSumsAreZero) {
    EXPECT_EQ(dbpotential(1, {3.0, 4.0}), Complex());
    EXPECT_EQ(dbdischarge(1, {3.0, 4.0}), Complex());
    EXPECT_EQ(dbnunknowns(), 0);
}

}  // namespace
}  // namespace zyfon::test
