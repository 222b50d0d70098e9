// The front end's storing of aquitard points (atput): what it stores, the refusals that store
// nothing, and clear rewinding the table rows so that repeated pushes never run out of rows.
#include "engine/elements/aquitard/aquitard_exchange.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

// Registers one polygon with the aquitard before each test, because atput accepts a point only for
// a polygon that is already known there.
class AquitardExchange : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvAt);
        // atputpolygon turns the number of a map polygon into an aquitard polygon number. The 1 it
        // returns is what the atput calls below pass as their fifth argument.
        ASSERT_EQ(atputpolygon(1, pushPolygon(rectangle(0, 0, 100, 100), "field")), 1);
    }
    void TearDown() override {
        freshRecord(QvAt);
        ElementTest::TearDown();
    }
    // The front end passes a label as 16 character codes, one to an integer. Shorter text is
    // filled up with blanks and longer text is cut.
    static std::array<std::int32_t, 16> codes(const std::string& text) {
        std::array<std::int32_t, 16> c{};
        c.fill(' ');
        for (std::size_t k = 0; k < text.size() && k < c.size(); ++k) c[k] = text[k];
        return c;
    }
};

TEST_F(AquitardExchange, AtputStoresAPointWithItsLabelAndTable) {
    const std::array<std::int32_t, 16> label = codes("[WELL FIELD]");
    const std::vector<double> none;
    // The arguments are kind, layer, side, boundary, polygon, position, delta and value, then the
    // two table columns, their number of rows and the label.
    ASSERT_TRUE(atput(1, 1, 2, 0, 1, {10, 20}, 3.0, 8.5, none, none, 0, label));
    EXPECT_EQ(QvAt.jatpointside[1], 2);
    // Points are numbered from 1 but the values of a point from 0, so the first value of the first
    // point is atvalue[1][0].
    EXPECT_EQ(QvAt.atvalue[1][0], 8.5);
    EXPECT_EQ(QvAt.atdelta[1], 3.0);
    EXPECT_EQ(QvAt.atlabel[1].view(), "[WELL FIELD]    ");
    // A leaky point takes the boundary, a multi-resistance point its rows.
    ASSERT_TRUE(atput(2, 1, 1, 1, 1, {30, 20}, 0.0, 4.0, none, none, 0, label));
    EXPECT_EQ(QvAt.jatpointside[2], 1);
    const std::vector<double> values = {1.0, 3.0};
    const std::vector<double> heads = {0.0, 10.0};
    ASSERT_TRUE(atput(3, 1, 1, 0, 1, {50, 50}, 0.0, 0.0, values, heads, 2, label));
    EXPECT_EQ(QvAt.natmrespairs[3], 2);
    // This is the next free row, counted from 1, so two stored rows move it from 1 to 3.
    EXPECT_EQ(QvAt.natmresnext, 3);
    // Head 5 lies halfway between the separating heads 0 and 10, so the result is 1 + (3 - 1) * 5
    // / 10 = 2.
    EXPECT_DOUBLE_EQ(atmrestable(3, 5.0), 2.0);
}

