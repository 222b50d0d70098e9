// The varels' front-end entry points: polygons and points pushed, counts and sends pulled back,
// kinds handed back positive, the aquitard's resistivity taken on request, and the limits and the
// degenerate polygons and points the push refuses.
#include "engine/elements/varel/varel_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

class VarelExchange : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        square = pushPolygon(rectangle(0, 0, 100, 100), "SQ");
    }
    static VarelPut point(std::int32_t kind, std::int32_t polygon, Complex z) {
        VarelPut in;
        in.kind = kind;
        in.polygon = polygon;
        in.position = z;
        return in;
    }
    int square = 0;
};

TEST_F(VarelExchange, PolygonTakesLayerKeyCentreAndBoundary) {
    const std::int32_t k = qvputpolygon(2, square, 1, 4);
    ASSERT_EQ(k, 1);
    EXPECT_EQ(qvgetjqvcontlay(1), 2);
    EXPECT_EQ(qvgetjqvbnptrcont(1), square);
    EXPECT_EQ(qvgetcontcentre(1), Complex(50, 50));
    EXPECT_EQ(QvQv.jqvcontbnd[1], 1);  // leaky on the top of layer 2: separating boundary 1
    EXPECT_EQ(qvputpolygon(2, square, 2, 4), 2);
    EXPECT_EQ(QvQv.jqvcontbnd[2], 2);
    EXPECT_EQ(qvputpolygon(2, square, 2, 2), 3);
    EXPECT_EQ(QvQv.jqvcontbnd[3], 2);
}

// A leaky polygon above layer 1 or below layer 6 has no separating boundary: nothing is stored.
TEST_F(VarelExchange, LeakyPolygonWithoutASeparatingBoundaryIsRefused) {
    EXPECT_EQ(qvputpolygon(1, square, 1, 4), 0);
    EXPECT_EQ(qvputpolygon(6, square, 2, 4), 0);
    EXPECT_EQ(qvgetncont(), 0);
    EXPECT_EQ(qvputpolygon(6, square, 1, 4), 1);
    EXPECT_EQ(QvQv.jqvcontbnd[1], 5);
    EXPECT_EQ(qvputpolygon(1, square, 2, 4), 2);
    EXPECT_EQ(QvQv.jqvcontbnd[2], 1);
}

// The front end's varels on a polygon that crosses itself or encloses no area, and a point within
// the node tolerance of another of its polygon, are refused with the menu's messages.
TEST_F(VarelExchange, DegeneratePolygonsAndCoincidingPointsAreRefused) {
    const Complex far(1e5, -1e5);
    const int bow = pushPolygon({{-100, -100}, {100, 100}, {100, -100}, {-100, 100}}, "BOW");
    const int line = pushPolygon({far, far + 100.0, far + 200.0}, "LINE");
    for (const int key : {bow, line}) {
        clearText();
        EXPECT_EQ(qvputpolygon(1, key, 1, 1), 0);
        EXPECT_THAT(text(), ::testing::HasSubstr("CROSSES ITSELF OR ENCLOSES NO AREA;\n"
                                                 "   THE ENTRY IS VOID+++"));
    }
    EXPECT_EQ(qvgetncont(), 0);
    const std::int32_t k = qvputpolygon(1, square, 1, 1);
    ASSERT_EQ(k, 1);
    VarelPut first = point(1, k, {50, 50});
    ASSERT_TRUE(qvput(first));
    clearText();
    VarelPut second = point(1, k, {50, 50.0009});
    EXPECT_FALSE(qvput(second));
    EXPECT_EQ(text(),
              "+++VAREL POINT WITHIN THE NODE TOLERANCE OF ANOTHER POINT OF ITS\n"
              "   POLYGON; LAST ENTRY VOID+++\n");
    EXPECT_EQ(qvgetnel(), 1);
    EXPECT_EQ(qvcountgiven(), 1);
    VarelPut apart = point(1, k, {50, 50.002});
    EXPECT_TRUE(qvput(apart));
}

