// Inhomogeneities: nesting, effective values, potential constants, and the head of a model that
// holds only reference points (solved by the test stand-in of the reference equations).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/model/dispatchers.h"
#include "engine/model/inhomogeneity.h"
#include "engine/model/layer_check.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

class Inhomogeneity : public ModelTest {
  protected:
    // An entry of the layer on a new polygon, with its aquifer points.
    int entry(int layer, const Nodes& nodes, const char* key,
              std::vector<std::pair<int, double>> values = {}) {
        const int polygon = pushPolygon(nodes, key);
        const int e = aqaddpolygon(layer, polygon);
        for (auto [kind, value] : values) aqaddpoint(kind, layer, e, value, nodes[0] + 1.0);
        return e;
    }
    static const AquiferEntry& at(int e) { return QvAq.entries[static_cast<std::size_t>(e)]; }
};

TEST_F(Inhomogeneity, NestingGivesParentsLevelsAndInheritedValues) {
    setLayer(1, 10.0, 0.0, 20.0, 0.25);
    const int outer = entry(1, rectangle(0, 0, 1000, 1000), "outer", {{kPointConductivity, 40}});
    const int middle = entry(1, rectangle(100, 100, 900, 900), "middle", {{kPointBase, -5}});
    const int inner = entry(1, rectangle(400, 400, 600, 600), "inner");
    const int apart = entry(1, rectangle(2000, 0, 2100, 100), "apart");
    const int crossing = entry(1, rectangle(2050, 50, 2200, 80), "crossing");
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));

    EXPECT_EQ(at(outer).parent, 0);
    EXPECT_EQ(at(outer).level, 1);
    EXPECT_EQ(at(middle).parent, outer);
    EXPECT_EQ(at(middle).level, 2);
    EXPECT_EQ(at(inner).parent, middle) << "the smallest enclosing entry";
    EXPECT_EQ(at(inner).level, 3);
    // Two entries whose boundaries cross: neither has a parent.
    EXPECT_EQ(at(crossing).parent, -1);
    EXPECT_EQ(at(crossing).level, 1);
    EXPECT_EQ(at(apart).parent, -1);
    EXPECT_EQ(QvAq.maxLevel, 3);

    // Own values, else the parent's, else the layer's.
    EXPECT_EQ(at(inner).k, 40.0);
    EXPECT_EQ(at(inner).base, -5.0);
    EXPECT_EQ(at(inner).thickness, 20.0);
    EXPECT_EQ(at(inner).porosity, 0.25);
    EXPECT_EQ(at(crossing).k, 10.0) << "a crossing entry inherits from the layer";
    EXPECT_EQ(QvAq.totalSides, 20);
    EXPECT_EQ(mnnlineelements(), 20);
}

// The reference head at each point, and no flow, after the reference constants are solved.
void expectReferenceHead(const std::vector<Complex>& points, double head) {
    for (const Complex& z : points) {
        EXPECT_NEAR(mnhead(1, z), head, 1e-5) << z;
        EXPECT_EQ(mndischarge(1, z), Complex()) << z;
    }
}

TEST_F(Inhomogeneity, ZonesAlongTheBoundaryOfTheirParentNestInIt) {
    setLayer(1, 10.0, 0.0, 20.0, 0.25);
    const int zone = entry(1, rectangle(0, 0, 500, 500), "zone", {{kPointConductivity, 50.0}});
    const int corner =
        entry(1, rectangle(0, 0, 100, 100), "corner", {{kPointThickness, 8.0}, {kPointBase, 2.0}});
    const int shore = entry(1, rectangle(200, 0, 300, 100), "shore", {{kPointPorosity, 0.1}});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    for (int e : {corner, shore}) {
        EXPECT_EQ(at(e).parent, zone) << e;
        EXPECT_EQ(at(e).level, 2) << e;
        EXPECT_EQ(at(e).k, 50.0) << "inherited from the zone around it";
    }
    setReference(1, {1000, 0}, 15.0);
    solveReferenceConstants();
    expectReferenceHead({{50, 50},
                         {0.001, 50},
                         {99.999, 50},
                         {100.001, 50},
                         {250, 0.001},
                         {250, 99.999},
                         {250, 100.001},
                         {400, 400}},
                        15.0);
}