TEST_F(AquitardExchange, AtputRefusalsStoreNothing) {
    const std::array<std::int32_t, 16> label = codes("");
    const std::vector<double> none;
    const std::vector<double> values = {1.0, 3.0};
    const std::vector<double> descending = {10.0, 0.0};
    struct Case {
        const char* what;
        int kind, layer, side, boundary, polygon, rows;
        // This is a reference, so the vectors named in the table must live as long as the cases
        // do.
        const std::vector<double>& seps;
    };
    // Each limit is tried on a kind that uses it: the boundary on a leaky point, the rows on the
    // two kinds with tables. Three rows are refused because only two values are given.
    const std::vector<Case> cases = {
        {"no such kind", 6, 1, 1, 0, 1, 0, none},
        {"layer 7", 1, 7, 1, 0, 1, 0, none},
        {"side 3", 4, 1, 3, 0, 1, 0, none},
        {"boundary 6", 2, 1, 1, 6, 1, 0, none},
        {"no aquitard polygon", 1, 1, 1, 0, 2, 0, none},
        {"more rows than given", 3, 1, 1, 0, 1, 3, values},
        {"descending separating heads", 5, 1, 1, 0, 1, 2, descending},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(atput(c.kind, c.layer, c.side, c.boundary, c.polygon, {1, 1}, 0.0, 1.0, values,
                           c.seps, c.rows, label))
            << c.what;
        // Both row counters are checked besides the number of points. A refusal after the rows had
        // been taken would leave a gap in the tables even if no point were stored.
        EXPECT_EQ(QvAt.nat, 0) << c.what;
        EXPECT_EQ(QvAt.natmresnext, 1) << c.what;
        EXPECT_EQ(QvAt.natmheadnext, 1) << c.what;
    }
    // Past the 1000 points.
    for (int i = 1; i <= QvAtRecord::kMaxPoints; ++i) {
        // The x coordinates run to 1000 while the polygon ends at 100, so storing a point does not
        // require it to lie inside its polygon.
        ASSERT_TRUE(atput(1, 1, 1, 0, 1, {1.0 * i, 1}, 0.0, 1.0, none, none, 0, label));
    }
    EXPECT_FALSE(atput(1, 1, 1, 0, 1, {1, 2}, 0.0, 1.0, none, none, 0, label));
    EXPECT_EQ(QvAt.nat, QvAtRecord::kMaxPoints);
}

TEST_F(AquitardExchange, ClearRewindsTheTablesForRepeatedPushes) {
    const std::array<std::int32_t, 16> label = codes("");
    const std::vector<double> values(1000, 1.0);
    std::vector<double> heads(1000);
    // The separating heads have to ascend, so each row gets its own index as its head.
    for (std::size_t k = 0; k < heads.size(); ++k) heads[k] = static_cast<double>(k);
    // Ten pushes of 1000 rows each: twice the rows the tables hold.
    for (int push = 0; push < 10; ++push) {
        atclear();
        // atclear also forgets the aquitard polygons, so the field must be registered again before
        // the next atput. Its map polygon is still there and gets number 1 again.
        ASSERT_EQ(atputpolygon(1, 1), 1);
        ASSERT_TRUE(atput(5, 1, 1, 0, 1, {50, 50}, 0.0, 0.0, values, heads, 1000, label)) << push;
        // The counter has to be the same after each push. Without the rewind it would grow by 1000
        // every time and the sixth push would be refused.
        EXPECT_EQ(QvAt.natmheadnext, 1001);
    }
    // Within one push the 5001st row is refused.
    for (int k = 0; k < 4; ++k) {
        // The last push above left 1000 rows in use; four more make 5000 and fill the table
        // exactly.
        ASSERT_TRUE(atput(5, 1, 1, 0, 1, {50, 50}, 0.0, 0.0, values, heads, 1000, label));
    }
    EXPECT_FALSE(atput(5, 1, 1, 0, 1, {50, 50}, 0.0, 0.0, values, heads, 1, label));
    // The refused row must not move the counter, which stays one past the last row.
    EXPECT_EQ(QvAt.natmheadnext, QvAtRecord::kMaxRows + 1);
}

