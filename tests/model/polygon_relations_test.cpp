/*
 * Checks how segments, path steps and polygons relate to each other, partly from tables worked by
 * hand and partly against geometry computed separately. Polygons go into the global store through
 * putPolygon, and the relation functions then take the numbers it returns, so a loop that enters
 * new pairs resets the store first. Intersections come out through a shared cut list: it is
 * cleared, bnintersect is called with rising piece numbers until it reports done, and the points
 * are copied out after a call that found a piece. The areas of those pieces are then compared with
 * two constructions that do not use the engine's cutting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/model/polygon_relations.h"
#include "engine/model/polygon_store.h"
#include "model/polygon_fixture.h"
#include "numerics/near.h"

namespace zyfon::test {
namespace {

using PolygonRelationsTest = PolygonStoreTest;

// The segment P-Q is tested against A-B; the text names the row when an expectation fails.
struct SegmentCase {
    const char* what;
    Complex P, Q, A, B;
    bool crosses;
};

// Works on bare points, so the store fixture is not needed. A contact at an end of either segment
// is no crossing, and neither is any overlap of segments on one line.
TEST(PolygonSegmentCross, CrossesOnlyAwayFromTheEnds) {
    const Complex A(-1, 0);
    const Complex B(1, 0);
    const std::vector<SegmentCase> cases = {
        {"proper crossing", {0.25, -1}, {0.25, 1}, A, B, true},
        {"ends at A", {-1, -1}, A, A, B, false},
        {"through B", {1, -1}, {1, 1}, A, B, false},
        {"starts on A-B", {0, 0}, {0, 1}, A, B, false},
        {"ends on A-B", {0, 1}, {0, 0}, A, B, false},
        {"short of A-B", {0, 2}, {0, 1}, A, B, false},
        {"beyond B", {2, -1}, {2, 1}, A, B, false},
        {"parallel", {-1, 1}, {1, 1}, A, B, false},
        {"collinear within A-B", {-0.5, 0}, {0.5, 0}, A, B, false},
        {"collinear apart", {2, 0}, {3, 0}, A, B, false},
    };
    for (const SegmentCase& c : cases) {
        Complex X;
        EXPECT_EQ(isTrue(lfbnsegcross(c.P, c.Q, c.A, c.B, X)), c.crosses) << c.what;
    }
    // The crossing lies a quarter of the way along P-Q, from y = -1 to 3, so a result that merely
    // took the middle would give y = 1 and fail.
    Complex X;
    ASSERT_TRUE(isTrue(lfbnsegcross({0.25, -1}, {0.25, 3}, A, B, X)));
    EXPECT_TRUE(isNear(X, Complex(0.25, 0), 1e-15));
}

TEST_F(PolygonRelationsTest, SegmentAgainstAPolygon) {
    const int k = putPolygon(square(0, 0, 1), "SQ");
    // Only passing through the boundary counts: the segment that leaves the square crosses, while
    // one wholly inside and one wholly outside do not.
    EXPECT_TRUE(isTrue(lfbnsegcrosspoly({0.5, 0.5}, {2, 0.5}, k)));
    EXPECT_FALSE(isTrue(lfbnsegcrosspoly({0.25, 0.5}, {0.75, 0.5}, k)));
    EXPECT_FALSE(isTrue(lfbnsegcrosspoly({2, 0.5}, {3, 0.5}, k)));
}

TEST_F(PolygonRelationsTest, FirstCrossingOfAPathStep) {
    const int k = putPolygon(square(0, 0, 1), "SQ");
    Complex X;
    int side = 0;
    // Across the whole square from the left: the nearest crossing is on side 4 (x = 0).
    for (auto first : {bnfirstcross, bnfirstcross2}) {
        // The first two points are the step; the third lies before its start and the fourth beyond
        // its end. Side j runs from node j to the next, so side 4 is x = 0 and side 2 is x = 1.
        // The step meets both, and the one nearer its start is reported.
        ASSERT_TRUE(isTrue(first({-1, 0.5}, {3, 0.5}, {-2, 0.5}, {4, 0.5}, X, side, k)));
        EXPECT_EQ(side, 4);
        EXPECT_TRUE(isNear(X, Complex(0, 0.5), 1e-15));
        EXPECT_FALSE(isTrue(first({-1, 2}, {3, 2}, {-2, 2}, {4, 2}, X, side, k)));
    }
    // A path that only touches the corner (0, 0), the square on one side of it, does not cross.
    for (auto first : {bnfirstcross, bnfirstcross2}) {
        EXPECT_FALSE(isTrue(first({-1, 1}, {1, -1}, {-2, 2}, {2, -2}, X, side, k)));
    }
}

TEST_F(PolygonRelationsTest, SecondVariantCountsANodeOnceAsAnExit) {
    const int k = putPolygon(square(0, 0, 1), "SQ");
    Complex X;
    int side = 0;
    // Leaving through the corner (0, 0): counted on side 1, the side that starts there.
    ASSERT_TRUE(isTrue(bnfirstcross2({0.5, 0.5}, {-1, -1}, {0.75, 0.75}, {-2, -2}, X, side, k)));
    EXPECT_EQ(side, 1);
    EXPECT_TRUE(isNear(X, Complex(0, 0), 1e-14));
    // The corner is the end of side 4 as well as the start of side 1. Refusing it on side 4 is
    // what keeps one passage through a node from being counted twice.
    EXPECT_FALSE(isTrue(lfbnsidecross2({0.5, 0.5}, {-1, -1}, {0.75, 0.75}, {-2, -2}, 4, k, X)));
    // The first variant finds the corner from both sides that meet there.
    EXPECT_TRUE(isTrue(lfbnsidecross({0.5, 0.5}, {-1, -1}, {0.75, 0.75}, {-2, -2}, 1, k, X)));
    EXPECT_TRUE(isTrue(lfbnsidecross({0.5, 0.5}, {-1, -1}, {0.75, 0.75}, {-2, -2}, 4, k, X)));
}

// The two results are separate: both are false when p surrounds q or lies apart from it, so "not
// inside" alone does not mean that the boundaries cross.
struct ContainmentCase {
    const char* what;
    Nodes p, q;
    bool inside;
    bool crossing;
};

TEST_F(PolygonRelationsTest, PolygonInsidePolygon) {
    const std::vector<ContainmentCase> cases = {
        {"nested", square(1, 1, 1), square(0, 0, 4), true, false},
        {"around", square(0, 0, 4), square(1, 1, 1), false, false},
        {"overlapping", square(0, 0, 2), square(1, 1, 2), false, true},
        {"apart", square(0, 0, 1), square(5, 5, 1), false, false},
        {"touching with a node", {{0, 1}, {2, 1}, {1, 3}}, square(0, 0, 4), true, false},
        // Sides along the container's boundary are not crossings; a side that runs on beyond it,
        // or spans a notch of the container between two nodes inside it, is.
        {"in a corner", square(0, 0, 1), square(0, 0, 4), true, false},
        {"along part of a side", square(1, 0, 1), square(0, 0, 4), true, false},
        {"along a side and beyond", {{2, 0}, {6, 0}, {6, 1}, {2, 1}}, square(0, 0, 4), false, true},
        {"across a notch",
         {{1, 2}, {5, 2}, {5, 3}, {1, 3}},
         {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}},
         false,
         true},
        {"in a notched container",
         {{0, 0}, {6, 0}, {6, 1}, {0, 1}},
         {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}},
         true,
         false},
    };
    for (const ContainmentCase& c : cases) {
        // Without the reset the keys "P" and "Q" would be duplicates from the second case on, and
        // the store would refuse them.
        bnreset();
        const int p = putPolygon(c.p, "P");
        const int q = putPolygon(c.q, "Q");
        // Starts as true, so the cases expecting false show that the function writes the flag
        // itself.
        Logical crossing = kTrue;
        EXPECT_EQ(isTrue(lfbninpoly(p, q, crossing)), c.inside) << c.what;
        EXPECT_EQ(isTrue(crossing), c.crossing) << c.what;
    }
    Logical crossing = kTrue;
    // Polygon 1 is still the p of the last case. A polygon is neither inside itself nor crossing
    // itself.
    EXPECT_FALSE(isTrue(lfbninpoly(1, 1, crossing)));
    EXPECT_FALSE(isTrue(crossing));
}

// Boundaries cross when part of one lies inside the other and part outside; shared sides and
// nodes do not count, so nested and side-by-side polygons that touch do not cross. The same at
// the origin and 1e5 away, and either way round.
TEST_F(PolygonRelationsTest, BoundariesCrossOnlyWhereTheyOverlapWithoutNesting) {
    struct Case {
        const char* what;
        Nodes p, q;
        bool cross;
    };
    // The notch is open at the top, between x = 2 and 4 above y = 1. The bar from x = 1 to 5 at y
    // = 2 to 3 has all four corners inside this polygon and still crosses it, so testing the nodes
    // alone would miss the case.
    const Nodes notched = {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}};
    const std::vector<Case> cases = {
        {"overlapping", square(0, 0, 2), square(1, 1, 2), true},
        {"a bar through a square", {{1, -1}, {2, -1}, {2, 5}, {1, 5}}, square(0, 0, 4), true},
        {"along a side and beyond", {{2, 0}, {6, 0}, {6, 1}, {2, 1}}, square(0, 0, 4), true},
        {"across a notch", {{1, 2}, {5, 2}, {5, 3}, {1, 3}}, notched, true},
        {"a corner through a side", {{3, 1}, {5, 2}, {3, 3}}, square(0, 0, 4), true},
        {"nested", square(1, 1, 1), square(0, 0, 4), false},
        {"nested in a corner", square(0, 0, 1), square(0, 0, 4), false},
        {"nested along part of a side", square(1, 0, 1), square(0, 0, 4), false},
        {"touching from inside with a node", {{0, 1}, {2, 1}, {1, 3}}, square(0, 0, 4), false},
        {"in a notched container", {{0, 0}, {6, 0}, {6, 1}, {0, 1}}, notched, false},
        {"sharing a side", square(0, 0, 4), square(4, 0, 4), false},
        {"sharing part of a side", square(0, 0, 4), square(4, 2, 4), false},
        {"sharing a node", square(0, 0, 4), square(4, 4, 4), false},
        {"a node on a side from outside", {{4, 1}, {6, 0}, {6, 3}}, square(0, 0, 4), false},
        {"apart", square(0, 0, 1), square(5, 5, 1), false},
        {"the same nodes", square(0, 0, 4), square(0, 0, 4), false},
    };
    // Near 1e5 neighbouring doubles are about 1.5e-11 apart, so the shifted round shows whether
    // touching sides are still told from crossing ones when rounding is much coarser than at the
    // origin.
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        // Takes the nodes by value, so the table keeps its own for the second shift.
        const auto moved = [&](Nodes nodes) {
            for (Complex& z : nodes) z += shift;
            return nodes;
        };
        for (const Case& c : cases) {
            bnreset();
            const int p = putPolygon(moved(c.p), "P");
            const int q = putPolygon(moved(c.q), "Q");
            EXPECT_EQ(isTrue(lfbnboundariescross(p, q)), c.cross) << c.what << " at " << shift;
            EXPECT_EQ(isTrue(lfbnboundariescross(q, p)), c.cross) << c.what << " at " << shift;
        }
    }
    EXPECT_FALSE(isTrue(lfbnboundariescross(1, 1)));
}

TEST_F(PolygonRelationsTest, SegmentAlongASide) {
    const int k = putPolygon(square(0, 0, 1), "SQ");
    int side = 0;
    Logical same = kFalse;
    Logical opposite = kFalse;
    double length = 0;
    double area = 0;
    // Side 1 runs from (0,0) to (1,0) and the segment runs back along it, hence opposite. The
    // length is that of the shared part, 0.75 - 0.25, and the area equals that of the unit square.
    ASSERT_TRUE(isTrue(lfbnsegonside({0.75, 0}, {0.25, 0}, side, k, same, opposite, length, area)));
    EXPECT_EQ(side, 1);
    EXPECT_TRUE(isTrue(opposite));
    EXPECT_FALSE(isTrue(same));
    EXPECT_TRUE(isNear(length, 0.5, 1e-15));
    EXPECT_TRUE(isNear(area, 1.0, 1e-15));
    // Only the stretch from (1,0.5) to the node (1,1) lies on side 2, so the length is 0.5
    // although the segment is 2.5 long.
    ASSERT_TRUE(isTrue(lfbnsegonside({1, 0.5}, {1, 3}, side, k, same, opposite, length, area)));
    EXPECT_EQ(side, 2);
    EXPECT_TRUE(isTrue(same));
    EXPECT_TRUE(isNear(length, 0.5, 1e-15));
    // The first of these touches the boundary at its two ends only. The second lies on the line of
    // side 2 but shares just the node (1,1) with it; a single point is not enough.
    EXPECT_FALSE(isTrue(lfbnsegonside({0, 0.5}, {1, 0.5}, side, k, same, opposite, length, area)));
    EXPECT_FALSE(isTrue(lfbnsegonside({1, 1}, {1, 3}, side, k, same, opposite, length, area)));
}

TEST_F(PolygonRelationsTest, SameNodesAndSideRange) {
    putPolygon(square(0, 0, 1), "A");
    // The same square begun at its third node: where the list starts does not matter for equality.
    // C shares only the node (0,0) with A.
    putPolygon({{1, 1}, {0, 1}, {0, 0}, {1, 0}}, "B");
    putPolygon(square(0, 0, 2), "C");
    EXPECT_TRUE(isTrue(lfbnsamenodes(1, 2)));
    EXPECT_FALSE(isTrue(lfbnsamenodes(1, 3)));
    EXPECT_TRUE(isTrue(lfbnsiderange(3, 6, 4, 5)));
    EXPECT_TRUE(isTrue(lfbnsiderange(1, 6, 4, 6)));  // 1 + 6 = 7 = last + 1
    EXPECT_TRUE(isTrue(lfbnsiderange(6, 6, 1, 2)));  // 6 - 6 = 0 = first - 1
    EXPECT_FALSE(isTrue(lfbnsiderange(3, 8, 6, 7)));
}

// Collects the pieces common to p and q by asking for piece 1, 2 and so on until done. The bound
// of 400 ends the loop even if done is never reported; pieces beyond it would be left out.
std::vector<Nodes> intersectionPieces(int p, int q) {
    std::vector<Nodes> pieces;
    bncutclear();
    Logical done = kFalse;
    for (int piece = 1; piece <= 400 && !isTrue(done); ++piece) {
        Logical found = kFalse;
        // The call gets its own copy of the number, so the loop's count cannot be changed through
        // it.
        int call = piece;
        bnintersect(call, p, q, found, done);
        // A number may yield no piece while others are still to come, so the loop goes on until
        // done and not until the first miss.
        if (!isTrue(found)) continue;
        Nodes nodes;
        // Cut points count from 1. They are copied here because the list is shared and the next
        // call works on it again.
        for (int j = 1; j <= bncutcount(); ++j) nodes.push_back(bncutpoint(j));
        pieces.push_back(nodes);
    }
    return pieces;
}

// Compares node by node, so the starting node and the direction must agree too, not just the
// shape. The size check leaves this helper early, which keeps the loop from reading past the
// shorter list; the calling test carries on.
void expectNodes(const Nodes& actual, const Nodes& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(isNear(actual[i], expected[i], 1e-6, "node " + std::to_string(i + 1)));
    }
}

TEST_F(PolygonRelationsTest, IntersectionOfTwoOverlappingSquares) {
    const int p = putPolygon(square(0, 0, 2), "A");
    const int q = putPolygon(square(1, 1, 2), "B");
    bncutclear();
    int piece = 1;
    Logical found = kFalse;
    // Both flags start opposite to what the first call should give, so they must be written by it.
    Logical done = kTrue;
    bnintersect(piece, p, q, found, done);
    ASSERT_TRUE(isTrue(found));
    EXPECT_FALSE(isTrue(done));
    std::vector<Complex> nodes;
    for (int j = 1; j <= bncutcount(); ++j) nodes.push_back(bncutpoint(j));
    // The piece starts where side 2 of A enters B at (2,1), follows A through (2,2) to (1,2), and
    // returns along B by its corner (1,1).
    expectNodes(nodes, {{2, 1}, {2, 2}, {1, 2}, {1, 1}});
    // The points can be read as a ring: index 0 is the last one and index 5 the first, so a
    // neighbour is found without treating the ends apart.
    EXPECT_EQ(bncutpoint(0), bncutpoint(4));
    EXPECT_EQ(bncutpoint(5), bncutpoint(1));
    piece = 2;
    bnintersect(piece, p, q, found, done);
    EXPECT_FALSE(isTrue(found));
    EXPECT_TRUE(isTrue(done));
}

TEST_F(PolygonRelationsTest, IntersectionOfNestedApartAndEqualPolygons) {
    const int outer = putPolygon(square(0, 0, 4), "OUT");
    const int inner = putPolygon({{1, 1}, {3, 1}, {2, 3}}, "IN");
    const int apart = putPolygon(square(10, 10, 1), "APART");
    const int twin = putPolygon({{4, 4}, {0, 4}, {0, 0}, {4, 0}}, "TWIN");

    auto pieces = intersectionPieces(outer, inner);
    ASSERT_EQ(pieces.size(), 1u);
    expectNodes(pieces[0], {{1, 1}, {3, 1}, {2, 3}});

    // Swapping the polygons must not matter when one contains the other: the inner one is the
    // piece both times.
    pieces = intersectionPieces(inner, outer);
    ASSERT_EQ(pieces.size(), 1u);
    expectNodes(pieces[0], {{1, 1}, {3, 1}, {2, 3}});

    EXPECT_TRUE(intersectionPieces(outer, apart).empty());

    pieces = intersectionPieces(outer, twin);
    ASSERT_EQ(pieces.size(), 1u);
    // Equal polygons give one piece with the nodes in the order of the first polygon, although the
    // twin starts at (4,4).
    expectNodes(pieces[0], square(0, 0, 4));
}

// Clips a polygon by a convex counter-clockwise polygon (Sutherland-Hodgman): an independent
// construction of the intersection whose area the pieces must add up to.
Nodes clipByConvex(Nodes subject, const Nodes& clip) {
    for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const Complex a = clip[i];
        const Complex b = clip[(i + 1) % clip.size()];
        // The cross product of b - a with z - a: positive to the left of the line from a to b,
        // which is the inner side of a counter-clockwise polygon.
        const auto left = [&](const Complex& z) { return std::imag(std::conj(b - a) * (z - a)); };
        Nodes out;
        for (std::size_t j = 0; j < subject.size(); ++j) {
            const Complex s = subject[j];
            const Complex e = subject[(j + 1) % subject.size()];
            const double ls = left(s);
            const double le = left(e);
            if (ls >= 0) out.push_back(s);
            // The point where the side meets the clip line. With ls = 1 and le = -3 the factor is
            // 1 / 4, a quarter of the way from s to e. The signs differ here, so the divisor is
            // not zero.
            if ((ls >= 0) != (le >= 0)) out.push_back(s + (e - s) * (ls / (ls - le)));
        }
        subject = out;
    }
    // A subject cut into several parts still comes back as one list, joined along the clip lines.
    // The joins are run in both directions and cancel in the shoelace sum, so the area is right
    // but the number of parts cannot be read from it.
    return subject;
}

// Polygon b must be convex and counter-clockwise because it is the clip polygon of clipByConvex; a
// may have any simple shape. The number of pieces is therefore given by hand.
struct AreaCase {
    const char* what;
    Nodes a, b;  // b convex
    std::size_t pieces;
};

TEST_F(PolygonRelationsTest, IntersectionPiecesCoverTheClippedArea) {
    // The legs are 1 wide, at x = 0 to 1 and 4 to 5. The bar from y = 2 to 3 cuts a unit square
    // from each, so two pieces with a total area of 2 are expected.
    const Nodes u = {{0, 0}, {5, 0}, {5, 4}, {4, 4}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    const std::vector<AreaCase> cases = {
        {"square and diamond", square(0, 0, 2), {{1, -1}, {3, 1}, {1, 3}, {-1, 1}}, 1},
        {"triangle over a corner", square(0, 0, 3), {{2, 2}, {5, 2.5}, {2.5, 5}}, 1},
        {"U-shape and a bar", u, {{-1, 2}, {6, 2}, {6, 3}, {-1, 3}}, 2},
    };
    for (const AreaCase& c : cases) {
        bnreset();
        const int p = putPolygon(c.a, "A");
        const int q = putPolygon(c.b, "B");
        const auto pieces = intersectionPieces(p, q);
        EXPECT_EQ(pieces.size(), c.pieces) << c.what;
        double area = 0;
        for (const Nodes& piece : pieces) area += shoelace(piece);
        EXPECT_TRUE(isNear(area, shoelace(clipByConvex(c.a, c.b)), 1e-6, c.what));
    }
}

// Area of the overlap of two counter-clockwise simple polygons by Green's theorem, independent of
// any clipping walk: the boundary of the overlap is the part of each boundary that lies inside
// the other polygon, so the shoelace terms of those parts add up to its area. Each side is cut at
// its crossings with the other polygon's sides; a part counts when its midpoint lies inside.
double overlapArea(const Nodes& a, const Nodes& b) {
    const auto insideParts = [](const Nodes& path, const Nodes& other) {
        double sum = 0.0;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const Complex p = path[i];
            const Complex q = path[(i + 1) % path.size()];
            std::vector<double> cuts = {0.0, 1.0};
            for (std::size_t j = 0; j < other.size(); ++j) {
                const Complex c = other[j];
                const Complex d = other[(j + 1) % other.size()];
                // Zero for parallel sides, which have no single crossing and would divide by zero
                // below.
                const double det = std::imag(std::conj(q - p) * (d - c));
                if (det == 0.0) continue;
                // s is the position along p-q and u along c-d. For p = (0,0), q = (2,0), c =
                // (1,-1), d = (1,1) the determinant is 4 and both come out as 2 / 4 = 0.5.
                const double s = std::imag(std::conj(c - p) * (d - c)) / det;
                const double u = std::imag(std::conj(c - p) * (q - p)) / det;
                // The ends of p-q are in the list already, so s must lie strictly between them.
                // The range of u includes its ends, so passing through a node of the other polygon
                // makes a cut; finding it from both sides there adds a part of no length and no
                // area.
                if (s > 0.0 && s < 1.0 && u >= 0.0 && u <= 1.0) cuts.push_back(s);
            }
            std::sort(cuts.begin(), cuts.end());
            for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
                const Complex from = p + cuts[k] * (q - p);
                const Complex to = p + cuts[k + 1] * (q - p);
                // Between two successive cuts the side does not change from inside to outside, so
                // the midpoint decides for the whole part.
                if (winding((from + to) / 2.0, other) == 0) continue;
                sum += 0.5 * (from.real() * to.imag() - to.real() * from.imag());
            }
        }
        return sum;
    };
    // Both boundaries are needed: the parts from one alone do not close round the overlap.
    return insideParts(a, b) + insideParts(b, a);
}

// A random polygon around the centre: convex (nodes on an ellipse) or star-shaped with radii
// between 0.25 and 1 of the size (in general not convex). No two successive nodes are half a turn
// or more apart, so the polygon winds once counter-clockwise round the centre and is simple.
Nodes randomPolygon(std::mt19937& random, Complex centre, double size, bool convex) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    std::uniform_int_distribution<int> count(3, 12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles;
    const auto widestGap = [&angles] {
        // The gap across the zero direction, from the last angle round to the first. The loop
        // below covers the gaps between neighbours, which needs the angles sorted.
        double gap = angles.front() + kTurn - angles.back();
        for (std::size_t i = 1; i < angles.size(); ++i) {
            gap = std::max(gap, angles[i] - angles[i - 1]);
        }
        return gap;
    };
    // Draws the number of nodes and the angles again until the widest gap is below 0.9 of half a
    // turn, a margin under the limit that keeps the polygon simple.
    do {
        angles.clear();
        const int n = count(random);
        for (int i = 0; i < n; ++i) angles.push_back(kTurn * unit(random));
        std::sort(angles.begin(), angles.end());
    } while (widestGap() >= 0.9 * std::numbers::pi);
    // One factor for the whole polygon, applied to x only. Such a stretch takes straight lines
    // through the centre to straight lines, so gaps below half a turn stay below it.
    const double stretch = 0.5 + unit(random);
    Nodes nodes;
    for (const double angle : angles) {
        const double radius = convex ? size : size * (0.25 + 0.75 * unit(random));
        nodes.emplace_back(centre +
                           Complex(radius * stretch * std::cos(angle), radius * std::sin(angle)));
    }
    return nodes;
}

TEST_F(PolygonRelationsTest, RandomPairsArePartitionedIntoPiecesOfTheOverlap) {
    struct Kind {
        const char* what;
        bool aConvex;
        bool bConvex;
    };
    const Kind kinds[] = {{"convex and convex", true, true},
                          {"star and convex", false, true},
                          {"convex and star", true, false},
                          {"star and star", false, false}};
    // The fixed seed gives the same pairs on each run with the same standard library, so a
    // reported pair can be found again. One generator serves all kinds, so changing the count or
    // the order of one kind changes the pairs of the kinds after it.
    std::mt19937 random(20240613);
    std::uniform_real_distribution<double> offset(-1.5, 1.5);
    for (const Kind& kind : kinds) {
        int failures = 0;
        for (int pair = 0; pair < 1000; ++pair) {
            bnreset();
            const Nodes a = randomPolygon(random, {0.0, 0.0}, 1.0, kind.aConvex);
            const Nodes b =
                randomPolygon(random, {offset(random), offset(random)}, 1.0, kind.bConvex);
            // Both polygons are counter-clockwise already, so the areas computed from a and b
            // below have the same sign as those of the stored ones.
            const int p = putPolygon(a, "A");
            const int q = putPolygon(b, "B");
            const auto pieces = intersectionPieces(p, q);
            double area = 0.0;
            bool positive = true;
            for (const Nodes& piece : pieces) {
                const double pieceArea = shoelace(piece);
                area += pieceArea;
                positive = positive && pieceArea > 0.0;
            }
            const double expected = overlapArea(a, b);
            // The pieces must be counter-clockwise one by one, because a negative area could
            // otherwise cancel an excess elsewhere. The tolerance is a fraction of the area of a,
            // so it also holds for pairs that do not overlap.
            if (positive && std::abs(area - expected) <= 1e-9 * shoelace(a)) continue;
            // Failing pairs are all counted but only the first three are described, which keeps
            // the output readable when a whole kind fails.
            if (++failures <= 3) {
                ADD_FAILURE() << kind.what << ", pair " << pair << ": " << pieces.size()
                              << " pieces of area " << area << ", overlap " << expected;
            }
        }
        EXPECT_EQ(failures, 0) << kind.what;
    }
}

TEST_F(PolygonRelationsTest, DrawsTheCutListClosed) {
    putPolygon(square(0, 0, 2), "A");
    putPolygon(square(1, 1, 2), "B");
    const auto pieces = intersectionPieces(1, 2);
    ASSERT_FALSE(pieces.empty());
    std::vector<int> pens;
    // The helper above ran on until no piece was left, so the list is cleared and the first piece
    // cut again before it is drawn.
    bncutclear();
    int piece = 1;
    Logical found = kFalse;
    Logical done = kFalse;
    bnintersect(piece, 1, 2, found, done);
    bndrawcut([&](const ComplexF&, int pen) { pens.push_back(pen); });
    // Pen 0 goes to the first point and pen 1 follows for the other moves: the piece has four
    // points, and the fifth call returns to the first to close it.
    EXPECT_EQ(pens, (std::vector<int>{0, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace zyfon::test
