// Well areas in whole models built through the WELL-AREL menu, against the leaky-well closed
// form, the leakage integral and the identities of the potential (Laplacian equal to the leakage,
// discharge equal to minus the gradient, continuity across the polygon sides).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/elements/wellarea/wellarea_setup.h"
#include "engine/numerics/thread_pool.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

constexpr double kWaQ = 100.0;
constexpr double kWaLambda = 100.0;  // sqrt(T c), T = 1 x 100, c = 100

class WellAreaModel : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvWa);
        run({"aquifer", "layer 1", "perm 1", "thic 100", "base 0", "return"});
    }
    void TearDown() override {
        wareset();
        freshRecord(QvWa);
        ElementTest::TearDown();
    }
    // One well area at the origin in a one-aquifer system leaking through resistance 100 on top.
    void wellArea(const std::string& polygonKey) {
        run({"ware", "poly " + polygonKey, "well", "0 0 " + std::to_string(kWaQ) + " 0.3",
             "resi 100", "boun 1", "retu", "return"});
        ASSERT_EQ(QvWa.nwawells, 1);
    }
    // The model's potential: a pumping well of the same discharge (closed form) and the well
    // area, which turns it into a leaky well.
    static double phi(Complex z) {
        return kWaQ / (2.0 * std::numbers::pi) * std::log(std::abs(z)) +
               wapotentiallayer(1, z).real();
    }
};

TEST_F(WellAreaModel, PumpingWellWithItsWellAreaIsTheLeakyWell) {
    pushPolygon(rectangle(-1000, -1000, 1000, 1000), "wide");
    wellArea("wide");
    EXPECT_TRUE(near("1/lambda", QvWa.waomega[1], 1.0 / kWaLambda, 1e-14));
    const double unit = kWaQ / (2.0 * std::numbers::pi);  // Q/(2 pi), T = 100 cancels
    for (const auto& [r1, r2] :
         {std::pair{0.3, 1.0}, {0.3, 150.0}, {2.0, 50.0}, {10.0, 120.0}, {60.0, 150.0}}) {
        const double expected = unit * (std::cyl_bessel_k(0.0, r1 / kWaLambda) -
                                        std::cyl_bessel_k(0.0, r2 / kWaLambda));
        const double got = phi(Complex(0.0, r2)) - phi(Complex(r1, 0.0));
        EXPECT_TRUE(near("Phi(" + std::to_string(r2) + ") - Phi(" + std::to_string(r1) + ")", got,
                         expected, 1e-4));
    }
    // Beyond r0 lambda the two cancel: the drawdown has ended.
    for (const auto& [r1, r2] : {std::pair{400.0, 600.0}, {450.0, 950.0}}) {
        EXPECT_LT(std::abs(phi(Complex(r2, 0.0)) - phi(Complex(0.0, r1))), 1e-3 * unit)
            << r1 << " " << r2;
    }
}

// A confined system of two aquifers of T 100 joined by a resistance of 100 (one mode, leakage
// factor 70.7, circle of influence 283 m), the well in the lower one, entered as the front end
// enters it. Beyond the circle of influence both aquifers take their share of the well's
// logarithm, T_i / (T_1 + T_2) Q/(2 pi) ln r: the upper one's took 1/R of its share (3.3 times
// it for a radius of 0.3), as the condition of the aquifers without the well was written per
// unit length of the screen.
TEST_F(WellAreaModel, ConfinedSystemSharesTheDischargeByTransmissivity) {
    run({"aquifer", "layer 1", "perm 1", "thic 100", "base 100", "layer 2", "perm 1", "thic 100",
         "base 0", "return"});
    pushPolygon(rectangle(-10000, -10000, 10000, 10000), "wide");
    ASSERT_TRUE(waput(kTrue, 2, bnnpolygons(), 100.0));
    Logical confined = kTrue;
    ASSERT_TRUE(waputwell(2, 2, confined, Complex(0.0, 0.0), kWaQ, 0.3, {}));
    ASSERT_EQ(QvWa.nwawells, 1);
    const double unit = kWaQ / (2.0 * std::numbers::pi);
    const auto potential = [&](int layer, double r) {
        return (layer == 2 ? unit * std::log(r) : 0.0) + wapotentiallayer(layer, r).real();
    };
    for (const int layer : {1, 2}) {
        for (const auto& [r1, r2] : {std::pair{300.0, 600.0}, {400.0, 5000.0}}) {
            EXPECT_TRUE(near("layer " + std::to_string(layer) + " from " + std::to_string(r1) +
                                 " to " + std::to_string(r2),
                             potential(layer, r2) - potential(layer, r1),
                             0.5 * unit * std::log(r2 / r1), 1e-3));
        }
    }
}