TEST_F(AquitardExchange, SendFindsThePointByLayerAndSide) {
    const std::array<std::int32_t, 16> label = codes("[B]");
    const std::vector<double> none;
    ASSERT_TRUE(atput(1, 1, 2, 0, 1, {10, 10}, 0.0, 1.0, none, none, 0, label));
    ASSERT_TRUE(atput(1, 1, 2, 0, 1, {20, 10}, 0.0, 2.0, none, none, 0, label));
    ASSERT_TRUE(atput(1, 2, 1, 0, 1, {30, 10}, 0.5, 3.0, none, none, 0, label));
    const std::vector<double> values = {1.0, 3.0, 4.0};
    const std::vector<double> heads = {0.0, 10.0, 20.0};
    ASSERT_TRUE(atput(3, 1, 1, 0, 1, {50, 50}, 0.0, 0.0, values, heads, 3, label));
    AquitardSent sent;
    // n is both input and output. It goes in as the number among all points of the kind, here the
    // third resistance, and comes back as 1, the number within its layer and side.
    sent.n = 3;
    ASSERT_TRUE(atsend(1, sent));
    EXPECT_EQ(sent.layer, 2);
    EXPECT_EQ(sent.upper, 1);
    EXPECT_EQ(sent.n, 1);
    EXPECT_EQ(sent.value, 3.0);
    EXPECT_EQ(sent.delta, 0.5);
    EXPECT_EQ(sent.z, Complex(30, 10));
    EXPECT_EQ(sent.label[1], 'B');
    // There are three resistance points. The fourth point stored is of another kind and does not
    // count here.
    sent.n = 4;
    EXPECT_FALSE(atsend(1, sent));
    // The first call overwrote n, so it has to be set again before each call.
    sent.n = 1;
    ASSERT_TRUE(atsend(3, sent));
    EXPECT_EQ(sent.rows, 3);
    EXPECT_EQ(sent.column1, values);
    EXPECT_EQ(sent.column2, heads);
    EXPECT_EQ(atmrespairs(1), 3);
    // Beyond the last point of the kind the count is 0, not an error.
    EXPECT_EQ(atmrespairs(2), 0);
    EXPECT_EQ(atmheadpairs(1), 0);
}

TEST_F(AquitardExchange, VarelDataPointsAddedAndRemovedAgain) {
    const int second = pushPolygon(rectangle(200, 0, 300, 100), "second");
    const int natBefore = QvAt.nat;
    const int polygonsBefore = QvAt.natpoly;
    // A series is framed by the two flags at the end: the first call carries the first flag, and a
    // closing call with an empty position carries the second and stores nothing. Four calls
    // therefore add three points.
    atputdatapoint({10, 10}, 50.0, 1, 1, 1, AtDataPointCode::kResistance, true, false);
    atputdatapoint({20, 10}, 60.0, 1, 1, 1, AtDataPointCode::kResistance, false, false);
    atputdatapoint({210, 10}, 70.0, 1, 1, second, AtDataPointCode::kLeaky, false, false);
    atputdatapoint({}, 0.0, 1, 1, second, AtDataPointCode::kResistance, false, true);
    EXPECT_EQ(QvAt.nat, natBefore + 3);
    // The field counts once more although the fixture registered it already, so the field and the
    // second polygon add two.
    EXPECT_EQ(QvAt.natpoly, polygonsBefore + 2);
    EXPECT_EQ(atnresistance(), 2);
    EXPECT_EQ(atnleaky(), 1);
    EXPECT_TRUE(isTrue(atgetsync()));
    // The fit through the two resistance points gives their values there.
    EXPECT_NEAR(mnrresistance(1, 1, {10, 10}), 50.0, 1e-9);
    // The value passed is 0 and not the stored 70, so the point to remove is found by its place
    // and kind.
    atputdatapoint({210, 10}, 0.0, 1, 1, second, AtDataPointCode::kRemoveLeaky, true, false);
    atputdatapoint({20, 10}, 0.0, 1, 1, 1, AtDataPointCode::kRemoveResistance, false, false);
    atputdatapoint({10, 10}, 0.0, 1, 1, 1, AtDataPointCode::kRemoveResistance, false, false);
    atputdatapoint({}, 0.0, 1, 1, 1, AtDataPointCode::kRemoveResistance, false, true);
    EXPECT_EQ(QvAt.nat, natBefore);
    // A polygon added by the series goes when its last point does, while the one registered by the
    // fixture stays although it never had a point.
    EXPECT_EQ(QvAt.natpoly, polygonsBefore);
    EXPECT_EQ(atnresistance(), 0);
    EXPECT_EQ(atnleaky(), 0);
}

}  // namespace
}  // namespace zyfon::test
