// The wrappers of the element families' exchange routines: what the front end puts in comes back
// through the matching send wrapper, and logical results and sync markers arrive as bool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <complex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/elements/aquitard/aquitard_equations.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/density_routines.h"
#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using Point = std::complex<double>;

// The doublet routines take no store handle, so what one call puts in is still there for the next
// call, even in another test. Clearing first makes the count of 1 exact, and clearing last leaves
// nothing for later tests.
TEST(WrapperTest, ADoubletPutComesBackAndItsMarkerReadsAsBool) {
    ENGNdbclear();
    int layer = 1, order = 3, overspecification = 2;
    Point z1(-10.0, 5.0), z2(20.0, 5.0);
    // ASSERT rather than EXPECT, because reading doublet 1 back means nothing unless the put has
    // succeeded.
    ASSERT_TRUE(ENGNdbput(&layer, &z1, &z2, &order, &overspecification));
    EXPECT_EQ(ENGNdbcount(), 1);
    // Numbering starts at 1, so the only doublet is number 1. The receiving variables start at 0,
    // a value none of them should end with, so an output that was never written fails the
    // comparison.
    int n = 1, layerBack = 0, orderBack = 0, overspecificationBack = 0;
    Point a, b;
    ENGNdbsend(&n, &layerBack, &a, &b, &orderBack, &overspecificationBack);
    EXPECT_EQ(std::make_tuple(layerBack, a, b, orderBack, overspecificationBack),
              std::make_tuple(1, z1, z2, 3, 2));
    // The engine's true is -1; the front end sees bool.
    int on = -1;
    ENGNdbsetsync(&on);
    EXPECT_TRUE(ENGNdbgetsync());
    int off = 0;
    ENGNdbsetsync(&off);
    EXPECT_FALSE(ENGNdbgetsync());
    ENGNdbclear();
    EXPECT_EQ(ENGNdbcount(), 0);
}

TEST(WrapperTest, ADensityPointComesBackInItsLayerAndTheMarkerReadsAsBool) {
    ENGNvqclear();
    int layer = 2, lost = 0;
    Point z(15.0, -4.0);
    double density = 1025.0, elevation = -3.5;
    ENGNvqaddpoint(&layer, &z, &density, &elevation, &lost);
    EXPECT_EQ(ENGNvqnpoints(), 1);
    // The capacity is pinned as a number here, so a change of the store's limit has to be made in
    // this line too.
    EXPECT_EQ(ENGNvqmaxpoints(), 1000);
    // `lostBack` starts at -1 because the expected answer is 0; starting at 0 would hide an output
    // that was never written.
    int i = 1, layerBack = 0, lostBack = -1;
    Point zBack;
    double densityBack = 0.0, elevationBack = 0.0;
    ENGNvqgetpoint(&i, &layerBack, &zBack, &densityBack, &elevationBack, &lostBack);
    // `i` is passed by pointer, so it is compared as well: the call must leave the index at 1.
    EXPECT_EQ(std::make_tuple(i, layerBack, zBack, densityBack, elevationBack, lostBack),
              std::make_tuple(1, 2, z, 1025.0, -3.5, 0));
    int on = -1;
    EXPECT_EQ(ENGNvqsetsync(&on), 1);
    EXPECT_TRUE(ENGNvqgetsync());
    int off = 0;
    ENGNvqsetsync(&off);
    EXPECT_FALSE(ENGNvqgetsync());
    ENGNvqclear();
    EXPECT_EQ(ENGNvqnpoints(), 0);
}

TEST(WrapperTest, AStringKeyComesBackWithItsLength) {
    ENGNstclear();
    // A key travels as one character code per int. The array is filled with blanks first, so the
    // 27 places after the five letters of RIVER hold blanks and not zeros.
    std::array<int, 32> key{};
    key.fill(' ');
    const std::string text = "RIVER";
    std::copy(text.begin(), text.end(), key.begin());
    int length = static_cast<int>(text.size());
    int open = -1;
    ASSERT_TRUE(ENGNlfstsetstring(key.data(), &length, &open));
    int count = 0;
    ENGNstsendnumstr(&count);
    EXPECT_EQ(count, 1);
    // No segment is added to the string, so 0 is expected; the start value -1 shows that the
    // routine really wrote it.
    int s = 1, lengthBack = 0, openBack = 0, segments = -1;
    double tolerance = 0.0;
    std::array<int, 32> keyBack{};
    ENGNstsendstring(&s, keyBack.data(), &lengthBack, &openBack, &tolerance, &segments);
    EXPECT_EQ(lengthBack, 5);
    EXPECT_EQ(std::string(keyBack.begin(), keyBack.begin() + lengthBack), text);
    // Testing the lowest bit accepts either form of true: -1 & 1 and 1 & 1 both give 1, while 0 &
    // 1 gives 0.
    EXPECT_NE(openBack & 1, 0);
    EXPECT_EQ(segments, 0);
    ENGNstclear();
}

