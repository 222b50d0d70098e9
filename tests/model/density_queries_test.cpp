// The density representation of a layer: its integrals along the vertical, the conversions
// between head and discharge potential, and the three-dimensional specific discharge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/draw/grid.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "model_fixture.h"
#include "tests/command/scratch_dir.h"

namespace zyfon::test {
namespace {

class DensityQueries : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        setLayer(1, 5.0, -20.0, 30.0);
        setReference(1, {500.0, 0.0}, 12.0);
    }
    // The tests set the representation directly, the cubic form among it, which a reset keeps:
    // back to a new model's, in the linear form a run starts with.
    void TearDown() override {
        vqreset();
        QvVq.linear = kTrue;
        ModelTest::TearDown();
    }
    // Points of layer 1 with their coefficients, and the base relative density.
    static void representation(bool linear, double e) {
        QvVq.linear = toLogical(linear);
        QvVq.hscale[1] = 1.5;
        QvVq.hscale2[1] = 2.25;
        QvVq.delta[1] = 4.0;
        QvVq.delta2[1] = 16.0;
        const double points[][5] = {{10.0, 5.0, -12.0, 1030.0, 0.004},
                                    {-8.0, 2.0, -3.0, 1010.0, -0.0015},
                                    {3.0, -9.0, -15.0, 1025.0, -0.0025}};
        for (const auto& p : points) {
            ASSERT_TRUE(vqaddpoint(1, {p[0], p[1]}, p[3], p[2], kFalse));
            QvVq.coefficient[static_cast<std::size_t>(QvVq.npoints)] = p[4];
        }
        QvVq.base[1] = e;
    }
};

// dG/dz = R and dF/dz = G along the vertical, by central differences: the base term and the sum
// of the points together.
TEST_F(DensityQueries, IntegralsDifferentiateToTheDensityAndToEachOther) {
    for (bool linear : {true, false}) {
        ModelTest::resetModel();
        representation(linear, 0.012);
        constexpr double h = 1e-4;
        for (double z : {-19.0, -12.5, -4.0, 6.0}) {
            for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{9.0, 4.0}, std::pair{-30.0, 7.0}}) {
                const double dG =
                    (vqintsingle(1, x, y, z + h) - vqintsingle(1, x, y, z - h)) / (2 * h);
                const double dF =
                    (vqintdouble(1, x, y, z + h) - vqintdouble(1, x, y, z - h)) / (2 * h);
                EXPECT_NEAR(dG, vqreldensity(1, x, y, z), 1e-8) << linear << " z " << z;
                EXPECT_NEAR(dF, vqintsingle(1, x, y, z), 1e-7) << linear << " z " << z;
            }
        }
    }
}

TEST_F(DensityQueries, PotentialFromHeadInvertsHeadFromPotential) {
    for (bool linear : {true, false}) {
        ModelTest::resetModel();
        representation(linear, -0.003);
        for (double z : {-20.0, -7.5, 10.0}) {
            for (double phi : {150.0, 2400.0}) {
                const double head = vqheadfromphi(1, 4.0, -3.0, z, phi, 5.0, 30.0, -20.0);
                EXPECT_NEAR(vqphifromhead(1, 4.0, -3.0, z, head, 5.0, 30.0, -20.0), phi,
                            1e-9 * phi);
            }
        }
    }
}

// Density on, every point lost: R = E, G = E z, F = E z^2/2, so the head is
// Phi/(kH) + E (b + H/2) - E z whatever the points' coefficients.
TEST_F(DensityQueries, ALayerWhosePointsAreAllLostKeepsOnlyItsBaseDensity) {
    representation(false, 0.02);
    for (int n = 1; n <= QvVq.npoints; ++n) QvVq.lost[static_cast<std::size_t>(n)] = kTrue;
    const double k = 5.0, H = 30.0, b = -20.0, phi = 1800.0;
    for (double z : {-20.0, -5.0, 10.0}) {
        EXPECT_NEAR(vqheadfromphi(1, 1.0, 2.0, z, phi, k, H, b),
                    phi / (k * H) + 0.02 * (b + H / 2) - 0.02 * z, 1e-12);
        EXPECT_DOUBLE_EQ(vqreldensity(1, 1.0, 2.0, z), 0.02);
        EXPECT_DOUBLE_EQ(vqdensity(1, 1.0, 2.0, z), 1000.0 * 1.02);
    }
}

