// Aquifer properties: head and potential, properties at a point, layer checks, reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/command/unitio.h"
#include "engine/model/aquifer.h"
#include "engine/model/layer_check.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// --- Head and potential -------------------------------------------------------------------------

struct Aquifer {
    // The order matters, since the parameter sets below are brace-initialised by position:
    // conductivity, thickness, base.
    double k, thickness, base;
};

// The closed forms, written out independently of the code.
double potential(const Aquifer& a, double head) {
    // d is the head's height above the base. At or below 0 the aquifer is dry, up to the thickness
    // it is unconfined, and above that confined. With k = 10, thickness 20 and base 0, a head of
    // 10 gives 10 * 100 / 2 = 500, and a head of 30 gives 6000 - 2000 = 4000.
    const double d = head - a.base;
    if (d <= 0.0) return 0.0;
    if (d <= a.thickness) return a.k * d * d / 2.0;
    return a.k * a.thickness * d - a.k * a.thickness * a.thickness / 2.0;
}

class HeadPotential : public ::testing::TestWithParam<Aquifer> {};

// Head is turned into potential and back, in double and in single precision. Below the base the
// way back cannot restore the head, because each such head has potential 0; the base is expected
// instead.
TEST_P(HeadPotential, MatchesTheClosedFormsAndInvertsThem) {
    const Aquifer a = GetParam();
    // The heights cover a head below the base, at the base, in the unconfined range, at the top
    // and in the confined range.
    for (double d : {-3.0, 0.0, 0.25 * a.thickness, a.thickness, 1.5 * a.thickness, 40.0}) {
        const double head = a.base + d;
        const double phi = aqphiofhead(head, a.k, a.thickness, a.base);
        // The tolerance is 1 plus the size of the result, scaled, so it is absolute near 0, where
        // a purely relative one would vanish, and relative for large potentials.
        EXPECT_NEAR(phi, potential(a, head), 1e-12 * (1.0 + std::abs(phi))) << "d " << d;
        const double back = aqheadofphi(phi, a.k, a.thickness, a.base);
        EXPECT_NEAR(back, d > 0.0 ? head : a.base, 1e-9 * (1.0 + std::abs(head))) << "d " << d;
        // The single-precision routine takes the base before the thickness, the reverse of
        // aqheadofphi. Swapped arguments would still compile, so the order has to be watched in
        // each call.
        const float backSp =
            aqheadofphisp(static_cast<float>(phi), static_cast<float>(a.k),
                          static_cast<float>(a.base), static_cast<float>(a.thickness));
        EXPECT_NEAR(backSp, d > 0.0 ? head : a.base, 1e-5 * (1.0 + std::abs(head)));
    }
}

// The derivative of the potential by the head is k times the saturated thickness. It is estimated
// by a central difference and compared with the routine: for k = 10, thickness 20 and base 0, a
// head of 2 gives 20 and a head of 40 gives 10 * 20 = 200.
TEST_P(HeadPotential, SlopeIsTheTransmissivity) {
    const Aquifer a = GetParam();
    const double step = 1e-6;
    // None of the heights is at the base or the top, so the two heads of a difference fall in the
    // same branch and the estimate is not blurred by a change of formula.
    for (double d : {0.1 * a.thickness, 0.7 * a.thickness, 2.0 * a.thickness}) {
        const double head = a.base + d;
        const double slope = (aqphiofhead(head + step, a.k, a.thickness, a.base) -
                              aqphiofhead(head - step, a.k, a.thickness, a.base)) /
                             (2.0 * step);
        const double t = aqtransmissivityofhead(head, a.k, a.thickness, a.base);
        EXPECT_NEAR(slope, t, 1e-5 * t) << "d " << d;
        const float tSp =
            aqtransmissivityofheadsp(static_cast<float>(head), static_cast<float>(a.k),
                                     static_cast<float>(a.thickness), static_cast<float>(a.base));
        // The tolerance grows with the head because single precision loses digits when a base such
        // as 112.5 is subtracted from a head close to it.
        EXPECT_NEAR(tSp, a.k * std::min(d, a.thickness), 1e-6 * a.k * (1.0 + std::abs(head)))
            << "d " << d;
    }
    EXPECT_EQ(aqtransmissivityofhead(a.base - 1.0, a.k, a.thickness, a.base), 0.0);
    EXPECT_EQ(aqtransmissivityofheadsp(static_cast<float>(a.base) - 1.0f, 1.0f, 1.0f,
                                       static_cast<float>(a.base)),
              0.0f);
}