// A square polygon of the polygon store as aquitard polygon entry of `layer`; its entry number.
int AquitardSquare(int layer, double size) {
    // Corners run counterclockwise from the origin; a size of 100 gives (0,0), (100,0), (100,100),
    // (0,100).
    std::array<Point, 4> nodes = {Point(0, 0), Point(size, 0), Point(size, size), Point(0, size)};
    int count = 4;
    std::array<int, 4> key = {'S', 'Q', 'R', 'E'};
    int keyLength = 4;
    ENGNbnputpolygon(nodes.data(), &count, key.data(), &keyLength);
    // The new polygon is the last one, so the count directly after the put is its number; no other
    // put may come in between. With one polygon already stored the count is 2, and 2 is passed on.
    int polygon = ENGNbnnpolygons();
    return ENGNatputpolygon(&layer, &polygon);
}

// One aquitard point as test data. The rows in `column1` and `column2` belong together and must be
// equal in number, since only the first is measured. In the data here kinds 3 and 5 carry rows,
// and the other kinds carry a single `value`.
struct AquitardPointArgs {
    int kind;
    int layer;
    int side;
    int boundary;
    double value;
    std::vector<double> column1;
    std::vector<double> column2;
};

// The arguments are taken by value because the routine wants pointers to modifiable data; callers
// can then pass constants and temporaries, and their own data stays untouched.
void PutAquitardPoint(AquitardPointArgs a, int polygon, Point position) {
    std::array<int, 16> label{};
    label.fill(' ');
    int rows = static_cast<int>(a.column1.size());
    double delta = 0.0;
    ENGNatput(&a.kind, &a.layer, &a.side, &a.boundary, &polygon, &position, &delta, &a.value,
              a.column1.data(), a.column2.data(), &rows, label.data());
}

TEST(WrapperTest, AquitardPointsOfEachKindArriveInTheirKindsCount) {
    ENGNatclear();
    ENGNbnclear();
    const int polygon = AquitardSquare(1, 100.0);
    ASSERT_EQ(polygon, 1);
    // Two points of kind 1 and one of each other kind give the counts 2, 1, 1, 1, 1. All six lie
    // at the same place in the same polygon, so the counts also show that points are not merged by
    // position.
    const std::vector<AquitardPointArgs> points = {
        {1, 1, 1, 0, 8.5, {}, {}},  {1, 1, 2, 0, 9.5, {}, {}},
        {2, 1, 1, 1, 4.0, {}, {}},  {3, 1, 1, 0, 0.0, {1.0, 3.0}, {0.0, 10.0}},
        {4, 1, 2, 0, 12.0, {}, {}}, {5, 1, 1, 0, 0.0, {2.0, 5.0, 7.0}, {1.0, 2.0, 3.0}},
    };
    for (const AquitardPointArgs& p : points) PutAquitardPoint(p, polygon, Point(50, 50));
    EXPECT_EQ(std::make_tuple(ENGNatnresistance(), ENGNatnleaky(), ENGNatnmres(), ENGNatnhead(),
                              ENGNatnmhead()),
              std::make_tuple(2, 1, 1, 1, 1));
    // A point of an unknown polygon entry or with a negative row count is not stored.
    PutAquitardPoint({1, 1, 1, 0, 1.0, {}, {}}, 99, Point(50, 50));
    // This point is put directly because `PutAquitardPoint` takes the row count from a vector's
    // size, which is never negative.
    AquitardPointArgs negative{3, 1, 1, 0, 0.0, {}, {}};
    std::array<int, 16> label{};
    // `bad` holds the valid entry 1, so the row count of -1 is the only reason left to turn the
    // point away.
    int rows = -1, bad = polygon;
    double delta = 0.0;
    Point position(50, 50);
    ENGNatput(&negative.kind, &negative.layer, &negative.side, &negative.boundary, &bad, &position,
              &delta, &negative.value, nullptr, nullptr, &rows, label.data());
    // The counts are those from before the two puts: a stored kind 1 point would have made the
    // first 3, a stored kind 3 point the second 2.
    EXPECT_EQ(std::make_tuple(ENGNatnresistance(), ENGNatnmres()), std::make_tuple(2, 1));
    ENGNatclear();
    ENGNbnclear();
}