// The well's modes take from the far field the share 1/(x K1(x) x W1(x)) - 1 of the discharge,
// x = R / lambda: beyond the circle of influence the leaky well leaves that much of its
// logarithm. A radius up to 0.0528 lambda leaves at most 1e-2 of it, a larger one is refused with
// the range and stores nothing. One aquifer of T 100 under a resistance of 0.33: lambda 5.74.
TEST_F(WellAreaModel, WellRadiusIsKeptWhereTheModesCarryTheDischarge) {
    pushPolygon(rectangle(-1000, -1000, 1000, 1000), "wide");
    const double lambda = std::sqrt(100.0 * 0.33);
    const double unit = kWaQ / (2.0 * std::numbers::pi);
    for (const double ratio : {0.01, 0.03, 0.052}) {
        wareset();
        const auto r =
            run({"ware", "poly wide", "well", "0 0 100 " + std::to_string(ratio * lambda),
                 "resi 0.33", "boun 1", "retu", "return"});
        ASSERT_EQ(QvWa.nwawells, 1) << r.text;
        // Beyond r0 lambda = 23 m only the logarithms are left.
        const double left =
            (phi(Complex(200.0, 0.0)) - phi(Complex(0.0, 50.0))) / (unit * std::log(200.0 / 50.0));
        EXPECT_LE(std::abs(left), 1e-2) << ratio;
        EXPECT_GE(std::abs(left), 0.1 * ratio * ratio) << ratio;  // and it is measured
    }
    wareset();
    const auto r = run({"ware", "poly wide", "well", "0 0 100 " + std::to_string(0.054 * lambda),
                        "resi 0.33", "boun 1", "retu", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++THE WELL RADIUS MUST BE AT MOST  5.28142E-02 TIMES THE "
                                  "SMALLEST\n   LEAKAGE FACTOR OF ITS SYSTEM,  5.74456E+00, THAT "
                                  "IS  3.03395E-01;\n"));
    EXPECT_EQ(QvWa.nwawells, 0);
}

// The leakage through the top integrated over the disk r <= 2 lambda is
// s 2 pi (1 - 2 K1(2)) = -Q (1 - 2 K1(2)) with s = -Q/(2 pi).
TEST_F(WellAreaModel, LeakageIntegratesToTheLeakyWellsShare) {
    pushPolygon(rectangle(-1000, -1000, 1000, 1000), "wide");
    wellArea("wide");
    const int steps = 4000;
    const double rmax = 2.0 * kWaLambda;
    const double dr = rmax / steps;
    double total = 0.0;
    for (int k = 0; k < steps; ++k) {
        const double r = (k + 0.5) * dr;
        double passed = 0.0;
        total += 2.0 * std::numbers::pi * r * dr * waleakage(1, 1, Complex(r, 0.0), passed);
    }
    const double expected = -kWaQ * (1.0 - 2.0 * std::cyl_bessel_k(1.0, 2.0));
    EXPECT_NEAR(total, expected, 1e-3 * kWaQ) << "leakage over r <= 2 lambda";
    EXPECT_TRUE(near("printed share", expected / kWaQ, -0.7203, 1e-4));
    // Through the bottom of the only aquifer nothing leaks.
    double passed = 0.0;
    EXPECT_EQ(waleakage(1, 2, Complex(50.0, 0.0), passed), 0.0);
}

// Over the whole circle of influence (from the well screen out to r0 lambda = 400) the leakage
// is the discharge of the well's mode, Q/(x K1(x)) with x = rw/lambda (the eigen-system's flow
// through the top of a screen of radius rw): it is the divergence of the kernel's flow, also
// between omega r = 2 and r0, where the polynomial of K0 no longer solves the Bessel equation (its
// value there leaked 1.1 % more).
TEST_F(WellAreaModel, LeakageOverTheCircleOfInfluenceIsTheWellsDischarge) {
    pushPolygon(rectangle(-1000, -1000, 1000, 1000), "wide");
    wellArea("wide");
    const int steps = 40000;
    const double rw = 0.3;
    const double dr = (4.0 * kWaLambda - rw) / steps;
    double total = 0.0;
    for (int k = 0; k < steps; ++k) {
        const double r = rw + (k + 0.5) * dr;
        double passed = 0.0;
        total += 2.0 * std::numbers::pi * r * dr * waleakage(1, 1, Complex(0.0, r), passed);
    }
    const double x = rw / kWaLambda;
    EXPECT_TRUE(
        near("leakage over r <= r0 lambda", -total, kWaQ / (x * std::cyl_bessel_k(1.0, x)), 1e-6));
}