TEST_F(Inhomogeneity, EntriesOnOneRegionNestByEntryOrder) {
    setLayer(1, 10.0, 0.0, 20.0, 0.25);
    // One polygon twice (POLYGON with the same key again), and two polygons with the same nodes.
    const int zone = entry(1, rectangle(0, 0, 500, 500), "zone", {{kPointConductivity, 50.0}});
    const int again = aqaddpolygon(1, at(zone).polygon);
    aqaddpoint(kPointBase, 1, again, -2.0, {10, 10});
    const int twin = entry(1, rectangle(200, 200, 300, 300), "twin", {{kPointConductivity, 20.0}});
    const int other = entry(1, rectangle(200, 200, 300, 300), "other", {{kPointThickness, 12.0}});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    // The later entry of a region lies around the earlier one, whose values the properties at a
    // point take; what the earlier does not give it inherits from the later.
    EXPECT_EQ(at(again).parent, 0);
    EXPECT_EQ(at(zone).parent, again);
    EXPECT_EQ(at(zone).base, -2.0);
    EXPECT_EQ(at(other).parent, zone);
    EXPECT_EQ(at(twin).parent, other);
    EXPECT_EQ(at(twin).level, 4);
    EXPECT_EQ(at(twin).thickness, 12.0);
    double k = 0, h = 0, b = 0, n = 0;
    aqproperties(1, {250, 250}, k, h, b, n);
    EXPECT_EQ(k, 20.0);
    EXPECT_EQ(h, 12.0);
    EXPECT_EQ(b, -2.0);
    setReference(1, {1000, 0}, 15.0);
    solveReferenceConstants();
    expectReferenceHead({{100, 100}, {499.999, 250}, {250, 250}, {200.001, 250}, {199.999, 250}},
                        15.0);
}

TEST_F(Inhomogeneity, LaterPointOfAKindOverridesAnEarlierOne) {
    setLayer(1, 10.0, 0.0, 20.0);
    const int e = entry(1, rectangle(0, 0, 10, 10), "zone",
                        {{kPointConductivity, 3.0}, {kPointConductivity, 4.0}});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    EXPECT_EQ(at(e).k, 4.0);
    // The point property itself takes the earlier point of the same entry.
    EXPECT_EQ(aqpermeability(1, {5, 5}), 3.0);
}

// Heads of a model with reference points only: the reference head everywhere, in every zone.
TEST_F(Inhomogeneity, ReferenceHeadHoldsEverywhereWithNestedZones) {
    setLayer(1, 10.0, 0.0, 20.0, 0.25);
    const int zone = entry(1, rectangle(0, 0, 500, 500), "zone1", {{kPointConductivity, 50.0}});
    const int core = entry(1, rectangle(200, 200, 300, 300), "core",
                           {{kPointThickness, 8.0}, {kPointBase, 2.0}});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    setReference(1, {1000, 0}, 15.0);
    solveReferenceConstants();

    // C = Phi_entry(h) - Phi_parent(h): zone 50*15^2/2 - 10*15^2/2 = 4500; the core is confined
    // (15 - 2 > 8): 50*8*13 - 50*64/2 = 3600, minus the zone's 5625.
    EXPECT_NEAR(QvRf.constant[1], 1125.0, 1e-3);
    EXPECT_NEAR(at(zone).constant, 4500.0, 1e-9);
    EXPECT_NEAR(at(core).constant, 3600.0 - 5625.0, 1e-9);
    for (Complex z : {Complex(1000, 0), Complex(-300, 40), Complex(250, 100), Complex(250, 250),
                      Complex(499.999, 250), Complex(500.001, 250), Complex(200.001, 250)}) {
        EXPECT_NEAR(mnhead(1, z), 15.0, 1e-5) << z;
        EXPECT_EQ(mndischarge(1, z), Complex()) << z;
    }
    EXPECT_NEAR(mnsurface(1, {250, 250}), 10.0, 1e-12) << "confined: the top of the core";
    EXPECT_NEAR(mnsurface(1, {50, 50}), 15.0, 1e-5);
}

