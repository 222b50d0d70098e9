// Model scripts read as command files, as zyfon-batch reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/dispatchers.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// These models test the polygon entries' potential constants alone: AUTO is off, so that no
// doublets are placed along the entries (with them, see the last test).
class CommandFile : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        batch::headless().aqAuto = false;
    }
    void TearDown() override {
        batch::headless().aqAuto = true;
        ModelTest::TearDown();
    }
};

TEST_F(CommandFile, ZoneModelGivesTheReferenceHeadEverywhere) {
    const auto r = session().runFile(ZYFON_TEST_DATA_DIR "/zone_model.dat");
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_FALSE(r.inputExhausted);
    ASSERT_EQ(QvAq.entryCount, 1);
    EXPECT_EQ(QvAq.entries[1].k, 50.0);
    EXPECT_TRUE(isTrue(lfmnlayersready(kFalse)));

    solveReferenceConstants();
    EXPECT_NEAR(QvRf.constant[1], 1125.0f, 1e-3);
    EXPECT_NEAR(QvAq.entries[1].constant, 4500.0, 1e-9);
    for (Complex z : {Complex(250, 250), Complex(499, 1), Complex(501, 1), Complex(-300, 800)}) {
        EXPECT_NEAR(mnhead(1, z), 15.0, 1e-5) << z;
    }
}

TEST_F(CommandFile, SolvedZoneModelGivesTheReferenceHeadEverywhere) {
    session().runFile(ZYFON_TEST_DATA_DIR "/zone_model.dat");
    const auto r = run({"solve"});
    EXPECT_THAT(r.text, HasSubstr("VARELS,REFERENCE               0     1"));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_NEAR(QvAq.entries[1].constant, 4500.0, 1e-9);
    for (Complex z : {Complex(250, 250), Complex(499, 1), Complex(501, 1), Complex(1000, 0)}) {
        EXPECT_NEAR(mnhead(1, z), 15.0, 1e-5) << z;
        EXPECT_EQ(mndischarge(1, z), Complex()) << z;
    }
}

// Nested zones of other properties in two layers, solved by SOLV: the head is the reference head
// of the layer on both sides of every edge, and nothing flows.
TEST_F(CommandFile, SolvedNestedZonesKeepTheHeadAcrossTheirEdges) {
    const auto r = session().runFile(ZYFON_TEST_DATA_DIR "/nested_zones.dat");
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvAq.entryCount, 3);
    const auto s = run({"solve"});
    ASSERT_THAT(s.text, Not(HasSubstr("+++"))) << s.text;
    // The constants against the enclosing properties: zone 1/2 50 15^2 - 1/2 10 15^2; the core is
    // confined (15 - 2 > 8): 5 8 13 - 1/2 5 8^2 - 5625; layer 2 is confined (14 + 40 > 40):
    // (5 - 25)(40 54 - 1/2 40^2).
    EXPECT_NEAR(QvAq.entries[1].constant, 4500.0, 1e-9);
    EXPECT_NEAR(QvAq.entries[2].constant, 360.0 - 5625.0, 1e-9);
    EXPECT_NEAR(QvAq.entries[3].constant, -20.0 * 1360.0, 1e-9);
    const double d = 1e-3;
    struct Edge {
        Complex at;
        Complex across;
    };
    // Each edge of the zone and of the core, crossed at a point away from the corners.
    const std::vector<Edge> edges = {
        {{250, 0}, {0, 1}},   {{500, 250}, {1, 0}}, {{100, 500}, {0, 1}}, {{0, 400}, {1, 0}},
        {{250, 200}, {0, 1}}, {{300, 250}, {1, 0}}, {{220, 300}, {0, 1}}, {{200, 280}, {1, 0}}};
    for (int layer = 1; layer <= 2; ++layer) {
        const double head = layer == 1 ? 15.0 : 14.0;
        for (const Edge& e : edges) {
            for (const Complex z : {e.at - d * e.across, e.at + d * e.across}) {
                EXPECT_NEAR(mnhead(layer, z), head, 1e-5) << "layer " << layer << " at " << z;
                EXPECT_EQ(mndischarge(layer, z), Complex()) << "layer " << layer << " at " << z;
            }
        }
    }
}

// With AUTO on (the headless front end's default) the nested zones get their doublets: at the
// reference heads they carry no jump, so the heads stay the reference heads and nothing flows but
// rounding.
TEST_F(CommandFile, SolvedNestedZonesWithTheirDoubletsKeepTheReferenceHeads) {
    batch::headless().aqAuto = true;
    const auto r = session().runFile(ZYFON_TEST_DATA_DIR "/nested_zones.dat");
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    const auto s = run({"solve"});
    ASSERT_THAT(s.text, Not(HasSubstr("+++"))) << s.text;
    EXPECT_THAT(s.text, HasSubstr("DOUBLET ITER:MAX ER,AV ER,ACC "));
    // The zone and the core in layer 1, the zone again in layer 2: one doublet per side and layer.
    EXPECT_EQ(QvDb.layerCount[1], 8);
    EXPECT_EQ(QvDb.layerCount[2], 4);
    for (int layer = 1; layer <= 2; ++layer) {
        const double head = layer == 1 ? 15.0 : 14.0;
        for (const Complex z : {Complex(250, -0.001), Complex(250, 0.001), Complex(300.001, 250),
                                Complex(299.999, 250), Complex(-300, 800), Complex(220, 290)}) {
            EXPECT_NEAR(mnhead(layer, z), head, 1e-5) << "layer " << layer << " at " << z;
            EXPECT_LT(std::abs(mndischarge(layer, z)), 1e-10) << "layer " << layer << " at " << z;
        }
    }
}

}  // namespace
}  // namespace zyfon::test