// Changed cut-off settings rebuild the kernel of wells already there: the potential stays
// continuous where the cut-off ends, at r = r0 lambda (the pumping well takes away the slope).
TEST_F(WellAreaModel, CutOffChangedAfterTheWellsKeepsThePotentialContinuous) {
    pushPolygon(rectangle(-1000, -1000, 1000, 1000), "wide");
    wellArea("wide");
    const double scale = kWaQ / (2.0 * std::numbers::pi);
    for (const auto& [line, r0] : {std::pair{"r0 2", 2.0}, {"powe 4 2", 2.0}, {"r0 4", 4.0}}) {
        run({"ware", line, "return"});
        ASSERT_EQ(QvWa.war0, r0) << line;
        const double r = r0 * kWaLambda;
        const double in = phi(Complex(r - 0.01, 0.0));
        const double out = phi(Complex(0.0, r + 0.01));
        EXPECT_LT(std::abs(in - out), 1e-4 * scale) << line << " in " << in << " out " << out;
        EXPECT_LT(std::abs(wak0cut(r0)), 1e-9) << line;
    }
}

// A fit refused for its size stores nothing: the far field of the sides holds no stale numbers.
TEST_F(WellAreaModel, RefusedSideFitsStoreNothing) {
    pushPolygon(rectangle(-150, -120, 170, 140), "tight");
    wellArea("tight");
    ASSERT_GT(QvWa.nwasidelist[1], 0);
    QvWa.waoverspec = 0.5;  // fewer points than terms: every fit is refused
    run({"ware", "r0 3", "return"});
    ASSERT_GT(WaStore.wastfar.size(), 0u);
    for (const Complex v : WaStore.wastfar) EXPECT_EQ(v, Complex(0.0, 0.0));
    for (const Complex v : WaStore.wastp) EXPECT_EQ(v, Complex(0.0, 0.0));
}

// More cut sides in a layer than its list holds: the sides past the limit are named.
TEST_F(WellAreaModel, FullSideListIsReported) {
    std::vector<std::string> lines{"ware"};
    const int nodes = 100;
    for (int p = 0; p < 11; ++p) {
        const Complex centre(300.0 * p, 0.0);
        Nodes ring;
        for (int k = 0; k < nodes; ++k) {
            ring.push_back(centre + std::polar(50.0, 2.0 * std::numbers::pi * k / nodes));
        }
        const std::string key = "ring" + std::to_string(p);
        pushPolygon(ring, key);
        lines.insert(lines.end(), {"poly " + key, "well",
                                   std::to_string(centre.real()) + " 0 " + std::to_string(kWaQ),
                                   "resi 100", "boun 1", "retu"});
    }
    lines.push_back("return");
    const auto r = run(lines);
    ASSERT_EQ(QvWa.nwawells, 11);
    EXPECT_EQ(QvWa.nwasidelist[1], 1000);
    EXPECT_NE(r.text.find("+++MAXIMUM NUMBER OF SIDES PER LAYER, 1000 EXCEEDED IN LAYER  1+++"),
              std::string::npos);
}

class WellAreaSides : public WellAreaModel {
  protected:
    void SetUp() override {
        WellAreaModel::SetUp();
        pushPolygon(rectangle(-150, -120, 170, 140), "tight");
        wellArea("tight");
        ASSERT_TRUE(isTrue(QvWa.lwacross[1]));
        ASSERT_GT(QvWa.nwasidelist[1], 0);
    }
};

// Away from wells and sides the side terms are harmonic: the Laplacian of the potential is the
// leakage hook, top minus bottom (where the polynomial K0 holds, omega r <= 2).
TEST_F(WellAreaSides, LaplacianEqualsTheLeakage) {
    const auto re = [](Complex z) { return wapotentiallayer(1, z).real(); };
    for (const Complex z : {Complex(40.0, 30.0), Complex(-80.0, 50.0), Complex(100.0, -70.0)}) {
        double passed = 0.0;
        const double leak = waleakage(1, 1, z, passed) - waleakage(1, 2, z, passed);
        EXPECT_TRUE(near("Laplacian " + at(z), laplacian(re, z, 0.5), leak, 1e-4, 1e-6));
    }
}

TEST_F(WellAreaSides, DischargeIsMinusTheGradient) {
    const auto re = [](Complex z) { return wapotentiallayer(1, z).real(); };
    for (const Complex z : {Complex(40.0, 30.0), Complex(-140.0, 50.0), Complex(160.0, -110.0),
                            Complex(300.0, 20.0)}) {
        EXPECT_TRUE(
            near("W " + at(z), wadischargelayer(1, z), gradientDischarge(re, z, 1e-3), 1e-5, 1e-4));
    }
}