// At a height equal to the thickness H, the confined form k*H*H - k*H*H/2 equals the unconfined
// k*H*H/2. For k = 10 and H = 20 both give 2000, so the potential has no jump there.
TEST_P(HeadPotential, BranchesMeetAtTheTop) {
    const Aquifer a = GetParam();
    const double top = a.base + a.thickness;
    const double atTop = a.k * a.thickness * a.thickness / 2.0;
    EXPECT_NEAR(aqphiofhead(top, a.k, a.thickness, a.base), atTop, 1e-12 * atTop);
    // nextafter gives the smallest double above the top, which is the nearest head that falls in
    // the confined branch.
    EXPECT_NEAR(aqphiofhead(std::nextafter(top, 1e300), a.k, a.thickness, a.base), atTop,
                1e-9 * atTop);
    EXPECT_EQ(aqphiofhead(a.base, a.k, a.thickness, a.base), 0.0);
}

// The sets vary the base as well as the size: one at 0, one negative with the top exactly at 0,
// and one with a very small conductivity high above 0, where rounding in head minus base shows
// most.
INSTANTIATE_TEST_SUITE_P(Aquifers, HeadPotential,
                         ::testing::Values(Aquifer{10.0, 20.0, 0.0}, Aquifer{25.0, 40.0, -40.0},
                                           Aquifer{0.003, 5.0, 112.5}));

TEST(HeadOfPotential, GivesTheBaseWithoutConductivityOrThickness) {
    // A zero conductivity or thickness holds no saturated aquifer: the base, never a stop.
    EXPECT_EQ(aqheadofphi(100.0, 0.0, 10.0, 3.0), 3.0);
    EXPECT_EQ(aqheadofphi(100.0, 5.0, 0.0, 3.0), 3.0);
    EXPECT_EQ(aqheadofphi(100.0, -5.0, 10.0, 3.0), 3.0);
    // Here 3 is the base and 10 the thickness, following the argument order of the
    // single-precision routine.
    EXPECT_EQ(aqheadofphisp(100.0f, 0.0f, 3.0f, 10.0f), 3.0f);
    EXPECT_EQ(aqheadofphisp(100.0f, 5.0f, 3.0f, 0.0f), 3.0f);
    EXPECT_EQ(aqheadofphi(-1.0, 5.0, 10.0, 3.0), 3.0);
}

// --- Layer system -------------------------------------------------------------------------------

using AquiferModel = ModelTest;

// Layers, contour count, system base and measured heads are all changed first, so the defaults
// found afterwards must come from aqreset and not from an untouched start.
TEST_F(AquiferModel, ResetGivesTheDefaultLayerSystem) {
    setLayer(2, 7.0, -3.0, 4.0);
    QvAq.contourCount = 12;
    QvAq.systemBaseSet = kTrue;
    QvAq.systemBase = -100.0;
    ASSERT_TRUE(aqmhadd(1, 1, 1, {1.0, 1.0}, 5.0, 0.0, kFalse, {}));
    QvAqMh.setCount = 1;

    aqreset();

    EXPECT_EQ(aqnlayers(), 1);
    // The default layers are 10 thick with beds of 1 between them, so each base lies 11 below the
    // one above it.
    const double bases[] = {0.0, -11.0, -22.0, -33.0, -44.0, -55.0};
    for (int l = 1; l <= 6; ++l) {
        EXPECT_EQ(aqgetbase(l), bases[l - 1]) << "layer " << l;
        EXPECT_EQ(aqgetk(l), 1.0f);
        EXPECT_EQ(aqgetthickness(l), 10.0f);
        EXPECT_FLOAT_EQ(aqgetporosity(l), 0.3f);
        // Default values do not make a layer defined; the flag becomes true only once properties
        // have been given.
        EXPECT_FALSE(isTrue(lfaqdefined(l)));
    }
    // Six layers have five beds between them, so the bed index stops at 5.
    for (int b = 1; b <= 5; ++b) EXPECT_EQ(QvAq.bedThickness[static_cast<std::size_t>(b)], 1.0);
    EXPECT_EQ(aqgetsync(), kTrue);
    // A new model keeps nothing of the old one's polygons, system base or measured heads.
    EXPECT_TRUE(isTrue(lfaqnocontours()));
    EXPECT_FALSE(isTrue(QvAq.systemBaseSet));
    EXPECT_EQ(QvAqMh.count, 0);
    EXPECT_EQ(QvAqMh.setCount, 0);
}

