// The aquitards' solution block: the bytes of an empty and of a small two-layer block by offset,
// the round trip through the solution frame together with the area sinks (bytes identical,
// potentials and aquitard values bit for bit, the per-list constants refitted after the read),
// and counts read outside their range refused.
#include "engine/elements/aquitard/aquitard_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/aquitard/aquitard_equations.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/files/solution.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "files/solution_fixture.h"
#include "tests/model/model_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

class AquitardIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        freshRecord(QvAt);
        freshRecord(QvAr);
    }
    void TearDown() override {
        freshRecord(QvAt);
        freshRecord(QvAr);
        test::SolutionFileTest::TearDown();
    }
    static void point(AquitardKind kind, int layer, int sideOrBoundary, Complex z, double value,
                      std::vector<std::array<double, 2>> rows = {}) {
        AquitardPointInput in;
        in.kind = kind;
        in.layer = layer;
        in.sideOrBoundary = sideOrBoundary;
        in.polygon = QvAt.natpoly;
        in.z = z;
        in.value = value;
        in.delta = 4.0;
        in.rows = std::move(rows);
        const LabelText label("POINT " + std::to_string(QvAt.nat + 1));
        ASSERT_GT(atstorepoint(in, &label), 0);
    }
    // Two layers, one aquitard polygon on layer 1 with a resistance point on the top of layer 1,
    // a multi-resistance point on the bottom of layer 2, a leaky point on boundary 1 and a fixed
    // head on the top of layer 1; fitted.
    static void fourPoints() {
        aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
        ASSERT_EQ(atputpolygon(1, test::pushPolygon(test::rectangle(0, 0, 100, 100), "field")), 1);
        point(AquitardKind::kResistance, 1, 1, {10, 10}, 5.0);
        point(AquitardKind::kMultiResistance, 2, 2, {20, 20}, 0.0, {{1.0, 0.0}, {3.0, 10.0}});
        point(AquitardKind::kLeaky, 1, 1, {30, 30}, 7.0);
        point(AquitardKind::kFixedHead, 1, 1, {40, 40}, 12.0);
        atafterread();
    }
};

TEST_F(AquitardIoTest, AnEmptyOneLayerBlock) {
    ASSERT_EQ(transfer("at.sol", kIoWrite, atio), 0);
    const std::string bytes = readFile("at.sol");
    EXPECT_THAT((valueAt<std::array<std::int32_t, 7>>(bytes, 0)), ElementsAre(0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(valueAt<double>(bytes, 28), 1e-5);
    // Four list-count tables of one layer, each side 1, side 2 twice.
    for (std::size_t at = 36; at < 100; at += 4) EXPECT_EQ(valueAt<std::int32_t>(bytes, at), 0);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 100), 1);  // next free table rows
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 104), 1);
    EXPECT_THAT((valueAt<std::array<double, 4>>(bytes, 108)), ElementsAre(0.0, 0.0, 0.0, 0.0));
    EXPECT_TRUE(zeroFrom(bytes, 140));
}

