// The shape of a polygon: the signed area against the areas of rectangles and triangles, and the
// polygons that bound no area once (crossing, touching, folded back, repeated nodes, flat) told
// from those that do (convex, darts, a chevron), far from the origin as near it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/numerics/polygon_shape.h"

namespace zyfon {
namespace {

using Nodes = std::vector<Complex>;

Nodes shifted(Nodes nodes, Complex by) {
    for (Complex& z : nodes) z += by;
    return nodes;
}

TEST(PolygonShape, DistanceFromASegment) {
    const struct {
        Complex p, a, b;
        double distance;
    } cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3.0},   // beside the segment
        {{-3, 4}, {0, 0}, {10, 0}, 5.0},  // beyond its start: from the end point
        {{13, -4}, {0, 0}, {10, 0}, 5.0},
        {{2, 2}, {0, 0}, {4, 4}, 0.0},              // on it
        {{3, 4}, {1, 1}, {1, 1}, std::sqrt(13.0)},  // a segment without length
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(segmentdistance(c.p, c.a, c.b), c.distance) << c.p;
        EXPECT_DOUBLE_EQ(segmentdistance(c.p, c.b, c.a), c.distance) << c.p << " reversed";
    }
    EXPECT_DOUBLE_EQ(segmentparameter({5, 3}, {0, 0}, {10, 0}), 0.5);
    EXPECT_DOUBLE_EQ(segmentparameter({-3, 4}, {0, 0}, {10, 0}), 0.0);
    EXPECT_DOUBLE_EQ(segmentparameter({13, -4}, {0, 0}, {10, 0}), 1.0);
    EXPECT_DOUBLE_EQ(segmentparameter({3, 4}, {1, 1}, {1, 1}), 0.0);
    EXPECT_DOUBLE_EQ(polygoncross({2, 0}, {0, 3}), 6.0);
    EXPECT_DOUBLE_EQ(polygoncross({0, 3}, {2, 0}), -6.0);
}

// Where two segments meet, from the figures: a + s (b - a) = c + u (d - c).
TEST(PolygonShape, WhereTwoSegmentsCross) {
    const struct {
        Complex a, b, c, d;
        bool meet;
        double s, u;
    } cases[] = {
        {{0, 0}, {10, 0}, {4, -2}, {4, 6}, true, 0.4, 0.25},    // crossing
        {{0, 0}, {10, 0}, {10, -5}, {10, 5}, true, 1.0, 0.5},   // an end on the other
        {{0, 0}, {10, 0}, {12, -5}, {12, 5}, false, 1.2, 0.5},  // the lines cross beyond an end
        {{2, 2}, {4, 4}, {0, 4}, {4, 0}, true, 0.0, 0.5},       // at an end of the first
    };
    for (const auto& c : cases) {
        double s = 0.0;
        double u = 0.0;
        EXPECT_EQ(segmentcrossing(c.a, c.b, c.c, c.d, s, u), c.meet) << c.c;
        EXPECT_NEAR(s, c.s, 1e-15) << c.c;
        EXPECT_NEAR(u, c.u, 1e-15) << c.c;
    }
    double s = 0.0;
    double u = 0.0;
    EXPECT_FALSE(segmentcrossing({0, 0}, {10, 0}, {0, 1}, {10, 1}, s, u)) << "parallel";
}

TEST(PolygonShape, SignedAreaOfRectanglesAndTriangles) {
    const Nodes rectangle = {{0, 0}, {30, 0}, {30, 7}, {0, 7}};
    const Nodes triangle = {{1, 1}, {11, 3}, {4, 9}};  // (10 * 8 - 2 * 3) / 2
    for (const Complex by : {Complex(0, 0), Complex(1e5, -1e5)}) {
        EXPECT_DOUBLE_EQ(polygonsignedarea(shifted(rectangle, by)), 210.0);
        EXPECT_DOUBLE_EQ(
            polygonsignedarea(shifted(Nodes(rectangle.rbegin(), rectangle.rend()), by)), -210.0);
        EXPECT_DOUBLE_EQ(polygonsignedarea(shifted(triangle, by)), 37.0);
    }
}

TEST(PolygonShape, OnlyPolygonsThatBoundOneAreaOnceAreSimple) {
    struct Case {
        std::string name;
        Nodes nodes;
        PolygonShape shape;
    };
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, PolygonShape::kSimple},
        {"square clockwise", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, PolygonShape::kSimple},
        {"dart, mean outside", {{0, 0}, {100, 0}, {10, 10}, {0, 100}}, PolygonShape::kSimple},
        {"chevron", {{5, 0}, {10, 10}, {5, 2}, {0, 10}}, PolygonShape::kSimple},
        {"strip 100 by 0.01", {{0, 0}, {100, 0}, {100, 0.01}, {0, 0.01}}, PolygonShape::kSimple},
        {"bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, PolygonShape::kNoArea},
        {"lopsided bow tie", {{0, 0}, {100, 60}, {100, 0}, {0, 100}}, PolygonShape::kCrossing},
        {"crossing pentagon",
         {{0, 0}, {100, 0}, {100, 100}, {50, -50}, {0, 100}},
         PolygonShape::kCrossing},
        {"node on a side",
         {{0, 0}, {100, 0}, {100, 100}, {50, 0}, {0, 100}},
         PolygonShape::kCrossing},
        {"folded back", {{0, 0}, {100, 0}, {50, 0}, {50, 100}}, PolygonShape::kCrossing},
        {"repeated node", {{0, 0}, {100, 0}, {100, 0}, {0, 100}}, PolygonShape::kCrossing},
        {"collinear nodes", {{0, 0}, {100, 0}, {200, 0}}, PolygonShape::kNoArea},
        {"strip 100 by 1e-4", {{0, 0}, {100, 0}, {100, 1e-4}, {0, 1e-4}}, PolygonShape::kNoArea},
        {"two nodes", {{0, 0}, {100, 0}}, PolygonShape::kNoArea},
    };
    for (const Case& c : cases) {
        for (const Complex by : {Complex(0, 0), Complex(1e5, -1e5)}) {
            EXPECT_EQ(polygonshape(shifted(c.nodes, by), 1e-5), c.shape)
                << c.name << " shifted by " << by;
        }
    }
}

TEST(PolygonShape, TheToleranceIsRelativeToTheLongestSide) {
    // A node 0.5 from a side it does not end, on sides of 100: touching from 5e-3 on.
    const Nodes near = {{0, 0}, {100, 0}, {100, 100}, {50, 0.5}, {0, 100}};
    EXPECT_EQ(polygonshape(near, 1e-3), PolygonShape::kSimple);
    EXPECT_EQ(polygonshape(near, 1e-2), PolygonShape::kCrossing);
    const Nodes scaled = {{0, 0}, {1, 0}, {1, 1}, {0.5, 0.005}, {0, 1}};
    EXPECT_EQ(polygonshape(scaled, 1e-3), PolygonShape::kSimple);
    EXPECT_EQ(polygonshape(scaled, 1e-2), PolygonShape::kCrossing);
}

}  // namespace
}  // namespace zyfon
