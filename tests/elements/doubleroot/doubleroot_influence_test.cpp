// The double-root kernels: the map and its inverse against the closed form, the element's sides,
// the poles, the discharge of every unknown against the numerical derivative of its potential,
// the element function against the sum of its unknowns' terms, and the family's unknown count.
#include "engine/elements/doubleroot/doubleroot_influence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "engine/base/fresh_record.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

class DoubleRootKernel : public ::testing::Test {
  protected:
    void SetUp() override { QvDr = QvDrRecord{}; }
    void TearDown() override { QvDr = QvDrRecord{}; }

    // Appends an element with its groups rebuilt: n polynomial coefficients, P poles of order m.
    static int element(DoubleRootKind kind, ComplexF z1, ComplexF z2, int n, int poles, int m) {
        QvDrRecord& s = QvDr;
        const int i = ++s.count;
        DoubleRootElement& e = s.element[i];
        e = DoubleRootElement{};
        e.ends = {z1, z2};
        e.kind = static_cast<int>(kind);
        e.polynomialOrder = n;
        e.poles = poles;
        e.poleOrder = m;
        e.controlPoints = n + static_cast<int>(drpoleunknowns(poles, m));
        e.poleRadius = s.radius * 0.5f;
        ++s.groupCount[e.kind][1];
        drgroups();
        return i;
    }
};

TEST_F(DoubleRootKernel, MapMatchesItsClosedFormAndInverse) {
    // R = 2, element -1..1, z = 2i: zeta = 2 (2 + sqrt 5) i.
    const ComplexF zeta = drzeta({0.0f, 2.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f});
    EXPECT_NEAR(zeta.real(), 0.0, 1e-5);
    EXPECT_NEAR(zeta.imag(), 2.0 * (2.0 + std::sqrt(5.0)), 1e-5);
    const int i = element(DoubleRootKind::kDrain, {3.0f, -1.0f}, {11.0f, 5.0f}, 1, 0, 1);
    const DoubleRootElement& e = QvDr.element[i];
    for (const ComplexF z : {ComplexF(0.0f, 0.0f), ComplexF(7.0f, 2.0f), ComplexF(20.0f, -4.0f),
                             ComplexF(-6.0f, 9.0f), ComplexF(7.5f, 2.1f)}) {
        const ComplexF w = drzeta(z, e.ends[0], e.ends[1]);
        EXPECT_GE(std::abs(w), QvDr.radius * (1.0f - 1e-6f)) << z;
        EXPECT_TRUE(near("z from zeta" + at(Complex(z)), Complex(drzfromzeta(i, w)), Complex(z),
                         1e-5, 10.0));
    }
}

TEST_F(DoubleRootKernel, TheElementMapsToTheCircleItsSidesToConjugates) {
    const int i = element(DoubleRootKind::kCrack, {0.0f, 0.0f}, {10.0f, 0.0f}, 1, 0, 1);
    const DoubleRootElement& e = QvDr.element[i];
    for (const float x : {0.5f, 3.0f, 5.0f, 9.2f}) {
        const ComplexF left = drzeta({x, 1e-4f}, e.ends[0], e.ends[1]);
        const ComplexF right = drzeta({x, -1e-4f}, e.ends[0], e.ends[1]);
        EXPECT_NEAR(std::abs(left), QvDr.radius, 2e-2) << x;
        EXPECT_GT(left.imag(), 0.0f) << x;
        EXPECT_TRUE(near("right side at x = " + std::to_string(x), Complex(right),
                         std::conj(Complex(left)), 1e-2, 1.0));
        // Z = (zeta/R + R/zeta)/2 gives the point back: X real on the element.
        const Complex back(drzfromzeta(i, left));
        EXPECT_NEAR(back.real(), x, 1e-3);
    }
}

TEST_F(DoubleRootKernel, PolesSpreadOverTheUpperHalfCircle) {
    const int two = element(DoubleRootKind::kCrack, {0.0f, 0.0f}, {10.0f, 0.0f}, 1, 2, 1);
    const int five = element(DoubleRootKind::kCrack, {0.0f, 5.0f}, {10.0f, 5.0f}, 1, 5, 1);
    const float rho = QvDr.element[two].poleRadius;
    EXPECT_TRUE(near("pole 1 of 2", Complex(CFDRDL(two, 1)), {rho, 0.0}, 1e-6));
    EXPECT_TRUE(near("pole 2 of 2", Complex(CFDRDL(two, 2)), {-rho, 0.0}, 1e-6));
    for (int j = 1; j <= 5; ++j) {
        const double angle = std::numbers::pi * (j - 1) / 4.0;
        EXPECT_TRUE(near("pole " + std::to_string(j) + " of 5", Complex(CFDRDL(five, j)),
                         std::polar(static_cast<double>(rho), angle), 1e-5, 1.0));
    }
}