// The three routines share one signature, so a table can drive them, but they differ in effect.
// aqchecklayer adds the layers up to its result, even a clamped one. aqcheckboundary adds the
// layer below an accepted boundary but none after clamping. aqchecklayeronly corrects the number
// and leaves the layer count alone.
TEST_F(AquiferModel, LayerChecksClampWithTheirMessages) {
    struct Case {
        int (*check)(int);
        int n;
        int result;
        int layersAfter;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {aqchecklayer, 0, 1, 1, {"+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++"}},
        {aqchecklayer,
         9,
         6,
         6,
         {"+++LAYER NUMBER MUST BE LESS THAN  7", ": IT IS SET TO  6 NOW+++",
          "LAYERS  2 TO  6 ARE ADDED TO THE MODEL; SOLVE NEEDS THE PROPERTIES AND",
          "THE REFERENCE POINT OF EACH, GIVEN IN THE AQUIFER AND REFERENCE MODULES"}},
        {aqchecklayer,
         3,
         3,
         3,
         {"LAYERS  2 TO  3 ARE ADDED TO THE MODEL; SOLVE NEEDS THE PROPERTIES AND",
          "THE REFERENCE POINT OF EACH, GIVEN IN THE AQUIFER AND REFERENCE MODULES"}},
        {aqchecklayer, 1, 1, 1, {}},
        {aqcheckboundary,
         0,
         1,
         1,
         {"+++seperating boundary number must be greater than 1; it is set to 1 now+++"}},
        {aqcheckboundary,
         7,
         5,
         1,
         {"+++seperating boundary number must be less than   6  ;it is set to   5 now+++"}},
        {aqcheckboundary,
         1,
         1,
         2,
         {"LAYER  2 IS ADDED TO THE MODEL; SOLVE NEEDS ITS PROPERTIES AND ITS",
          "REFERENCE POINT, GIVEN IN THE AQUIFER AND REFERENCE MODULES"}},
        {aqchecklayeronly,
         -2,
         1,
         1,
         {"+++layer number must be greater than 1; it is set to 1now+++"}},
        {aqchecklayeronly,
         8,
         6,
         1,
         {"+++layer number must be less than   6; it is set to   6 now+++"}},
    };
    for (const Case& c : cases) {
        // Each case starts from one layer, since layers added by an earlier case would otherwise
        // remain and change both the count and the message.
        aqreset();
        clearText();
        EXPECT_EQ(c.check(c.n), c.result) << c.n;
        EXPECT_EQ(aqnlayers(), c.layersAfter) << c.n;
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "\n";
        // The whole text is compared, so a case without lines also proves that nothing is printed.
        EXPECT_EQ(text(), expected) << c.n;
    }
}

// The bed would be 0 - (-5 + 10) = -5 thick. The check reports failure and keeps the earlier bed
// thickness of 1 instead of storing a negative one.
TEST_F(AquiferModel, NegativeSeparatingBedFailsTheCheck) {
    setLayer(1, 10.0, 0.0, 10.0);
    setLayer(2, 10.0, -5.0, 10.0);  // top at 5, above the base of layer 1
    clearText();
    Logical failed = kFalse;
    aqchecklayers(kFalse, 0.0, failed, kTrue, kFalse);
    EXPECT_TRUE(isTrue(failed));
    EXPECT_EQ(QvAq.bedThickness[1], 1.0);
    EXPECT_EQ(text(),
              "NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN\n"
              "AQUIFER  1 WITH BASE AT   0.00000E+00 AND\n"
              "AQUIFER  2 WITH BASE AT  -5.00000E+00 AND THICKNESS   1.00000E+01\n");

    clearText();
    // The same faulty layers are judged again, this time without any message; the text was cleared
    // just before, so an empty text means silence.
    EXPECT_FALSE(isTrue(lfaqlayersok(kFalse, kFalse)));
    EXPECT_EQ(text(), "");
}

