/*
 * Checks how polygons are stored, measured, queried, drawn and removed, working on global state
 * that outlives a single call. Entering a polygon orients it counter-clockwise, fixes its
 * tolerances and returns its number from 1, or 0 when it is refused. Geometry results are compared
 * with independent calculations such as the shoelace area and the winding number. Slot 0 of the
 * tolerance arrays holds fractions that are applied when a polygon is entered, so tests that need
 * other fractions set them before that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/model/polygon_store.h"
#include "engine/solver/solver_state.h"
#include "model/polygon_fixture.h"
#include "numerics/near.h"

namespace zyfon::test {
namespace {

// Pi rounded to single precision, about 8.7e-8 above the double value. The angle tests allow far
// less than that, so they can tell which of the two was used.
constexpr double kPiSingle = static_cast<double>(static_cast<float>(std::numbers::pi));

// A non-convex L-shape, a star and a triangle, each given in both orientations below.
const std::vector<Nodes> kShapes = {
    {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}},
    {{0, 3},
     {1, 1},
     {3, 1},
     {1.5, -0.5},
     {2.5, -3},
     {0, -1.5},
     {-2.5, -3},
     {-1.5, -0.5},
     {-3, 1},
     {-1, 1}},
    {{10, 10}, {13, 11}, {11, 14}},
};

Nodes reversed(Nodes nodes) {
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

// Reads the nodes back in stored order; node numbers start at 1.
Nodes stored(int k) {
    Nodes nodes;
    for (int j = 1; j <= bnnsides(k); ++j) nodes.push_back(bnnode(j, k));
    return nodes;
}

TEST_F(PolygonStoreTest, StoresEveryPolygonCounterClockwiseWithItsFirstNodeKept) {
    for (const Nodes& shape : kShapes) {
        for (const Nodes& entered : {shape, reversed(shape)}) {
            const int k = putPolygon(entered, "P" + std::to_string(bnnpolygons() + 1));
            ASSERT_GT(k, 0);
            const Nodes nodes = stored(k);
            EXPECT_EQ(nodes.front(), entered.front());
            // A positive shoelace sum means counter-clockwise.
            EXPECT_GT(shoelace(nodes), 0.0);
            // The same cycle of nodes, in counter-clockwise order.
            const Nodes ccw = shoelace(entered) > 0 ? entered : [&] {
                Nodes r = entered;
                // Reversing all but the first node turns the direction while keeping the start: A,
                // B, C becomes A, C, B.
                std::reverse(r.begin() + 1, r.end());
                return r;
            }();
            EXPECT_EQ(nodes, ccw);
        }
    }
}

TEST_F(PolygonStoreTest, AreaIsTheShoelaceAreaAndPerimeterTheSumOfSides) {
    for (const Nodes& shape : kShapes) {
        const int k = putPolygon(reversed(shape), "K" + std::to_string(bnnpolygons() + 1));
        // The star is listed clockwise, so its shoelace sum is negative. The stored copy is
        // counter-clockwise and its signed area positive, hence the absolute value here.
        const double area = std::abs(shoelace(shape));
        EXPECT_TRUE(isNear(bnsignedarea(k), area, 1e-13, "signed area"));
        double perimeter = 0.0;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            // The remainder closes the outline by joining the last node to the first.
            perimeter += std::abs(shape[(i + 1) % shape.size()] - shape[i]);
        }
        EXPECT_TRUE(isNear(bnperimeter(k), perimeter, 1e-14, "perimeter"));
    }
    // bnarea is compared only after bnrecompute, whereas bnsignedarea above needs no such call.
    bnrecompute();
    for (int k = 1; k <= bnnpolygons(); ++k) {
        EXPECT_TRUE(isNear(bnarea(k), shoelace(stored(k)), 1e-13, "stored area"));
    }
}

TEST_F(PolygonStoreTest, NodeAnglesSumToThoseOfAPolygonWithSinglePrecisionPi) {
    for (const Nodes& shape : kShapes) {
        const int k = putPolygon(shape, "A" + std::to_string(bnnpolygons() + 1));
        const int n = bnnsides(k);
        double sum = 0.0;
        for (int j = 1; j <= n; ++j) sum += bnnodeangle(j, k);
        // Each node angle carries the single-precision excess once, so n nodes add it n times. The
        // L-shape has 6 nodes: the sum is 4 pi plus six times the excess.
        EXPECT_TRUE(isNear(sum, (n - 2) * std::numbers::pi + n * (kPiSingle - std::numbers::pi),
                           1e-12, "angle sum"));
    }
    // The L-shape's reflex corner (node 4, at (1, 1)) has the interior angle 3 pi / 2.
    EXPECT_TRUE(isNear(bnnodeangle(4, 1), 1.5 * std::numbers::pi + (kPiSingle - std::numbers::pi),
                       1e-14, "reflex angle"));
}

TEST_F(PolygonStoreTest, NodeAndSideAccessWrapOnce) {
    const Nodes nodes = square(0, 0, 2);
    const int k = putPolygon(nodes, "SQ");
    // Numbers just outside 1 to 4 are brought back by one turn: 0 becomes 4, 5 becomes 1 and -1
    // becomes 3, which is nodes[2].
    EXPECT_EQ(bnnode(0, k), nodes[3]);
    EXPECT_EQ(bnnode(5, k), nodes[0]);
    EXPECT_EQ(bnnode(-1, k), nodes[2]);
    EXPECT_EQ(bnnodesp(5, k), ComplexF(0, 0));
    EXPECT_EQ(bnnodesp(3, k), ComplexF(2, 2));
    // Side 4 is the closing side, from node 4 back to node 1.
    EXPECT_EQ(bnsidelength(4, k), 2.0);
    EXPECT_EQ(bnwrapside(5, k), 1);
    EXPECT_EQ(bnwrapside(4, k), 4);
    EXPECT_EQ(bnaverage(k), Complex(1, 1));
}

TEST_F(PolygonStoreTest, PointInPolygonAgreesWithTheWindingNumber) {
    for (const Nodes& shape : kShapes) {
        const int k = putPolygon(reversed(shape), "W" + std::to_string(bnnpolygons() + 1));
        const double tol = qvbnstate().nodeTolerance[0];
        std::vector<ComplexF> single;
        for (const Complex& z : shape) single.emplace_back(z);
        // Starting at -4.05 with steps of 0.25 keeps the grid off multiples of 0.5, where all node
        // coordinates lie, so no sample is level with a node.
        for (double x = -4.05; x < 15; x += 0.25) {
            for (double y = -4.05; y < 15; y += 0.25) {
                const Complex z(x, y);
                // Next to the boundary the answer depends on tolerances and on rounding to single
                // precision, so those samples are left out.
                if (boundaryDistance(z, shape) < 1e-3) continue;
                // A clockwise shape winds the other way, so the test is for non-zero, not
                // positive.
                const bool inside = winding(z, shape) != 0;
                EXPECT_EQ(isTrue(lfbninsidepoly(z, k, tol)), inside) << z;
                EXPECT_EQ(isTrue(lfbnoutsidepoly(z, k, 1e-8)), !inside) << z;
                // The two list versions get the nodes as written, the star clockwise among them,
                // while the stored polygon was entered reversed. Agreement here shows that
                // orientation does not matter.
                EXPECT_EQ(isTrue(lfbninsidelist(z, static_cast<int>(shape.size()), shape)), inside)
                    << z;
                EXPECT_EQ(
                    isTrue(lfbninsidenodes(ComplexF(z), static_cast<int>(single.size()), single)),
                    inside)
                    << z;
            }
        }
    }
}

TEST_F(PolygonStoreTest, BoundaryPointsCountAsInside) {
    const int k = putPolygon(square(0, 0, 2), "SQ");
    const double tol = qvbnstate().nodeTolerance[0];
    // Nodes, side points of a convex polygon (all-left acceptance), and a point level with the
    // box, just left of it but within the node tolerance of the leftmost node.
    for (const Complex z :
         {Complex(0, 0), Complex(2, 2), Complex(1, 0), Complex(2, 1.5), Complex(-1e-8, 0.0)}) {
        EXPECT_TRUE(isTrue(lfbninsidepoly(z, k, tol))) << z;
        EXPECT_FALSE(isTrue(lfbnoutsidepoly(z, k, 1e-8))) << z;
    }
    // Outside the box in both x and y: rejected before any sum.
    EXPECT_FALSE(isTrue(lfbninsidepoly(Complex(-1e-12, -1e-12), k, 1.0)));
    // Level with the box but left of it, and about 1 away from the nearest node.
    EXPECT_FALSE(isTrue(lfbninsidepoly(Complex(-1e-3, 1.0), k, tol)));
}

TEST_F(PolygonStoreTest, ReflexCornerNeighbourhoodOfANonConvexPolygon) {
    const int k = putPolygon(kShapes[0], "L");
    const double tol = qvbnstate().nodeTolerance[0];
    // The point is node 4 itself. The next two step diagonally to either side of it: (0.99, 0.99)
    // is in the L, while (1.01, 1.01) is in the notch, still within the bounding box.
    EXPECT_TRUE(isTrue(lfbninsidepoly(Complex(1, 1), k, tol)));
    EXPECT_TRUE(isTrue(lfbninsidepoly(Complex(0.99, 0.99), k, tol)));
    EXPECT_FALSE(isTrue(lfbninsidepoly(Complex(1.01, 1.01), k, tol)));
}

TEST_F(PolygonStoreTest, TolerancesFollowTheFractionsAtPreparation) {
    qvbnstate().nodeTolerance[0] = 1e-3;
    qvbnstate().sideTolerance[0] = 1e-2;
    const int k = putPolygon({{0, 0}, {3, 0}, {0, 4}}, "T");  // mean side 4
    // The sides are 3, 5 and 4, so the mean is 4 and the tolerance 1e-3 * 4 = 4e-3.
    EXPECT_TRUE(isNear(qvbnstate().nodeTolerance[k], 4e-3, 1e-15));
    EXPECT_TRUE(isNear(qvbnstate().sideTolerance[k], 4e-2, 1e-15));
    // Changing the fraction afterwards must leave the tolerance of a polygon already entered as it
    // was.
    qvbnstate().nodeTolerance[0] = 1.0;
    EXPECT_TRUE(isNear(qvbnstate().nodeTolerance[k], 4e-3, 1e-15));
}

TEST_F(PolygonStoreTest, BoxOfAPolygonJustEnteredIsItsOwn) {
    // A polygon entered after a reset does not inherit the box of the slot's previous polygon.
    putPolygon(square(-10, -10, 1), "OLD");
    bnrecompute();
    bnreset();
    // No bnrecompute follows, so the box has to be right without one. Merged with the old box, it
    // would start at -10 instead of 5.
    const int k = putPolygon(square(5, 5, 2), "NEW");
    EXPECT_TRUE(isTrue(lfbninsidepoly(bnaverage(k), k, qvbnstate().tolerance)));
    const PolygonBox& box = qvbn().box[k];
    EXPECT_EQ(std::make_pair(box.xmin, box.ymin), std::make_pair(5.0, 5.0));
    EXPECT_EQ(std::make_pair(box.xmax, box.ymax), std::make_pair(7.0, 7.0));
}

TEST_F(PolygonStoreTest, RefusesPolygonsOutsideTheLimitsAndKeepsWhatIsStored) {
    putPolygon(square(0, 0, 1), "KEEP");
    Nodes many;
    for (int i = 0; i < 101; ++i) {
        const double a = 2 * std::numbers::pi * i / 101;
        many.emplace_back(std::cos(a), std::sin(a));
    }
    // REPEAT has two equal nodes in a row; CLOSED repeats its first node at the end, although the
    // closing side is implied. The last three have valid nodes and fail on the key: empty, longer
    // than 32 characters, or containing a blank, which ends a key in the key buffer.
    const std::vector<std::pair<Nodes, std::string>> refused = {
        {{{0, 0}, {1, 0}}, "TWO"},
        {many, "MANY"},
        {{{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "REPEAT"},
        {{{0, 0}, {1, 0}, {0, 1}, {0, 0}}, "CLOSED"},
        {square(0, 0, 1), ""},
        {square(0, 0, 1), std::string(33, 'K')},
        {square(0, 0, 1), "TWO WORDS"},
    };
    for (const auto& [nodes, key] : refused) {
        EXPECT_EQ(putPolygon(nodes, key), 0) << key;
    }
    // A refused polygon leaves nothing behind: still one polygon and its 4 pool nodes.
    EXPECT_EQ(bnnpolygons(), 1);
    EXPECT_EQ(qvbn().poolCount, 4);
    int length = 0;
    std::string key;
    bngetkey(32, length, key, 1);
    EXPECT_EQ(key.substr(0, length), "KEEP");
    // A key of exactly 32 characters is accepted.
    EXPECT_EQ(putPolygon(square(0, 0, 1), std::string(32, 'K')), 2);
}

TEST_F(PolygonStoreTest, RefusesBeyondThePolygonAndPoolLimits) {
    for (int k = 1; k <= kMaxPolygons; ++k)
        ASSERT_EQ(putPolygon(square(k, 0, 1), "P" + std::to_string(k)), k);
    EXPECT_EQ(putPolygon(square(0, 0, 1), "ONEMORE"), 0);
    EXPECT_EQ(bnnpolygons(), kMaxPolygons);

    bnreset();
    // Leaves room for three more nodes, so the square's four are refused and the triangle's three
    // just fit.
    qvbn().poolCount = kMaxPolygonPoolNodes - 3;
    EXPECT_EQ(putPolygon(square(0, 0, 1), "FULL"), 0);
    EXPECT_EQ(putPolygon({{0, 0}, {1, 0}, {0, 1}}, "FITS"), 1);
}

TEST_F(PolygonStoreTest, KeysFollowThePolygonsThroughRemoval) {
    putPolygon(square(0, 0, 1), "first");
    putPolygon(square(2, 0, 1), "Second");
    putPolygon(square(4, 0, 1), "third");
    const int pool = qvbn().poolCount;
    bnremovelast();
    bnremovelast();
    EXPECT_EQ(bnnpolygons(), 1);
    // The freed number 2 is given out again, but the new nodes go after the 12 used so far, making
    // 16.
    EXPECT_EQ(putPolygon(square(6, 0, 1), "again"), 2);
    // The key space is reused, the pool nodes are not.
    EXPECT_EQ(qvbn().poolCount, pool + 4);
    EXPECT_EQ(bnnode(1, 2), Complex(6, 0));
    for (const auto& [k, expected] : {std::pair{1, "first"}, {2, "again"}, {3, ""}}) {
        // Starting at -1 makes an unset length show up, because substr would then return the whole
        // padded text.
        int length = -1;
        std::string key;
        // The key comes back padded with blanks to 32 characters. Number 3 no longer exists and
        // gives length 0 and blanks only.
        bngetkey(32, length, key, k);
        EXPECT_EQ(key.substr(0, length), expected);
        EXPECT_EQ(key, std::string(expected) + std::string(32 - std::string(expected).size(), ' '));
    }
    // The buffer holds the keys one after another, each followed by a blank.
    EXPECT_EQ(std::string(qvbnstate().keys.data(), qvbnstate().keyUsed), "first again ");
    bnremovelast();
    bnremovelast();
    // Only two polygons were left, so this call meets an empty store and must not take the count
    // below 0.
    bnremovelast();
    EXPECT_EQ(bnnpolygons(), 0);
    EXPECT_EQ(qvbnstate().keyUsed, 0);
}

TEST_F(PolygonStoreTest, GetPolygonCopiesNodesAndKeyCodes) {
    const Nodes nodes = {{0, 0}, {3, 0}, {3, 2}, {1, 3}};
    putPolygon(nodes, "Zone_7");
    std::vector<Complex> out(kMaxPolygonNodes);
    std::vector<std::int32_t> key(32, 0);
    int n = 0;
    int length = 0;
    bngetpolygon(out, n, key, length, 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Nodes(out.begin(), out.begin() + n), nodes);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(std::vector<std::int32_t>(key.begin(), key.begin() + length), keyCodes("Zone_7"));
    // The array was filled with 0, so a blank here shows that the rest is padded after the six key
    // codes.
    EXPECT_EQ(key[6], ' ');
}

TEST_F(PolygonStoreTest, CachesAnswerOnlyForTheirOwnPointAndSide) {
    putPolygon(square(0, 0, 1), "A");
    putPolygon(square(2, 0, 1), "B");
    const Complex z(0.5, 0.25);
    // The arguments are the point, the value 7, the side and the polygon. A fetch returns 0 when
    // nothing matches.
    bncachestore(z, 7, 5, 1);  // side 5 wraps to side 1
    EXPECT_EQ(bncachefetch(z, 1, 1), 7);
    EXPECT_EQ(bncachefetch(z, 2, 1), 0);
    // Points must match exactly; a difference of 1e-8 is already a miss.
    EXPECT_EQ(bncachefetch(Complex(0.5, 0.25000001), 1, 1), 0);
    // The pt forms look up by point and polygon, whatever the side.
    EXPECT_EQ(bncachefetchpt(z, 1), 7);
    bnmarkstore(z, 3, 2);
    EXPECT_TRUE(isTrue(lfbnmarked(z, 3, 2)));
    EXPECT_FALSE(isTrue(lfbnmarked(z, 2, 2)));
    EXPECT_TRUE(isTrue(lfbnmarkedpt(z, 2)));
    EXPECT_FALSE(isTrue(lfbnmarkedpt(z, 1)));
    bncacheclear();
    bnmarkclear();
    EXPECT_EQ(bncachefetchpt(z, 1), 0);
    EXPECT_FALSE(isTrue(lfbnmarkedpt(z, 2)));
}

TEST_F(PolygonStoreTest, MarkPointLocksNodeAndSideEntriesUntilUnmarked) {
    // Set before the polygons are entered, because their tolerances are fixed then: about 1e-3 for
    // A and 2e-3 for B, whose sides are twice as long.
    qvbnstate().nodeTolerance[0] = 1e-3;
    qvbnstate().sideTolerance[0] = 1e-3;
    putPolygon(square(0, 0, 1), "A");
    putPolygon(square(0, 0, 2), "B");
    // At node 2 of A and on its side 2 (from node 2 up); on side 1 of B, away from its nodes.
    const Complex z(1.0, 1e-4);
    // A point near a node gets a cache entry under the node's number, and a point near a side gets
    // a mark under the side's number. For B the point is 1e-4 from side 1 but about 1 from the
    // nearest node, so only the mark is made.
    bnmarkpoint(z);
    EXPECT_EQ(bncachefetch(z, 2, 1), kTrue);
    EXPECT_TRUE(isTrue(lfbnmarked(z, 2, 1)));
    EXPECT_EQ(bncachefetchpt(z, 2), 0);
    EXPECT_TRUE(isTrue(lfbnmarked(z, 1, 2)));
    // The kernels' own clears leave locked entries in place.
    bncacheclear();
    bnmarkclear();
    EXPECT_EQ(bncachefetch(z, 2, 1), kTrue);
    EXPECT_TRUE(isTrue(lfbnmarked(z, 1, 2)));
    // Unlike the two clears, this removes locked entries as well.
    bnunmarkall();
    EXPECT_EQ(bncachefetch(z, 2, 1), 0);
    EXPECT_FALSE(isTrue(lfbnmarked(z, 1, 2)));
}

TEST_F(PolygonStoreTest, DrawsClosedOutlinesWhenTheSwitchIsOn) {
    putPolygon({{0, 0}, {2, 0}, {0, 2}}, "A");
    putPolygon(square(5, 5, 1), "B");
    std::vector<std::pair<ComplexF, int>> calls;
    const PlotPen pen = [&](const ComplexF& z, int p) { calls.emplace_back(z, p); };
    bndrawall(pen);
    EXPECT_TRUE(calls.empty());
    qvbn().draw = kTrue;
    bndrawall(pen);
    // Each outline starts with pen 0 at its first node and returns there with pen 1, so a triangle
    // takes four calls and a square five.
    const std::vector<std::pair<ComplexF, int>> expected = {{{0, 0}, 0}, {{2, 0}, 1}, {{0, 2}, 1},
                                                            {{0, 0}, 1}, {{5, 5}, 0}, {{6, 5}, 1},
                                                            {{6, 6}, 1}, {{5, 6}, 1}, {{5, 5}, 1}};
    EXPECT_EQ(calls, expected);
}

TEST_F(PolygonStoreTest, NodeCirclesOfARectangle) {
    const std::vector<ComplexF> nodes = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    ComplexF centre;
    float inner = 0;
    float outer = 0;
    bnnodecircles(centre, inner, outer, 4, nodes);
    EXPECT_EQ(centre, ComplexF(2, 1));
    // The inner radius reaches the nearest side, 1 from the centre; the outer one reaches the
    // corners, sqrt(2 * 2 + 1 * 1).
    EXPECT_TRUE(isNear(inner, 1.0f, 1e-6));
    EXPECT_TRUE(isNear(outer, std::sqrt(5.0f), 1e-6));
}

TEST_F(PolygonStoreTest, ResetRestoresDefaultsAndClearKeepsTolerances) {
    // Values that differ from the defaults, so that what is kept and what is restored can be told
    // apart.
    qvbnstate().tolerance = 0.5;
    qvbnstate().singleTolerance = 0.5f;
    qvbnstate().nodeTolerance[0] = 1e-4;
    qvbn().draw = kTrue;
    putPolygon(square(0, 0, 1), "A");
    bnrecompute();
    bnsetsync(kFalse);
    QvMn.modelChanged = kFalse;

    bnclear();
    EXPECT_EQ(bnnpolygons(), 0);
    EXPECT_EQ(qvbn().poolCount, 0);
    EXPECT_EQ(qvbnstate().keyUsed, 0);
    EXPECT_EQ(qvbnstate().tolerance, 0.5);
    // bnclear drops the polygon but leaves its computed area in place; bnreset below sets it to 0.
    EXPECT_EQ(bnarea(1), 1.0);
    EXPECT_FALSE(isTrue(bngetsync()));
    EXPECT_TRUE(isTrue(QvMn.modelChanged));  // the solution no longer holds

    // Lowered again so that the check below sees bnreset raise the flag itself.
    QvMn.modelChanged = kFalse;
    bnreset();
    EXPECT_EQ(qvbnstate().tolerance, 1e-8);
    EXPECT_EQ(qvbnstate().singleTolerance, 0.001f);
    EXPECT_EQ(bnarea(1), 0.0);
    EXPECT_TRUE(isTrue(bngetsync()));
    EXPECT_TRUE(isTrue(QvMn.modelChanged));
    // The fractions and the draw switch are settings that outlive a reset.
    EXPECT_EQ(qvbnstate().nodeTolerance[0], 1e-4);
    EXPECT_TRUE(isTrue(qvbn().draw));
}

TEST_F(PolygonStoreTest, LayoutRecordListsTheClosedOutline) {
    putPolygon({{100, -2.5}, {101, -2.5}, {100, 0.125}}, "ZONE1");
    std::vector<std::string> lines;
    const LayoutWriter write = [&](std::string_view line) { lines.emplace_back(line); };
    bnlayoutrecord(1, write);
    // The count is 4 for three nodes because the first is written again to close the outline. The
    // key is padded to 32 characters and numbers use a D exponent: 0.125 becomes 1.25D-01.
    const std::vector<std::string> expected = {
        "\"polygon\" \"ZONE1                           \"       4",
        "  1.000000000000000D+02 -2.500000000000000D+00",
        "  1.010000000000000D+02 -2.500000000000000D+00",
        "  1.000000000000000D+02  1.250000000000000D-01",
        "  1.000000000000000D+02 -2.500000000000000D+00"};
    EXPECT_EQ(lines, expected);
    // A polygon whose key text is missing (the key buffer read back shorter) has an empty key.
    qvbnstate().keyUsed = 0;
    lines.clear();
    bnlayoutrecord(1, write);
    EXPECT_EQ(lines.front(), "\"polygon\" \"\"        4");
}

TEST(PolygonBoundingCheck, IsTheSquareOfThePrincipalLogarithm) {
    EXPECT_TRUE(isNear(bnboundingcheck(Complex(1, 0)), Complex(0, 0), 1e-15));
    EXPECT_TRUE(isNear(bnboundingcheck(Complex(std::numbers::e, 0)), Complex(1, 0), 1e-15));
    // The principal logarithm of i is i pi / 2, and its square is -pi * pi / 4.
    EXPECT_TRUE(isNear(bnboundingcheck(Complex(0, 1)),
                       Complex(-std::numbers::pi * std::numbers::pi / 4, 0), 1e-15));
}

}  // namespace
}  // namespace zyfon::test