// The horizontal specific discharge is the mean specific discharge less k times the horizontal
// gradient of the density part of the fresh-water head, (F(top) - F(b))/H - G(z), taken here by
// central differences.
TEST_F(DensityQueries, HorizontalDischargeFollowsTheDensityPartOfTheHead) {
    run({"given", "unif 2.5 30", "return"});
    representation(false, 0.004);
    constexpr double h = 1e-4;
    for (double z : {-14.0, 0.0}) {
        const double x = 2.0, y = 1.0;
        auto head = [&](double px, double py) {
            return vqheadfromphi(1, px, py, z, 0.0, 5.0, 30.0, -20.0);
        };
        const Complex w = mndischarge(1, {x, y});
        double qx = 0.0, qy = 0.0, qz = 0.0;
        vqdischarge3d(1, x, y, z, qx, qy, qz);
        EXPECT_NEAR(qx, w.real() / 30.0 - 5.0 * (head(x + h, y) - head(x - h, y)) / (2 * h), 1e-9)
            << z;
        EXPECT_NEAR(qy, -w.imag() / 30.0 - 5.0 * (head(x, y + h) - head(x, y - h)) / (2 * h), 1e-9)
            << z;
    }
}

// Density off: the mean specific discharge and the leakages interpolated over the thickness;
// density on with no active point and E = 0: the same horizontal part and no vertical discharge.
TEST_F(DensityQueries, DischargeWithoutDensityTermsIsTheMeanSpecificDischarge) {
    run({"given", "unif 2.5 30", "return"});
    const double qx0 = 2.5 * std::cos(M_PI / 6) / 30.0;
    const double qy0 = 2.5 * std::sin(M_PI / 6) / 30.0;
    double qx = 0.0, qy = 0.0, qz = 0.0;
    vqdischarge3d(1, 40.0, -15.0, -5.0, qx, qy, qz);
    EXPECT_NEAR(qx, qx0, 1e-6);
    EXPECT_NEAR(qy, qy0, 1e-6);
    EXPECT_EQ(qz, 0.0);
    representation(true, 0.0);
    for (int n = 1; n <= QvVq.npoints; ++n) QvVq.lost[static_cast<std::size_t>(n)] = kTrue;
    ASSERT_TRUE(isTrue(lfvqactive(1)));
    vqdischarge3d(1, 40.0, -15.0, -5.0, qx, qy, qz);
    EXPECT_NEAR(qx, qx0, 1e-6);
    EXPECT_NEAR(qy, qy0, 1e-6);
    EXPECT_EQ(qz, 0.0);
    vqdischarge3d(-1, 40.0, -15.0, -5.0, qx, qy, qz);
    EXPECT_EQ(qx, 0.0);
    EXPECT_EQ(qz, 0.0);
}

// The grid value functions of the density (13) and the 3-D discharge (15 to 17): the density at
// the grid elevation, clipped to the aquifer (the flag set), the reference density while density
// is off; and a density grid computed by the GRID command.
TEST_F(DensityQueries, DensityAndDischargeGrids) {
    const ComplexF p(3.0f, -2.0f);
    EXPECT_EQ(mngriddensity(p), 1000.0f) << "density off";
    representation(false, 0.004);
    Grid.LCLIPTOP = kFalse;
    mnsetuserlevel(25.0f, kFalse, kFalse);
    EXPECT_FLOAT_EQ(mngriddensity(p), static_cast<float>(vqdensity(1, 3.0, -2.0, 10.0)));
    EXPECT_TRUE(isTrue(Grid.LCLIPTOP));
    EXPECT_EQ(Grid.ZUSED, 10.0f);
    mnsetuserlevel(-12.0f, kFalse, kFalse);
    EXPECT_FLOAT_EQ(mngriddensity(p), static_cast<float>(vqdensity(1, 3.0, -2.0, -12.0)));
    double qx = 0.0, qy = 0.0, qz = 0.0;
    vqdischarge3d(1, 3.0, -2.0, -12.0, qx, qy, qz);
    EXPECT_FLOAT_EQ(mngridqx(p), static_cast<float>(qx));
    EXPECT_FLOAT_EQ(mngridqy(p), static_cast<float>(qy));
    EXPECT_FLOAT_EQ(mngridqz(p), static_cast<float>(qz));
    // The grid also goes to the default grid file, in a folder of its own.
    const ScratchDir scratch;
    const auto r = run({"wind -50 -50 50 50", "grid", "dens", "grid 10", "return"});
    EXPECT_THAT(r.text, ::testing::Not(::testing::HasSubstr("NOT AVAILABLE")));
    EXPECT_GT(Grid.ZMAX, 1000.0f);
    EXPECT_LT(Grid.ZMIN, Grid.ZMAX);
}