TEST_F(AquiferModel, SystemBaseMovesAllLayersAndTheBedsFollow) {
    setLayer(1, 10.0, 10.0, 20.0);
    setLayer(2, 25.0, -40.0, 40.0);
    // The flag starts as true, so the check has to clear it itself on success.
    Logical failed = kTrue;
    // Moving the lowest base from -40 to -100 shifts both layers by -60, so layer 1 goes from 10
    // to -50. The beds are computed from the moved bases.
    aqchecklayers(kTrue, -100.0, failed, kTrue, kFalse);
    EXPECT_FALSE(isTrue(failed));
    EXPECT_EQ(aqgetbase(2), -100.0f);
    EXPECT_EQ(aqgetbase(1), -50.0f);
    EXPECT_EQ(QvAq.bedThickness[1], 10.0);  // -50 - (-100 + 40)
    EXPECT_TRUE(isTrue(lfaqdefined(1)));
    EXPECT_TRUE(isTrue(lfaqdefined(2)));
}

// --- Properties at a point ----------------------------------------------------------------------

TEST_F(AquiferModel, SmallestContainingEntrySuppliesTheProperties) {
    // The layer's own values are what a point gets outside the polygons, and also what it gets
    // inside one for a property the entry does not supply.
    setLayer(1, 10.0, 0.0, 20.0, 0.25);
    const int outer = pushPolygon(rectangle(0, 0, 100, 100), "outer");
    const int inner = pushPolygon(rectangle(40, 40, 60, 60), "inner");
    const int twin = pushPolygon(rectangle(40, 40, 60, 60), "twin");
    const int other = aqaddpolygon(2, outer);  // another layer's entry plays no part
    ASSERT_GT(other, 0);
    // At (50, 50) all three polygons of layer 1 apply: the outer one covers 10000, inner and twin
    // 400 each. The smallest area wins, and inner comes before twin.
    aqaddpoint(kPointConductivity, 1, aqaddpolygon(1, outer), 50.0, {10, 10});
    aqaddpoint(kPointConductivity, 1, aqaddpolygon(1, inner), 5.0, {50, 50});
    aqaddpoint(kPointConductivity, 1, aqaddpolygon(1, twin), 7.0, {50, 50});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));

    double k, h, b, n;
    aqproperties(1, {50, 50}, k, h, b, n);
    EXPECT_EQ(k, 5.0) << "equal areas: the first entry wins";
    // The winning entry holds only a conductivity, so thickness, base and porosity come from the
    // layer.
    EXPECT_EQ(h, 20.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(n, 0.25);
    aqproperties(1, {10, 90}, k, h, b, n);
    EXPECT_EQ(k, 50.0);
    aqproperties(1, {150, 50}, k, h, b, n);
    EXPECT_EQ(k, 10.0);
    EXPECT_EQ(aqpermeability(1, {50, 50}), 5.0);
    EXPECT_EQ(aqpermeability(1, {10, 90}), 50.0);
    EXPECT_EQ(aqpermeability(1, {-5, 50}), 10.0);
    // A point on a node counts as inside.
    EXPECT_EQ(aqpermeability(1, {40, 40}), 5.0);
    EXPECT_EQ(aqtop(1, {50, 50}), 20.0);
}