// The jump of the cut-off kernel at a side is carried by the side terms: the potential is
// continuous across the sides inside the circle of influence, within the fit.
TEST_F(WellAreaSides, PotentialIsContinuousAcrossTheSides) {
    const double scale = kWaQ / (2.0 * std::numbers::pi);
    const double e = 1e-4;
    for (const auto& [inside, outside] :
         {std::pair{Complex(170.0 - e, 30.0), Complex(170.0 + e, 30.0)},
          {Complex(-150.0 + e, -60.0), Complex(-150.0 - e, -60.0)},
          {Complex(20.0, 140.0 - e), Complex(20.0, 140.0 + e)},
          {Complex(-90.0, -120.0 + e), Complex(-90.0, -120.0 - e)}}) {
        const double in = wapotentiallayer(1, inside).real();
        const double out = wapotentiallayer(1, outside).real();
        // The kernel alone jumps by s f here; the sides must take that jump away.
        const double jump =
            std::abs(QvWa.wastrength[1] * wak0(inside, 0.0, 0.3, QvWa.waomega[1], QvWa.iwapoly[1]));
        EXPECT_GT(jump, 1e-3 * scale) << at(inside);
        EXPECT_LT(std::abs(in - out), 1e-3 * jump) << at(inside) << " in " << in << " out " << out;
    }
}

// Points evaluated on several threads at once give the values of one thread, bit for bit: each
// evaluation reads the series of its own side, whatever side another thread evaluates meanwhile.
TEST_F(WellAreaSides, EvaluationsOnSeveralThreadsAtOnceGiveTheValuesOfOne) {
    std::vector<Complex> points;
    for (int i = 0; i < 120; ++i) {
        for (int j = 0; j < 100; ++j) points.emplace_back(-200.0 + 3.3 * i, -170.0 + 3.1 * j);
    }
    std::vector<Complex> alone(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        alone[k] = wapotentiallayer(1, points[k]) + wadischargelayer(1, points[k]);
    }
    setParallelThreads(8);
    std::vector<Complex> together(points.size());
    int differing = 0;
    for (int round = 0; round < 3; ++round) {
        parallelFor(points.size(), 1, [&](std::size_t k) {
            together[k] = wapotentiallayer(1, points[k]) + wadischargelayer(1, points[k]);
        });
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (std::memcmp(&alone[k], &together[k], sizeof(Complex)) != 0) ++differing;
        }
    }
    setParallelThreads(0);
    EXPECT_EQ(differing, 0);
}

// A record that asks for more terms than the side storage holds (its settings changed since the
// fit, before the menu's RETURN fits the sides again) evaluates the stored series as they are:
// the terms the storage lacks are zero.
TEST_F(WellAreaSides, MoreTermsThanStoredEvaluateTheStoredSeries) {
    const std::vector<Complex> points{Complex(40.0, 30.0), Complex(-140.0, 50.0),
                                      Complex(169.0, -110.0), Complex(600.0, 20.0)};
    const auto values = [&] {
        std::vector<Complex> v;
        for (const Complex z : points) v.push_back(wapotentiallayer(1, z) + wadischargelayer(1, z));
        return v;
    };
    const std::vector<Complex> stored = values();
    ASSERT_EQ(WaStore.n, QvWa.waorder);
    ASSERT_EQ(WaStore.nfar, QvWa.wanfar);
    QvWa.waorder += 4;
    QvWa.wanfar += 10;
    const std::vector<Complex> asked = values();
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        EXPECT_EQ(asked[k], stored[k]) << at(points[k]);
    }
    // Far off, more far-field terms asked for take more of the stored ones: the series is cut
    // later.
    EXPECT_LT(std::abs(asked.back() - stored.back()), 1e-6 * std::abs(stored.back()));
}

}  // namespace
}  // namespace zyfon::test

namespace zyfon::test {
namespace {

// Drawing and layout records of the boundary shown: the bottom of the last layer has no side
// list of the model (a stale count there is not read), its wells' centres are written once.
TEST_F(WellAreaModel, LayoutOfTheBottomOfTheLastLayerSkipsTheSideList) {
    QvWa.nwawells = 2;
    for (int i = 1; i <= 2; ++i) {
        QvWa.iwabound[static_cast<std::size_t>(i)] = 2;
        QvWa.wazc[static_cast<std::size_t>(i)] = Complex(100.0, -25.0);
        QvWa.waomega[static_cast<std::size_t>(i)] = 0.01 * i;
    }
    QvWa.nwasidelist[2] = 3;
    QvWa.lwadraw = kTrue;
    QvWa.lwadrawbottom = kTrue;
    mnsetleakboundary(kFalse);
    const std::vector<std::string> lines = walayoutlines(1);
    mnsetleakboundary(kTrue);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\"Warel point\" \"given\" 1");
    EXPECT_EQ(lines[1], "  1.000000000000000D+02 -2.500000000000000D+01");
    QvWa.lwadraw = kFalse;
    EXPECT_TRUE(walayoutlines(1).empty());
}

}  // namespace
}  // namespace zyfon::test