// Density off, rain on the layer: the vertical discharge runs linearly from the leakage through
// the bottom at the base to the leakage through the top at the top.
TEST_F(DensityQueries, VerticalDischargeInterpolatesTheLeakages) {
    run({"given", "rain 0.002 0 0 500 500", "return"});
    const Complex p(30.0, -40.0);
    double passed = 0.0;
    const double top = mnleakage(1, 1, p, passed);
    const double bottom = mnleakage(1, 2, p, passed);
    ASSERT_NE(top, bottom);
    double qx = 0.0, qy = 0.0, qz = 0.0;
    vqdischarge3d(1, p.real(), p.imag(), 10.0, qx, qy, qz);
    EXPECT_DOUBLE_EQ(qz, top);
    vqdischarge3d(1, p.real(), p.imag(), -20.0, qx, qy, qz);
    EXPECT_DOUBLE_EQ(qz, bottom);
    vqdischarge3d(1, p.real(), p.imag(), 2.5, qx, qy, qz);
    EXPECT_NEAR(qz, 0.25 * bottom + 0.75 * top, 1e-15);
    // Density on without a density term (E = 0, every point lost): the same leakages.
    representation(true, 0.0);
    for (int n = 1; n <= QvVq.npoints; ++n) QvVq.lost[static_cast<std::size_t>(n)] = kTrue;
    vqdischarge3d(1, p.real(), p.imag(), 2.5, qx, qy, qz);
    EXPECT_NEAR(qz, 0.25 * bottom + 0.75 * top, 1e-15);
    vqdischarge3d(1, p.real(), p.imag(), 10.0, qx, qy, qz);
    EXPECT_DOUBLE_EQ(qz, top);
}

// The density part of the specific discharge keeps the water balance: its divergence by central
// differences vanishes, and with no leakage its vertical part is 0 at the base and the top.
TEST_F(DensityQueries, TheDensityDischargeKeepsTheWaterBalance) {
    for (bool linear : {true, false}) {
        ModelTest::resetModel();
        setLayer(1, 5.0, -20.0, 30.0);
        representation(linear, 0.004);
        auto q = [](double x, double y, double z) {
            std::array<double, 3> v{};
            vqdischarge3d(1, x, y, z, v[0], v[1], v[2]);
            return v;
        };
        constexpr double h = 1e-3;
        for (auto [x, y, z] : {std::array{2.0, 1.0, -14.0}, std::array{9.0, 4.0, -11.0},
                               std::array{-6.0, 3.0, 5.0}, std::array{4.0, -8.0, -16.0}}) {
            const double dx = (q(x + h, y, z)[0] - q(x - h, y, z)[0]) / (2 * h);
            const double dy = (q(x, y + h, z)[1] - q(x, y - h, z)[1]) / (2 * h);
            const double dz = (q(x, y, z + h)[2] - q(x, y, z - h)[2]) / (2 * h);
            const double scale = std::fabs(dx) + std::fabs(dy) + std::fabs(dz);
            ASSERT_GT(scale, 1e-6) << "the density terms move water here";
            EXPECT_LT(std::fabs(dx + dy + dz), 1e-5 * scale)
                << linear << " at " << x << " " << y << " " << z << ": " << dx << " " << dy << " "
                << dz;
            EXPECT_NEAR(q(x, y, -20.0)[2], 0.0, 1e-15);
            EXPECT_NEAR(q(x, y, 10.0)[2], 0.0, 1e-13);
        }
    }
}

}  // namespace
}  // namespace zyfon::test