// The store keeps what an earlier model left at a number: a new polygon and a new point start
// with no strength.
TEST_F(VarelExchange, NewPolygonsAndPointsStartWithoutStrength) {
    lfqvputcontstrength(1, 0.25);
    lfqvputstrength(1, 0.5);
    QvQv.storconst[1] = 0.125;
    const std::int32_t k = qvputpolygon(1, square, 1, 2);
    ASSERT_EQ(k, 1);
    EXPECT_EQ(qvgetcontstrength(k), 0.0);
    EXPECT_EQ(QvQv.storconst[1], 0.0);
    VarelPut in = point(2, k, {30, 30});
    ASSERT_TRUE(qvput(in));
    EXPECT_EQ(qvgetstrength(1), 0.0);
}

TEST_F(VarelExchange, ConstantElementAndPointsGoToTheirLists) {
    const std::int32_t k = qvputpolygon(1, square, 1, 1);
    VarelPut constant = point(-1, k, {10, 10});
    constant.given = 0.002;
    ASSERT_TRUE(qvput(constant));
    EXPECT_EQ(constant.kind, 1);  // handed back positive
    EXPECT_EQ(qvgetnconst(), 1);
    EXPECT_EQ(qvgetnel(), 0);
    EXPECT_EQ(qvgetjqvadconstcont(k), 1);
    EXPECT_EQ(qvgetconstvalue(1), 0.002);
    EXPECT_EQ(QvQv.nctrlpts, 4);

    VarelPut multi = point(-3, k, {20, 20});
    multi.thickness = 2.0;
    multi.resistivity = 99.0;  // a multi-resistance point takes no resistivity
    ASSERT_TRUE(qvput(multi));
    EXPECT_EQ(multi.kind, 3);
    EXPECT_EQ(qvgetjqvptrmr(1, 1, 1), 1);
    EXPECT_EQ(qvgetres(1, 1), 0.0);
    EXPECT_EQ(qvgetthickness(1), 2.0);
    EXPECT_EQ(qvgetnunknown(), 1);
    EXPECT_EQ(QvQv.nctrlpts, 8);

    for (int i = 0; i < 3; ++i) {
        VarelPut given = point(1, k, {30.0 + i, 30});
        given.given = 0.001 * (i + 1);
        ASSERT_TRUE(qvput(given));
    }
    EXPECT_EQ(qvcountgiven(), 3);
    EXPECT_EQ(qvcountconst(), 1);
    // The fourth given element is the first constant element.
    VarelSent sent;
    sent.n = 4;
    sent.extra = kTrue;
    ASSERT_TRUE(qvsendgiven(sent));
    EXPECT_EQ(sent.value, 0.002);
    EXPECT_EQ(sent.position, Complex(10, 10));
    EXPECT_EQ(sent.key, square);
    EXPECT_EQ(sent.top, 1);
    EXPECT_TRUE(isTrue(sent.extra));  // left as it was
    sent.n = 2;
    ASSERT_TRUE(qvsendgiven(sent));
    EXPECT_EQ(sent.value, 0.002);
    EXPECT_EQ(sent.position, Complex(31, 30));
}

TEST_F(VarelExchange, SendFindsTheLayerAndSlotOfTheNthElement) {
    const std::int32_t k = qvputpolygon(3, square, 2, 2);
    VarelPut res = point(2, k, {40, 40});
    res.layer = 3;
    res.boundary = 2;
    res.resistivity = 50.0;
    res.head = 7.0;
    res.thickness = 1.5;
    res.label[0] = '[';
    res.label[1] = 'A';
    res.label[2] = ']';
    for (std::size_t c = 3; c < 16; ++c) res.label[c] = ' ';
    ASSERT_TRUE(qvput(res));
    VarelSent sent;
    sent.n = 1;
    ASSERT_TRUE(qvsendres(sent));
    EXPECT_EQ(sent.layer, 3);
    EXPECT_EQ(sent.top, 0);
    EXPECT_EQ(sent.n, 1);
    EXPECT_EQ(sent.resistivity, 50.0);
    EXPECT_EQ(sent.head, 7.0);
    EXPECT_EQ(sent.thickness, 1.5);
    EXPECT_EQ(sent.label[1], 'A');
    sent.n = 2;
    EXPECT_FALSE(qvsendres(sent));
}