// The same points are asked again after the polygons change, so a remembered answer would show up
// as the old conductivity.
TEST_F(AquiferModel, RememberedAnswersDoNotOutliveAChangeOfThePolygons) {
    setLayer(1, 10.0, 0.0, 20.0);
    const int zone = pushPolygon(rectangle(0, 0, 10, 10), "zone");
    aqaddpoint(kPointConductivity, 1, aqaddpolygon(1, zone), 50.0, {5, 5});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    double k, h, b, n;
    aqproperties(1, {5, 5}, k, h, b, n);
    ASSERT_EQ(k, 50.0);
    EXPECT_EQ(aqfindlayer(5.0f, 5.0f, 1.0f), 1);
    // The front end pushes its polygons again, the zone moved away from the point.
    bnclear();
    // The aquifer entry is not added again: the one made earlier has to follow the polygon pushed
    // in the old one's place. The point (5, 5) is now outside and falls back to 10, while (25, 5)
    // is inside and gets 50.
    pushPolygon(rectangle(20, 0, 30, 10), "zone");
    aqproperties(1, {5, 5}, k, h, b, n);
    EXPECT_EQ(k, 10.0);
    EXPECT_EQ(aqpermeability(1, {5, 5}), 10.0);
    // And a polygon entered in its place after the last one was taken back.
    aqproperties(1, {25, 5}, k, h, b, n);
    ASSERT_EQ(k, 50.0);
    bnremovelast();
    pushPolygon(rectangle(0, 0, 10, 10), "zone");
    aqproperties(1, {25, 5}, k, h, b, n);
    EXPECT_EQ(k, 10.0);
}

// Layer 1 spans 10 to 30 and layer 2 spans -40 to 0, with a bed from 0 to 10. That bed's thickness
// is asked for with -2, yet aqfindlayer answers -1 for an elevation inside it, so the code from
// one routine cannot be passed to the other unchanged.
TEST_F(AquiferModel, SeparatingBedThicknessAndLayerOfAPoint) {
    setLayer(1, 10.0, 10.0, 20.0);
    setLayer(2, 25.0, -40.0, 40.0);
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    EXPECT_EQ(aqlayerthickness(-2, {0, 0}), 10.0);
    EXPECT_EQ(aqlayerthickness(-1, {0, 0}), 1.0);
    EXPECT_EQ(aqlayerthickness(2, {0, 0}), 40.0);

    // 0 means above the top layer or below the lowest one. An elevation exactly on a base, here
    // 10, belongs to the layer and not to the bed beneath it.
    const std::vector<std::tuple<float, int>> elevations = {{35.0f, 0}, {20.0f, 1},  {10.0f, 1},
                                                            {5.0f, -1}, {-10.0f, 2}, {-41.0f, 0}};
    for (auto [z, code] : elevations) EXPECT_EQ(aqfindlayer(0.0f, 0.0f, z), code) << z;
    // Remembered answers do not outlive a change of the data.
    setLayer(1, 10.0, 0.0, 20.0);
    // Layer 1 now spans 0 to 20, so elevation 5, which was in the bed before, lies in the layer.
    EXPECT_EQ(aqfindlayer(0.0f, 0.0f, 5.0f), 1);
}

// With the head at the base the saturated thickness would be 0; the routine returns 0.01 instead,
// and the water surface lies that much above the base at 0.
TEST_F(AquiferModel, DryPointHasTheSmallSaturatedThickness) {
    setLayer(1, 10.0, 0.0, 20.0);
    // No elements and no reference constant: Phi = 0, the head is the base, the aquifer dry.
    EXPECT_FLOAT_EQ(aqsatthicknesssp(1, {3.0f, 4.0f}), 0.01f);
    EXPECT_FLOAT_EQ(aqsurfacesp(1, {3.0f, 4.0f}), 0.01f);
}

// Only a real layer number has a porosity of its own. Numbers of 0 and below give the default 0.3,
// even though layer 1 was set to 0.25.
TEST_F(AquiferModel, BoundaryPorosityFallsBackToTheDefault) {
    setLayer(1, 10.0, 0.0, 20.0, 0.25);
    EXPECT_FLOAT_EQ(aqporositysp(1, {0.0f, 0.0f}), 0.25f);
    EXPECT_FLOAT_EQ(aqporositysp(0, {0.0f, 0.0f}), 0.3f);
    EXPECT_FLOAT_EQ(aqporositysp(-1, {0.0f, 0.0f}), 0.3f);
}

