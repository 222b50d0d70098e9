// The wrappers of the element families' exchange routines: what the front end puts in comes back
// through the matching send wrapper, and logical results and sync markers arrive as bool.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <string>

#include "gui/EngineRoutines.h"

namespace aem::test {
namespace {

using Point = std::complex<double>;

// The store is emptied before and after, because the counts of 1 and 0 hold only from an empty
// store, and doublet 1 is the one just put only if nothing was there before it.
TEST(WrapperTest, ADoubletPutComesBackAndItsMarkerReadsAsBool) {
    ENGNdbclear();
    int layer = 1, order = 3, overspecification = 2;
    Point z1(-10.0, 5.0), z2(20.0, 5.0);
    ASSERT_TRUE(ENGNdbput(&layer, &z1, &z2, &order, &overspecification));
    EXPECT_EQ(ENGNdbcount(), 1);
    // The output variables start at values that differ from what was put (0 against 1, 3 and 2),
    // so an output the send routine leaves untouched fails the comparison.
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

// A key travels as one int per character in a blank-filled array of 32, with its length passed
// separately.
TEST(WrapperTest, AStringKeyComesBackWithItsLength) {
    ENGNstclear();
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
    // The segment count starts at -1, so the 0 expected below must have been written by the send
    // routine.
    int s = 1, lengthBack = 0, openBack = 0, segments = -1;
    double tolerance = 0.0;
    std::array<int, 32> keyBack{};
    ENGNstsendstring(&s, keyBack.data(), &lengthBack, &openBack, &tolerance, &segments);
    EXPECT_EQ(lengthBack, 5);
    EXPECT_EQ(std::string(keyBack.begin(), keyBack.begin() + lengthBack), text);
    // Only the lowest bit is tested, so both -1 and 1 would pass as an open string.
    EXPECT_NE(openBack & 1, 0);
    EXPECT_EQ(segments, 0);
    ENGNstclear();
}

// The corners average to ((0+4+4+0)/4, (0+0+2+2)/4) = (2, 1).
TEST(WrapperTest, AConvexQuadrilateralHasItsCornersMeanAsCentre) {
    std::array<Point, 4> square = {Point(0, 0), Point(4, 0), Point(4, 2), Point(0, 2)};
    Point centre;
    EXPECT_TRUE(ENGNlfarconvex(square.data(), &centre));
    EXPECT_NEAR(centre.real(), 2.0, 1e-12);
    EXPECT_NEAR(centre.imag(), 1.0, 1e-12);
}

// The same kind goes into put and send, and the ordinal counts from 1. The centre handed in is the
// mean of the four corners, so it agrees with the geometry that has to come back.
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
    EXPECT_NEAR(std::abs(c - centre), 0.0, 1e-6);
    EXPECT_NEAR(q, strength, 1e-9);
    // The length that comes back is that of the whole blank-filled label, 16, although the text
    // fills only 4 places; hence the fixed 4 in the comparison below.
    EXPECT_EQ(labelLength, 16);
    EXPECT_EQ(std::string(labelBack.begin(), labelBack.begin() + 4), text);
    // The corners come back as a set, possibly in another order.
    for (Point corner : z) {
        EXPECT_TRUE(std::abs(corner - b1) < 1e-6 || std::abs(corner - b2) < 1e-6 ||
                    std::abs(corner - b3) < 1e-6 || std::abs(corner - b4) < 1e-6)
            << corner;
    }
    // Only one sink is stored, so ordinal 2 lies past the end and send reports that by returning
    // false.
    int none = 2;
    EXPECT_FALSE(ENGNarsend(&kind, &layerBack, &top, &boundaryBack, &none, &c, &b1, &b2, &b3, &b4,
                            &p, &t, &s1, &s2, &hs, &g1, &g2, &q, labelBack.data(), &labelLength));
    ENGNarclear();
}

}  // namespace
}  // namespace aem::test
