// Given flow against closed forms: uniform flow, rain on its ellipse, ponds inside and outside
// their radius, discharges as numerical gradients, leakage and the reset.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/elements/given/given_influence.h"
#include "engine/elements/given/given_record.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon {
namespace {

using test::near;

// Compares the given-flow potential, discharge and leakage with closed forms and with numerical
// derivatives of the potential. The helpers write QvGv directly, without the menu, so they must
// also keep the derived values right, such as the direction factor beside the angle. Flows set
// within one test add up, except that a second rain replaces the first because the record holds
// one rain. The discharge is W = Qx - i Qy, minus the gradient of the real part of the potential.
class GivenFlow : public test::ElementTest {
  protected:
    // The angle is stored in degrees, but the direction factor exp(-i angle) is stored too and has
    // to match it. Rate 0.5 at 30 degrees gives the factor 0.866 - 0.5i and so W = 0.433 - 0.25i.
    static void uniform(int layer, float rate, float degrees) {
        QvGv.unirate[layer] = rate;
        QvGv.uniangle[layer] = degrees;
        QvGv.unidir[layer] = std::exp(ComplexF(0.0f, -degrees * QvGvRecord::kDegree));
    }
    // Only the squares of the semi-axes are kept, and the angle is stored in radians, unlike the
    // uniform-flow angle.
    static void rain(float rate, ComplexF centre, float a, float b, float degrees) {
        QvGv.rainrate = rate;
        QvGv.raincentre = centre;
        QvGv.rainasq = a * a;
        QvGv.rainbsq = b * b;
        QvGv.rainangle = degrees * QvGvRecord::kDegree;
    }
    // The count goes up before it is used as the index, so the first pond lands in entry 1.
    // Nothing here checks the limit; a caller must stay within kMaxPonds.
    static void pond(ComplexF centre, float radius, float rate) {
        const int p = ++QvGv.npond;
        QvGv.pondcentre[p] = centre;
        QvGv.pondradius[p] = radius;
        QvGv.pondrate[p] = rate;
    }
    // The point is narrowed to single precision, so differences of this value over small steps
    // carry rounding error that the closed-form comparisons do not have.
    static double phi(int layer, Complex z) { return gvpotential(layer, ComplexF(z)).real(); }
};

TEST_F(GivenFlow, UniformFlowIsLinear) {
    uniform(1, 0.5f, 30.0f);
    const Complex dir = std::exp(Complex(0.0, -std::numbers::pi / 6.0));
    for (const Complex z : {Complex(100.0, 0.0), Complex(-30.0, 250.0), Complex(0.0, 0.0)}) {
        // The potential falls in the direction of flow: at z = 100 it is -0.5 (0.866 - 0.5i) 100 =
        // -43.3 + 25i.
        EXPECT_TRUE(near("Omega" + test::at(z), Complex(gvpotential(1, ComplexF(z))),
                         -0.5 * dir * z, 1e-6, 1.0));
        EXPECT_TRUE(near("W" + test::at(z), Complex(gvdischarge(1, ComplexF(z))), 0.5 * dir, 1e-6));
    }
    // Rate 1 at 90 degrees in layer 2: Qy = 1 there, nothing in layer 1.
    QvGv = QvGvRecord{};
    uniform(2, 1.0f, 90.0f);
    EXPECT_TRUE(
        near("W layer 2", Complex(gvdischarge(2, ComplexF(3.0f, 4.0f))), {0.0, -1.0}, 1e-6, 1.0));
    // The record was replaced before layer 2 was set, so layer 1 has rate 0 and the result must be
    // exactly zero, not merely small.
    EXPECT_EQ(gvdischarge(1, ComplexF(3.0f, 4.0f)), ComplexF());
    EXPECT_EQ(gvpotential(1, ComplexF(3.0f, 4.0f)), ComplexF());
}

TEST_F(GivenFlow, RainPotentialIsConstantOnItsEllipse) {
    const ComplexF centre(50.0f, -20.0f);
    rain(0.002f, centre, 300.0f, 120.0f, 35.0f);
    // Points of the ellipse with semi-axes A and B turned by 35 degrees:
    // Phi = -(N/2) A^2 B^2/(A^2 + B^2) on it.
    const double expected =
        -0.5 * 0.002 * 300.0 * 300.0 * 120.0 * 120.0 / (300.0 * 300.0 + 120.0 * 120.0);
    // Turns the ellipse's own axes by +35 degrees into the plane. With A^2 = 90000 and B^2 = 14400
    // the expected value at each point is -0.001 x 12413.8 = -12.41.
    const Complex turn = std::exp(Complex(0.0, 35.0 * std::numbers::pi / 180.0));
    for (const double t : {0.0, 0.7, 1.9, 3.3, 5.0}) {
        const Complex z =
            Complex(centre) + turn * Complex(300.0 * std::cos(t), 120.0 * std::sin(t));
        EXPECT_TRUE(near("on the ellipse" + test::at(z), phi(1, z), expected, 2e-6));
        // Flow with rain on it has no stream function, so the imaginary part must be exactly 0.
        EXPECT_EQ(gvpotential(1, ComplexF(z)).imag(), 0.0f);
    }
    // A = B: -N r^2/4.
    rain(0.01f, ComplexF(), 50.0f, 50.0f, 0.0f);
    // The point lies at r^2 = 900 + 1600 = 2500 from the centre, which gives -6.25.
    EXPECT_TRUE(near("circle", phi(1, {30.0, 40.0}), -0.01 * 2500.0 / 4.0, 1e-6));
}

TEST_F(GivenFlow, RainDischargeIsMinusTheGradientAndLaplacianIsMinusTheRate) {
    rain(0.003f, ComplexF(-10.0f, 5.0f), 200.0f, 80.0f, -20.0f);
    // Uniform flow has Laplacian zero, so it changes the gradient being checked but leaves the
    // Laplacian at minus the rain rate.
    uniform(1, 0.2f, 10.0f);
    const auto potential = [](Complex z) { return phi(1, z); };
    for (const Complex z : {Complex(0.0, 0.0), Complex(150.0, -60.0), Complex(-120.0, 90.0)}) {
        EXPECT_TRUE(near("W" + test::at(z), Complex(gvdischarge(1, ComplexF(z))),
                         test::gradientDischarge(potential, z, 1.0), 1e-3, 0.01));
        EXPECT_TRUE(
            near("Laplacian" + test::at(z), test::laplacian(potential, z, 2.0), -0.003, 0.02));
    }
    // Rain acts on layer 1 only.
    EXPECT_EQ(gvpotential(2, ComplexF(30.0f, 30.0f)), ComplexF());
}

TEST_F(GivenFlow, RainRateZeroSwitchesTheRainOff) {
    // Centre, axes and angle are all set, so only the zero rate can make the three results vanish.
    rain(0.0f, ComplexF(5.0f, 5.0f), 10.0f, 20.0f, 45.0f);
    EXPECT_EQ(gvpotential(1, ComplexF(7.0f, 1.0f)), ComplexF());
    EXPECT_EQ(gvdischarge(1, ComplexF(7.0f, 1.0f)), ComplexF());
    EXPECT_EQ(gvleakage(1, 1, ComplexF(7.0f, 1.0f), 0.0f), 0.0f);
}

TEST_F(GivenFlow, PondInsideAndOutsideItsRadius) {
    const ComplexF centre(100.0f, 200.0f);
    const float radius = 25.0f;
    const double rate = 0.004;
    pond(centre, radius, static_cast<float>(rate));
    // With R^2 = 625 the factor Np R^2/2 is 1.25. At dz = 30 the outside potential is 1.25
    // log(1.2) = 0.228 and W is -1.25/30 = -0.0417: a positive rate draws water towards the pond.
    const double r2 = radius * radius;
    // Outside: Np (R^2/2) log(dz/R), W = -Np (R^2/2)/dz.
    for (const Complex dz : {Complex(30.0, 0.0), Complex(-50.0, 70.0), Complex(0.0, -400.0)}) {
        const Complex z = Complex(centre) + dz;
        // The imaginary part is compared as well, so the logarithm must be on the same branch as
        // std::log.
        EXPECT_TRUE(near("outside Omega" + test::at(z), Complex(gvponds(1, ComplexF(z))),
                         rate * r2 / 2.0 * std::log(dz / static_cast<double>(radius)), 2e-6, 0.01));
        EXPECT_TRUE(near("outside W" + test::at(z), Complex(gvpondsdischarge(1, ComplexF(z))),
                         -rate * r2 / 2.0 / dz, 2e-6));
    }
    // Inside: Phi = -Np (R^2 - r^2)/4, Psi = 0, W = -Np conj(dz)/2.
    for (const Complex dz : {Complex(0.0, 0.0), Complex(10.0, -5.0), Complex(-20.0, 12.0)}) {
        const Complex z = Complex(centre) + dz;
        // At the centre this is -0.004 x 625/4 = -0.625. It rises to 0 at r = R, where the outside
        // logarithm is 0 too, so the potential has no jump at the edge.
        EXPECT_TRUE(near("inside Omega" + test::at(z), Complex(gvponds(1, ComplexF(z))),
                         -rate * (r2 - std::norm(dz)) / 4.0, 2e-6, 0.01));
        EXPECT_TRUE(near("inside W" + test::at(z), Complex(gvpondsdischarge(1, ComplexF(z))),
                         -rate * std::conj(dz) / 2.0, 2e-6, 0.001));
    }
    // On the edge: potential 0, discharge of magnitude Np R/2, continuous with the inside.
    const ComplexF edge = centre + ComplexF(0.0f, radius);
    EXPECT_TRUE(near("edge Phi", gvponds(1, edge).real(), 0.0, 1e-6));
    EXPECT_TRUE(
        near("edge |W|", std::abs(Complex(gvpondsdischarge(1, edge))), rate * radius / 2.0, 1e-6));
    // Nothing in layer 2.
    EXPECT_EQ(gvponds(2, edge), ComplexF());
    EXPECT_EQ(gvpondsdischarge(2, edge), ComplexF());
}

TEST_F(GivenFlow, PondDischargeIsMinusTheGradient) {
    pond(ComplexF(0.0f, 0.0f), 40.0f, 0.01f);
    pond(ComplexF(150.0f, 0.0f), 20.0f, -0.02f);
    // The potential sums both ponds, which do not overlap. The three points lie inside the first
    // pond, outside both and inside the second, whose negative rate turns its flow around.
    const auto potential = [](Complex z) { return phi(1, z); };
    // Inside, outside, and the Laplacian +Np inside the first pond.
    for (const Complex z : {Complex(10.0, 10.0), Complex(80.0, 30.0), Complex(150.0, -8.0)}) {
        EXPECT_TRUE(near("W" + test::at(z), Complex(gvdischarge(1, ComplexF(z))),
                         test::gradientDischarge(potential, z, 0.5), 1e-3, 0.01));
    }
    // At 5 - 5i the second pond is seen from outside, where its Laplacian is zero, so only the
    // first pond's rate of 0.01 is left.
    EXPECT_TRUE(near("Laplacian inside", test::laplacian(potential, {5.0, -5.0}, 2.0), 0.01, 0.02));
    EXPECT_TRUE(
        near("Laplacian outside", test::laplacian(potential, {80.0, 30.0}, 2.0), 0.0, 1e-5, 1.0));
}

TEST_F(GivenFlow, LeakageThroughTheTopOfLayerOne) {
    rain(0.001f, ComplexF(), 1000.0f, 1000.0f, 0.0f);
    pond(ComplexF(0.0f, 0.0f), 10.0f, 0.05f);
    pond(ComplexF(5.0f, 0.0f), 10.0f, 0.02f);
    struct Case {
        ComplexF z;
        float expected;
    };
    // The leakage is minus the rain rate plus the rate of each pond that holds the point strictly
    // inside. The origin is in both ponds: -0.001 + 0.05 + 0.02 = 0.069. The point -8 is 13 from
    // the second centre and counts only the first pond.
    for (const Case c :
         {Case{{0.0f, 0.0f}, -0.001f + 0.05f + 0.02f}, Case{{-8.0f, 0.0f}, -0.001f + 0.05f},
          Case{{10.0f, 0.0f}, -0.001f + 0.02f},  // on the first pond's edge
          Case{{100.0f, 0.0f}, -0.001f}}) {
        EXPECT_FLOAT_EQ(gvleakage(1, 1, c.z, 0.0f), c.expected);
    }
    // These argument pairs give exactly 0 although the origin has rain and lies in both ponds.
    EXPECT_EQ(gvleakage(1, 2, ComplexF(), 0.0f), 0.0f);
    EXPECT_EQ(gvleakage(2, 2, ComplexF(), 0.0f), 0.0f);
}

TEST_F(GivenFlow, ResetClearsTheFlowButKeepsPondGeometry) {
    uniform(3, 2.0f, 45.0f);
    rain(0.01f, ComplexF(1.0f, 2.0f), 3.0f, 4.0f, 10.0f);
    pond(ComplexF(7.0f, 8.0f), 9.0f, 0.5f);
    gvreset();
    EXPECT_EQ(QvGv.unirate[3], 0.0f);
    EXPECT_EQ(QvGv.uniangle[3], 0.0f);
    // The reset direction is exp(0) = 1 and not 0, which agrees with the reset angle of 0.
    EXPECT_EQ(QvGv.unidir[3], ComplexF(1.0f, 0.0f));
    EXPECT_EQ(QvGv.rainrate, 0.0f);
    // The squares go back to 1, not 0, so A^2 + B^2, the divisor in the rain formula, does not
    // become zero.
    EXPECT_EQ(QvGv.rainasq, 1.0f);
    EXPECT_EQ(QvGv.raincentre, ComplexF());
    EXPECT_EQ(QvGv.npond, 0);
    EXPECT_EQ(QvGv.pondrate[1], 0.0f);
    EXPECT_EQ(QvGv.pondcentre[1], ComplexF(7.0f, 8.0f));
    EXPECT_EQ(QvGv.pondradius[1], 9.0f);
}

// A reset leaves a fresh record except for the pond centres and radii, in every entry.
TEST_F(GivenFlow, ResetLeavesAFreshRecordButThePondGeometry) {
    // The loops start at 0 and run to the last entry, so a reset that skipped either end of an
    // array would show up in the whole-array comparisons below.
    for (int layer = 0; layer <= QvGvRecord::kLayers; ++layer) uniform(layer, 2.0f, 30.0f);
    rain(0.01f, ComplexF(1.0f, 2.0f), 3.0f, 4.0f, 10.0f);
    for (int p = 0; p <= QvGvRecord::kMaxPonds; ++p) {
        QvGv.pondcentre[p] = ComplexF(static_cast<float>(p), 1.0f);
        QvGv.pondradius[p] = static_cast<float>(p) + 0.5f;
        QvGv.pondrate[p] = 0.25f;
    }
    QvGv.npond = QvGvRecord::kMaxPonds;
    // A copy taken before the reset is needed because gvreset changes QvGv in place.
    const QvGvRecord before = QvGv;
    const QvGvRecord fresh{};
    gvreset();
    EXPECT_EQ(QvGv.pondcentre, before.pondcentre);
    EXPECT_EQ(QvGv.pondradius, before.pondradius);
    EXPECT_EQ(QvGv.pondrate, fresh.pondrate);
    EXPECT_EQ(QvGv.npond, fresh.npond);
    EXPECT_EQ(QvGv.rainrate, fresh.rainrate);
    EXPECT_EQ(QvGv.raincentre, fresh.raincentre);
    EXPECT_EQ(QvGv.rainasq, fresh.rainasq);
    EXPECT_EQ(QvGv.rainbsq, fresh.rainbsq);
    EXPECT_EQ(QvGv.rainangle, fresh.rainangle);
    EXPECT_EQ(QvGv.unirate, fresh.unirate);
    EXPECT_EQ(QvGv.uniangle, fresh.uniangle);
    EXPECT_EQ(QvGv.unidir, fresh.unidir);
}

}  // namespace
}  // namespace zyfon