TEST_F(Inhomogeneity, TwoLayersTakeTheirOwnReferenceHeads) {
    setLayer(1, 10.0, 10.0, 20.0);
    setLayer(2, 25.0, -40.0, 40.0);
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    setReference(1, {1000, 0}, 25.0);
    setReference(2, {1000, 0}, 24.0);
    solveReferenceConstants();
    EXPECT_NEAR(QvRf.constant[1], 1125.0, 1e-3);
    EXPECT_NEAR(QvRf.constant[2], 44000.0, 1e-2);
    EXPECT_NEAR(mnhead(1, {-50, 70}), 25.0, 1e-5);
    EXPECT_NEAR(mnhead(2, {-50, 70}), 24.0, 1e-5);
}

TEST_F(Inhomogeneity, SolveOffDropsTheConstants) {
    setLayer(1, 10.0, 0.0, 20.0);
    const int zone = entry(1, rectangle(0, 0, 500, 500), "zone1", {{kPointConductivity, 50.0}});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    setReference(1, {1000, 0}, 15.0);
    solveReferenceConstants();
    ASSERT_GT(at(zone).constant, 0.0);
    EXPECT_EQ(aqpotentiallayer(1, {100, 100}), Complex(4500.0, 0.0));
    QvAq.solve = kFalse;
    EXPECT_EQ(aqpotentiallayer(1, {100, 100}), Complex());
    EXPECT_EQ(aqconstantsum(1, {100, 100}), 0.0);
    EXPECT_FALSE(isTrue(lfaqsolve()));
}

TEST_F(Inhomogeneity, SidePropertiesOfASharedBoundary) {
    setLayer(1, 10.0, 0.0, 20.0);
    const int zone = entry(1, rectangle(0, 0, 100, 100), "zone1",
                           {{kPointConductivity, 50.0}, {kPointThickness, 12.0}});
    ASSERT_TRUE(isTrue(lfaqlayersok(kTrue, kFalse)));
    setReference(1, {1000, 0}, 15.0);
    solveReferenceConstants();
    const double c = at(zone).constant;
    ASSERT_NE(c, 0.0);

    Logical none = kTrue;
    double kl = 0, hl = 0, bl = 0, kr = 0, hr = 0, br = 0, left = 0, jump = 0;
    // Along the bottom side in the polygon's own direction: the zone lies on the left.
    aqsideproperties(1, {20, 0}, {80, 0}, none, kl, hl, bl, kr, hr, br, left, jump);
    EXPECT_FALSE(isTrue(none));
    EXPECT_EQ(kl, 50.0);
    EXPECT_EQ(hl, 12.0);
    EXPECT_EQ(kr, 10.0);
    EXPECT_EQ(hr, 20.0);
    EXPECT_NEAR(left, c, 1e-9);
    EXPECT_NEAR(jump, c, 1e-9);
    // The other way round the sides swap.
    aqsideproperties(1, {80, 0}, {20, 0}, none, kl, hl, bl, kr, hr, br, left, jump);
    EXPECT_EQ(kl, 10.0);
    EXPECT_EQ(kr, 50.0);
    EXPECT_NEAR(jump, -c, 1e-9);
    // A segment on no side: none, the outputs as they were.
    kl = -1.0;
    aqsideproperties(1, {20, 50}, {80, 50}, none, kl, hl, bl, kr, hr, br, left, jump);
    EXPECT_TRUE(isTrue(none));
    EXPECT_EQ(kl, -1.0);
}

}  // namespace
}  // namespace zyfon::test