TEST_F(AquitardIoTest, ASmallTwoLayerBlockByOffset) {
    fourPoints();
    ASSERT_EQ(transfer("at.sol", kIoWrite, atio), 0);
    const std::string bytes = readFile("at.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 4);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 4), 1);
    // Totals: resistance, leaky, multi-resistance, multi-head, fixed head.
    EXPECT_THAT((valueAt<std::array<std::int32_t, 5>>(bytes, 8)), ElementsAre(1, 1, 1, 0, 1));
    // Counts by side 1 (layers 1, 2), side 2 (layers 1, 2), twice: resistance, multi-resistance,
    // multi-head, fixed head; then the leaky count of boundary 1.
    EXPECT_THAT((valueAt<std::array<std::int32_t, 8>>(bytes, 36)),
                ElementsAre(1, 0, 0, 0, 1, 0, 0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 8>>(bytes, 68)),
                ElementsAre(0, 0, 0, 1, 0, 0, 0, 1));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 8>>(bytes, 100)),
                ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 8>>(bytes, 132)),
                ElementsAre(1, 0, 0, 0, 1, 0, 0, 0));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 164), 1);
    // The lists: resistance, multi-resistance, fixed head, leaky; the store's polygon.
    EXPECT_THAT((valueAt<std::array<std::int32_t, 5>>(bytes, 168)), ElementsAre(1, 2, 4, 3, 1));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 188)), ElementsAre(1, 0, 0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 204)), ElementsAre(1, 1, 1, 1));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 220)), ElementsAre(1, 2, 1, 1));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 236)), ElementsAre(1, 3, 2, 4));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 252)), ElementsAre(1, 2, 1, 1));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 268)), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 284), 4);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 288 + 8), ComplexF(20.0f, 20.0f));
    EXPECT_EQ(valueAt<Complex>(bytes, 320 + 48), Complex(40.0, 40.0));
    EXPECT_EQ(valueAt<double>(bytes, 384), 5.0);  // resistivities
    EXPECT_EQ(valueAt<double>(bytes, 400), 7.0);
    EXPECT_EQ(valueAt<double>(bytes, 416), 0.0);   // the second column
    EXPECT_EQ(valueAt<double>(bytes, 472), 12.0);  // fixed heads
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(valueAt<double>(bytes, 480 + 8 * (i - 1)), QvAt.atcoef[i]);
        EXPECT_EQ(valueAt<double>(bytes, 520 + 8 * (i - 1)), 4.0);  // DELTA
    }
    EXPECT_EQ(valueAt<double>(bytes, 512), QvAt.atpolycoef[1]);
    // Next free rows, the multi-resistance rows 1 to 3 (the third is the free one), the
    // multi-head row 1.
    EXPECT_THAT((valueAt<std::array<std::int32_t, 2>>(bytes, 552)), ElementsAre(3, 1));
    EXPECT_THAT((valueAt<std::array<double, 3>>(bytes, 560)), ElementsAre(1.0, 3.0, 0.0));
    EXPECT_THAT((valueAt<std::array<double, 3>>(bytes, 584)), ElementsAre(0.0, 10.0, 0.0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 624)), ElementsAre(0, 2, 0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 656)), ElementsAre(0, 1, 0, 0));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 688 + 48), 0x4E494F50);  // "POIN" of point 4
    EXPECT_TRUE(zeroFrom(bytes, 752));
}

TEST_F(AquitardIoTest, TheFrameRoundTripKeepsAquitardsAndAreaSinksBitForBit) {
    fourPoints();
    AreaSinkInput sink;
    sink.corners = {ComplexF(20, 20), ComplexF(60, 20), ComplexF(60, 50), ComplexF(25, 45)};
    sink.sigma = 0.002f;
    ASSERT_GT(arstore(sink, true, 1.0f, nullptr), 0);
    sink.kind = AreaSinkKind::kLeaky;
    sink.corners = {ComplexF(-50, -50), ComplexF(0, -50), ComplexF(0, -10), ComplexF(-50, -10)};
    ASSERT_GT(arstore(sink, true, 1.0f, nullptr), 0);
    QvAr.arsigma[2] = -0.001f;
    arsetup(1);
    const std::vector<Complex> points = {{15, 15}, {45, 35}, {-20, -30}, {0.5, 99}, {300, -40}};
    auto values = [&] {
        std::vector<double> v;
        for (const Complex z : points) {
            for (int layer = 1; layer <= 2; ++layer) {
                const Complex w = mnpotential(layer, z);
                v.insert(v.end(), {w.real(), w.imag()});
            }
            v.insert(v.end(), {mnrresistance(1, 1, z), mnfixedhead(1, 1, z), mnlresistance(1, 2, z),
                               mnmresistance(2, 3, z)});
        }
        return v;
    };
    const std::vector<double> before = values();
    EXPECT_NE(before[4], 0.0);  // the resistance inside the polygon
    EXPECT_NE(before[5], 0.0);  // and the fixed head, each with its own constant
    ASSERT_EQ(transfer("s.sol", kIoWrite, iosolution), 0);
    arreset();
    atreset();
    ASSERT_EQ(transfer("s.sol", kIoRead, iosolution), 0);
    EXPECT_EQ(QvAt.nat, 4);
    EXPECT_EQ(QvAr.nar, 2);
    const std::vector<double> after = values();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(after[k]), std::bit_cast<std::uint64_t>(before[k]))
            << k;
    }
    ASSERT_EQ(transfer("again.sol", kIoWrite, iosolution), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("s.sol"));
}