// Every unknown of elements of each kind, with poles: the discharge of its unit term is minus the
// derivative of the potential (numerically, the potential being analytic), and the element's
// potential and discharge are the sums of the terms times the coefficients (times -i for walls).
TEST_F(DoubleRootKernel, UnknownTermsAgreeWithTheElementAndTheirDerivatives) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coefficient(-1.0f, 1.0f);
    for (int kind = 1; kind <= kDrKindCount; ++kind) {
        QvDr = QvDrRecord{};
        const int i =
            element(static_cast<DoubleRootKind>(kind), {-4.0f, 1.0f}, {6.0f, -3.0f}, 3, 3, 2);
        const DoubleRootElement& e = QvDr.element[i];
        // Coefficients in unknown order: the first and last poles' are real.
        std::vector<float> values(static_cast<std::size_t>(e.controlPoints));
        for (float& v : values) v = coefficient(random);
        for (int k = 0; k < 3; ++k) QvDr.polynomial[static_cast<std::size_t>(1 + k)] = values[k];
        QvDr.pole[1] = {values[3], 0.0f};
        QvDr.pole[2] = {values[4], 0.0f};
        QvDr.pole[3] = {values[5], values[6]};
        QvDr.pole[4] = {values[7], values[8]};
        QvDr.pole[5] = {values[9], 0.0f};
        QvDr.pole[6] = {values[10], 0.0f};
        const Complex g = kind == 3 || kind == 5 ? Complex(0.0, -1.0) : Complex(1.0, 0.0);
        for (const ComplexF z :
             {ComplexF(2.0f, 4.0f), ComplexF(-7.0f, -2.0f), ComplexF(9.0f, 1.0f)}) {
            const ComplexF zeta = drzeta(z, e.ends[0], e.ends[1]);
            Complex potential;
            Complex discharge;
            for (int u = 1; u <= e.controlPoints; ++u) {
                const double v = values[static_cast<std::size_t>(u - 1)];
                potential += v * g * Complex(drbasis(0, i, u, zeta));
                discharge += v * g * Complex(drbasis(1, i, u, zeta));
                const double h = 0.05;
                const auto phi = [&](Complex p) {
                    return Complex(drbasis(0, i, u, drzeta(ComplexF(p), e.ends[0], e.ends[1])));
                };
                const Complex derivative =
                    (8.0 * (phi(Complex(z) + h) - phi(Complex(z) - h)) -
                     (phi(Complex(z) + 2.0 * h) - phi(Complex(z) - 2.0 * h))) /
                    (12.0 * h);
                EXPECT_TRUE(near("kind " + std::to_string(kind) + " unknown " + std::to_string(u) +
                                     at(Complex(z)),
                                 Complex(drbasis(1, i, u, zeta)), -derivative, 2e-3, 0.05));
            }
            EXPECT_TRUE(near("element potential, kind " + std::to_string(kind) + at(Complex(z)),
                             Complex(drelementinfluence(0, i, z)), potential, 1e-4, 1.0));
            EXPECT_TRUE(near("element discharge, kind " + std::to_string(kind) + at(Complex(z)),
                             Complex(drelementinfluence(1, i, z)), discharge, 1e-4, 0.1));
        }
    }
}

TEST_F(DoubleRootKernel, EdgeCasesOfTheFunctions) {
    EXPECT_EQ(drpotential(1, {1.0f, 1.0f}), ComplexF{});
    EXPECT_EQ(drdischarge(1, {1.0f, 1.0f}), ComplexF{});
    // A canal of order 1 has only the logarithm: c log(zeta) / (2 pi).
    const int canal = element(DoubleRootKind::kCanal, {0.0f, 0.0f}, {10.0f, 0.0f}, 1, 0, 1);
    QvDr.polynomial[1] = 2.0f;
    const ComplexF z{30.0f, 20.0f};
    const Complex expected =
        2.0 * std::log(Complex(drzeta(z, {0.0f, 0.0f}, {10.0f, 0.0f}))) / (2.0 * std::numbers::pi);
    EXPECT_TRUE(near("canal", Complex(drelementinfluence(0, canal, z)), expected, 1e-5));
    // An impermeable wall's potential is -i times that of a drain with the same coefficients.
    const int wall = element(DoubleRootKind::kImpermeableWall, {0.0f, 3.0f}, {5.0f, 3.0f}, 2, 0, 1);
    const int drain = element(DoubleRootKind::kDrain, {0.0f, 3.0f}, {5.0f, 3.0f}, 2, 0, 1);
    QvDr.polynomial[2] = QvDr.polynomial[4] = 1.5f;
    QvDr.polynomial[3] = QvDr.polynomial[5] = -0.5f;
    EXPECT_TRUE(near("wall", Complex(drelementinfluence(0, wall, z)),
                     Complex(0.0, -1.0) * Complex(drelementinfluence(0, drain, z)), 1e-6));
    // A pole request beyond the element's poles answers 0 after its message.
    EXPECT_EQ(CFDRDL(wall, 1), ComplexF{});
}

TEST_F(DoubleRootKernel, UnknownsAreTheControlPoints) {
    // 3 poles of order 2 give 8 pole unknowns (a middle pole's coefficients count twice).
    element(DoubleRootKind::kCrack, {0.0f, 0.0f}, {10.0f, 0.0f}, 2, 3, 2);
    element(DoubleRootKind::kCanal, {0.0f, 5.0f}, {10.0f, 5.0f}, 3, 0, 1);
    EXPECT_EQ(QvDr.element[1].controlPoints, 10);
    EXPECT_EQ(drnunknowns(), 13);
}

}  // namespace
}  // namespace zyfon::test