// A multi-resistance point read back through the send wrapper: its layer and side, place,
// table rows, the polygon store's number of its polygon and its label.
TEST(WrapperTest, AnAquitardPointComesBackThroughSend) {
    ENGNatclear();
    ENGNbnclear();
    // A polygon of the store that is no aquitard polygon, so that the store's number (2) and the
    // aquitard entry number (1) differ.
    std::array<Point, 3> other = {Point(500, 500), Point(600, 500), Point(550, 600)};
    int otherCount = 3;
    std::array<int, 1> otherKey = {'T'};
    int otherKeyLength = 1;
    ENGNbnputpolygon(other.data(), &otherCount, otherKey.data(), &otherKeyLength);
    const int entry = AquitardSquare(1, 100.0);
    ASSERT_EQ(entry, 1);
    std::array<int, 16> label{};
    label.fill(' ');
    const std::string text = "[P7]";
    std::copy(text.begin(), text.end(), label.begin());
    int kind = 3, layer = 1, side = 2, boundary = 0, polygon = entry, rows = 2;
    Point position(40, 60);
    double delta = 0.5, value = 0.0;
    std::vector<double> column1 = {1.0, 3.0}, column2 = {0.0, 10.0};
    ENGNatput(&kind, &layer, &side, &boundary, &polygon, &position, &delta, &value, column1.data(),
              column2.data(), &rows, label.data());
    // The number counts within the kind: this is the first point of kind 3.
    int n = 1;
    // The row count must be certain before the send, which is given no capacity for the column
    // arrays; `back1` and `back2` have room for exactly two rows.
    ASSERT_EQ(ENGNatmrespairs(&n), 2);

    int layerBack = 0, upper = -1, rowsBack = 0, polygonBack = 0, labelLength = 0;
    Point positionBack;
    double deltaBack = 0.0, valueBack = 0.0;
    std::vector<double> back1(2), back2(2);
    std::array<int, 16> labelBack{};
    ENGNatsend(&kind, &layerBack, &upper, &n, &positionBack, &deltaBack, &valueBack, back1.data(),
               back2.data(), &rowsBack, &polygonBack, labelBack.data(), &labelLength);
    EXPECT_EQ(layerBack, 1);
    // The side is put in as 2 but comes back as a flag for the upper side, so 2 becomes 0.
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(positionBack, position);
    EXPECT_EQ(deltaBack, delta);
    EXPECT_EQ(rowsBack, 2);
    EXPECT_EQ(back1, column1);
    EXPECT_EQ(back2, column2);
    EXPECT_EQ(polygonBack, 2);
    EXPECT_EQ(labelBack, label);
    // The length covers the whole label field with its trailing blanks, not just the four
    // characters of the text.
    EXPECT_EQ(labelLength, 16);
    ENGNatclear();
    ENGNbnclear();
}

// A value that single precision cannot hold: the aquitard quantities come back in single precision
// widened to double, whatever the fitted value is in double. The fit reports to the window.
using AquitardWrapperTest = ViewTest;

TEST_F(AquitardWrapperTest, QuantitiesComeBackInSinglePrecision) {
    start();
    ENGNatclear();
    ENGNbnclear();
    const double value = 7.123456789012345;
    // Guards the test itself: if the value survived rounding to float unchanged, the comparisons
    // below could not tell single from double precision.
    ASSERT_NE(static_cast<double>(static_cast<float>(value)), value);
    const int resistance = AquitardSquare(1, 100.0);
    PutAquitardPoint({1, 1, 1, 0, value, {}, {}}, resistance, Point(50, 50));
    PutAquitardPoint({4, 1, 2, 0, value, {}, {}}, resistance, Point(50, 50));
    // A second square over the same area gives the leaky point its own aquitard entry, apart from
    // the points of kinds 1 and 4.
    const int leaky = AquitardSquare(1, 100.0);
    PutAquitardPoint({2, 1, 1, 1, value, {}, {}}, leaky, Point(50, 50));
    // The fit has to follow all the puts and precede the reads, as the wrappers below return
    // fitted values.
    zyfon::atsolve(1, 2500, true);
    struct Quantity {
        const char* name;
        double (*wrapper)(int*, int*, Point*, double*);
        int layer;
        int layer2;
    };
    const Quantity quantities[] = {
        {"resistivity", ENGNatresistivitys, 1, 1},
        {"leaky resistivity", ENGNatleakyresistivitys, 1, 2},
        {"fixed head", ENGNatfixedheads, 1, 2},
    };
    // Each entry is copied, because the wrappers take pointers to non-const ints and the table is
    // const.
    for (Quantity q : quantities) {
        // Away from the point, on it, and half a unit from two edges: with one point per quantity
        // the value is the same throughout the polygon.
        for (Point z : {Point(10, 10), Point(50, 50), Point(99.5, 0.5)}) {
            double unused = value;
            const double v = q.wrapper(&q.layer, &q.layer2, &z, &unused);
            // Exact equality is intended; a tolerance would also let the unrounded double pass.
            EXPECT_EQ(v, static_cast<double>(static_cast<float>(value))) << q.name << " at " << z;
        }
        // Outside every aquitard polygon nothing is fitted.
        Point outside(150, 50);
        double unused = 0.0;
        EXPECT_EQ(q.wrapper(&q.layer, &q.layer2, &outside, &unused), 0.0) << q.name;
    }
    ENGNatclear();
    ENGNbnclear();
}