TEST_F(AquitardIoTest, ACountOutsideItsRangeIsRefusedWithItsNameAndMaximum) {
    fourPoints();
    ASSERT_EQ(transfer("at.sol", kIoWrite, atio), 0);
    // A refused count refuses the whole file.
    ASSERT_EQ(transfer("s.sol", kIoWrite, iosolution), 0);
    // The aquitard block follows the globals and the aquifer block: found by its own bytes.
    const std::size_t found = readFile("s.sol").find(readFile("at.sol").substr(4, 64));
    ASSERT_NE(found, std::string::npos);
    const std::size_t atBlock = found - 4;
    patchTo("s.sol", "refused.sol", atBlock, 1001);
    EXPECT_EQ(transfer("refused.sol", kIoRead, iosolution), -2);
    expectCountRefused("at.sol", 0, "AQUITARD DATA POINTS", 1000, atio);
    expectCountRefused("at.sol", 4, "AQUITARD-POLYGONS", 300, atio);
    // The refused counts did not stay in the record.
    EXPECT_EQ(QvAt.nat, 4);
    EXPECT_EQ(QvAt.natpoly, 1);
    expectCountRefused("at.sol", 12, "AQUITARD LRES DATA POINTS", 1000, atio);
    expectCountRefused("at.sol", 52, "RRES POINTS OF LAYER 1 SIDE 1", 1000, atio);
    expectCountRefused("at.sol", 96, "MRES POINTS OF LAYER 2 SIDE 2", 1000, atio);
    expectCountRefused("at.sol", 164, "LRES POINTS OF BOUNDARY 1", 1000, atio);
    expectCountRefused("at.sol", 284, "POINTS OF AQUITARD-POLYGON   1", 1000, atio);
    expectCountRefused("at.sol", 552, "AQUITARD MRES TABLE ROWS", 5001, atio);
    expectCountRefused("at.sol", 556, "AQUITARD MFHE TABLE ROWS", 5001, atio);
    expectCountRefused("at.sol", 628, "MRES ROWS OF POINT    2", 5000, atio);
    expectCountRefused("at.sol", 660, "FIRST MRES ROW OF POINT    2", 5000, atio);
}

// The point, polygon and layer numbers read index the points' and polygons' arrays: one outside
// its range refuses the read.
TEST_F(AquitardIoTest, NumbersOutsideTheirRangeAreRefused) {
    auto entry = [](AquitardKind kind, int layer, int sideOrBoundary) -> std::int32_t& {
        return QvAt.lists[static_cast<std::size_t>(atlistindex(kind, layer, sideOrBoundary))][0];
    };
    expectIndicesRefused(
        {
            {"RRES POINTS OF LAYER 1 SIDE 1, ENTRY    1", 4,
             [&](std::int32_t v) { entry(AquitardKind::kResistance, 1, 1) = v; }},
            {"MRES POINTS OF LAYER 2 SIDE 2, ENTRY    1", 4,
             [&](std::int32_t v) { entry(AquitardKind::kMultiResistance, 2, 2) = v; }},
            {"LRES POINTS OF BOUNDARY 1, ENTRY    1", 4,
             [&](std::int32_t v) { entry(AquitardKind::kLeaky, 1, 1) = v; }},
            {"AQUITARD-POLYGON OF POINTS, ENTRY    2", 1,
             [](std::int32_t v) { QvAt.jatpointpoly[2] = v; }},
            {"LAYER OF AQUITARD POINTS, ENTRY    4", 6,
             [](std::int32_t v) { QvAt.jatpointlay[4] = v; }},
        },
        [] {
            freshRecord(QvAt);
            fourPoints();
        },
        atio);
}

}  // namespace
}  // namespace zyfon