TEST_F(AquiferModel, FrontEndPointsAreFiledByKindAndLayer) {
    const int polygon = pushPolygon(rectangle(0, 0, 10, 10), "zone");
    const int entry = aqaddpolygon(2, polygon);
    aqaddpoint(kPointThickness, 2, entry, 12.0, {5, 5});
    aqaddpoint(9, 2, entry, 1.0, {6, 6});  // no kind: stored, filed nowhere
    EXPECT_EQ(aqnpoints(), 2);
    // The list is indexed by kind and then layer and holds point numbers, not values. Point 2, of
    // the unknown kind, raises the point count but does not appear here.
    EXPECT_EQ(QvAq.kindList[kPointThickness][2], std::vector<int>{1});
    int kind = 0, layer = 0, poly = 0;
    double value = 0.0;
    Complex at;
    aqgetpoint(kind, layer, poly, 1, value, at);
    // The polygon that comes back is the polygon's own number, not the entry number that was
    // passed to aqaddpoint.
    EXPECT_EQ(std::tie(kind, layer, poly, value), std::make_tuple(2, 2, polygon, 12.0));
    EXPECT_EQ(at, Complex(5, 5));
    EXPECT_EQ(aqpointpolygon(1), polygon);
    EXPECT_EQ(aqfindentry(polygon), entry);
    // 0 means that no entry uses the polygon, which works because entries count from 1.
    EXPECT_EQ(aqfindentry(polygon + 1), 0);
}

// Points are written grouped by kind, conductivity first, then base, then measured heads, and each
// group is preceded by its polygon. The base point of layer 2 must not appear, as layer 1 is asked
// for.
TEST_F(AquiferModel, LayoutRecordsOfPointsAndMeasuredHeads) {
    const int zone = pushPolygon(rectangle(0, 0, 100, 100), "zone1");
    const int entry = aqaddpolygon(1, zone);
    aqaddpoint(kPointConductivity, 1, entry, 40.0, {50, 50});
    aqaddpoint(kPointConductivity, 1, entry, 45.0, {60, 60});
    aqaddpoint(kPointBase, 1, entry, -3.0, {-1.5, 100});
    aqaddpoint(kPointBase, 2, aqaddpolygon(2, zone), -3.0, {7, 7});  // another layer
    QvAqMh.setCount = 1;
    ASSERT_TRUE(aqmhadd(1, 1, zone, {20, 30}, 5.0, 0.0, kFalse, {}));

    const std::string file = ::testing::TempDir() + "aquifer_layout.txt";
    constexpr int kUnit = 61;
    ASSERT_EQ(unitio::open(kUnit, file, unitio::Status::Unknown, unitio::Form::Formatted), 0);
    aqlayout(1, kUnit);
    // The unit is closed before the file is read, so that the records are complete on disk.
    ASSERT_EQ(unitio::close(kUnit), 0);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    const std::string polygon = "\"polygon\" \"zone1                           \"       5";
    // A rectangle is written with 5 nodes because the first is repeated to close it, so a polygon
    // takes 6 lines and a point takes 2.
    const std::vector<std::string> expected = {
        polygon,
        "  0.000000000000000D+00  0.000000000000000D+00",
        "  1.000000000000000D+02  0.000000000000000D+00",
        "  1.000000000000000D+02  1.000000000000000D+02",
        "  0.000000000000000D+00  1.000000000000000D+02",
        "  0.000000000000000D+00  0.000000000000000D+00",
        "\"aquifer point, hydr.cond.\" \"\" 1",
        "  5.000000000000000D+01  5.000000000000000D+01",
        "\"aquifer point, hydr.cond.\" \"\" 1",
        "  6.000000000000000D+01  6.000000000000000D+01",
        polygon,
    };
    ASSERT_GE(lines.size(), expected.size() + 10);
    // Eleven lines are one polygon (6), two conductivity points (4) and the heading of the next
    // polygon.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), expected);
    EXPECT_EQ(lines[16], "\"aquifer point, base      \" \"\" 1");
    EXPECT_EQ(lines[17], " -1.500000000000000D+00  1.000000000000000D+02");
    EXPECT_EQ(lines[18], polygon);
    EXPECT_EQ(lines[24], "\"measured head point      \" \"\" 1");
    EXPECT_EQ(lines[25], "  2.000000000000000D+01  3.000000000000000D+01");
    // The total is 6 + 2*2 for conductivity, 6 + 2 for the base and 6 + 2 for the measured head,
    // which makes 26; a point from layer 2 would add lines.
    EXPECT_EQ(lines.size(), 26u);
}

}  // namespace
}  // namespace zyfon::test