TEST(WrapperTest, AConvexQuadrilateralHasItsCornersMeanAsCentre) {
    std::array<Point, 4> square = {Point(0, 0), Point(4, 0), Point(4, 2), Point(0, 2)};
    Point centre;
    // The mean of the corners is ((0+4+4+0)/4, (0+0+2+2)/4) = (2, 1).
    EXPECT_TRUE(ENGNlfarconvex(square.data(), &centre));
    EXPECT_NEAR(centre.real(), 2.0, 1e-12);
    EXPECT_NEAR(centre.imag(), 1.0, 1e-12);
}

TEST(WrapperTest, AnAreaSinkPutComesBackThroughSend) {
    ENGNarclear();
    int kind = 1, layer = 1, side = 1, boundary = 0;
    Point centre(2.0, 1.0);
    std::array<Point, 4> z = {Point(0, 0), Point(4, 0), Point(4, 2), Point(0, 2)};
    double porosity = 0.3, thickness = 1.0, r1 = 0.0, r2 = 0.0, sepHead = 0.0, h1 = 0.0, h2 = 0.0,
           strength = 0.002;
    std::array<int, 16> label{};
    label.fill(' ');
    const std::string text = "[A1]";
    std::copy(text.begin(), text.end(), label.begin());
    ASSERT_TRUE(ENGNlfarput(&kind, &layer, &side, &boundary, &centre, &z[0], &z[1], &z[2], &z[3],
                            &porosity, &thickness, &r1, &r2, &sepHead, &h1, &h2, &strength,
                            label.data()));
    EXPECT_EQ(ENGNarngiven(), 1);
    int layerBack = 0, top = 0, boundaryBack = 0, ordinal = 1, labelLength = 0;
    Point c, b1, b2, b3, b4;
    double p = 0, t = 0, s1 = 0, s2 = 0, hs = 0, g1 = 0, g2 = 0, q = 0;
    std::array<int, 16> labelBack{};
    ASSERT_TRUE(ENGNarsend(&kind, &layerBack, &top, &boundaryBack, &ordinal, &c, &b1, &b2, &b3, &b4,
                           &p, &t, &s1, &s2, &hs, &g1, &g2, &q, labelBack.data(), &labelLength));
    EXPECT_EQ(layerBack, 1);
    // The absolute value of a complex difference is the distance between the two points.
    EXPECT_NEAR(std::abs(c - centre), 0.0, 1e-6);
    EXPECT_NEAR(q, strength, 1e-9);
    EXPECT_EQ(labelLength, 16);
    EXPECT_EQ(std::string(labelBack.begin(), labelBack.begin() + 4), text);
    // The corners come back as a set, possibly in another order.
    for (Point corner : z) {
        // Checking in one direction is enough: the put corners lie at least 2 apart, so no
        // returned corner can match two of them within 1e-6, and four matches use up all four.
        EXPECT_TRUE(std::abs(corner - b1) < 1e-6 || std::abs(corner - b2) < 1e-6 ||
                    std::abs(corner - b3) < 1e-6 || std::abs(corner - b4) < 1e-6)
            << corner;
    }
    // One area sink is stored, so ordinal 2 lies just past the end and the send must report false.
    int none = 2;
    EXPECT_FALSE(ENGNarsend(&kind, &layerBack, &top, &boundaryBack, &none, &c, &b1, &b2, &b3, &b4,
                            &p, &t, &s1, &s2, &hs, &g1, &g2, &q, labelBack.data(), &labelLength));
    ENGNarclear();
}

}  // namespace
}  // namespace aem::test