TEST_F(VarelExchange, LeakyBelowTheLayerBringsTheNextLayerIntoUse) {
    ASSERT_EQ(aqnlayers(), 1);
    const std::int32_t k = qvputpolygon(2, square, 2, 4);
    VarelPut leaky = point(4, k, {50, 50});
    leaky.layer = 2;
    leaky.separating = 1;
    ASSERT_TRUE(qvput(leaky));
    EXPECT_EQ(aqnlayers(), 1);  // boundary 1 lies above layer 2
    leaky.separating = 2;
    leaky.kind = 4;
    leaky.position = {60, 50};  // apart from the first point of the polygon
    ASSERT_TRUE(qvput(leaky));
    EXPECT_EQ(aqnlayers(), 3);
    EXPECT_EQ(qvcountleaky(), 2);
    VarelSent sent;
    sent.n = 2;
    ASSERT_TRUE(qvsendleaky(sent));
    EXPECT_EQ(sent.layer, 2);
    EXPECT_EQ(sent.top, 2);
    EXPECT_EQ(sent.n, 1);
}

TEST_F(VarelExchange, EmptyModelCountsNothing) {
    EXPECT_EQ(qvcountleaky(), 0);
    EXPECT_EQ(qvcountres(), 0);
    EXPECT_EQ(qvcountgiven(), 0);
}

TEST_F(VarelExchange, PushBeyondTheLimitsStoresNothing) {
    QvQv.ncont = QvQvRecord::kMaxPolygons;
    EXPECT_EQ(qvputpolygon(1, square, 1, 1), 0);
    EXPECT_EQ(qvgetncont(), QvQvRecord::kMaxPolygons);
    QvQv.ncont = 0;
    EXPECT_EQ(qvputpolygon(1, 99, 1, 1), 0);  // no such keyed polygon

    const std::int32_t k = qvputpolygon(1, square, 1, 1);
    VarelPut given = point(1, k + 1, {5, 5});  // no such varel polygon
    EXPECT_FALSE(qvput(given));
    given.polygon = k;
    given.layer = 7;
    EXPECT_FALSE(qvput(given));
    EXPECT_EQ(qvgetnel(), 0);
    given.layer = 1;
    QvQv.nel = QvQvRecord::kMaxPoints;
    EXPECT_FALSE(qvput(given));
    EXPECT_EQ(qvgetnel(), QvQvRecord::kMaxPoints);
    EXPECT_EQ(qvcountgiven(), 0);
    QvQv.nel = 0;
    QvQv.nctrlpts = QvQvRecord::kMaxControlPoints - 3;
    EXPECT_FALSE(qvput(given));
    EXPECT_EQ(QvQv.nctrlpts, QvQvRecord::kMaxControlPoints - 3);
    QvQv.nctrlpts = 0;
    QvQv.nconst = QvQvRecord::kMaxConstants;
    VarelPut constant = point(-1, k, {5, 5});
    EXPECT_FALSE(qvput(constant));
    EXPECT_EQ(qvcountconst(), 0);
}

TEST_F(VarelExchange, AreaSinkResetAndInputMarkTheVarelsChanged) {
    qvsetsync(kFalse);
    arreset();
    EXPECT_TRUE(isTrue(qvgetsync()));
    qvsetsync(kFalse);
    run({"arel", "give", "return"});
    EXPECT_TRUE(isTrue(qvgetsync()));
}

}  // namespace
}  // namespace zyfon::test
