// How a point meets the sides and nodes of the aquifer's zones: a node within its radius (the
// node tolerance, 1e-5, of half the longer side at the node), else a side within the on-side
// distance (1e-12 of the side's length, or 1e-14 of the point's distance from the origin, the
// larger); anything farther is a plain point. Cases at half and twice those distances, around a
// square and a slanted quadrilateral, at the origin and moved by (1e5, -1e5).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/zone_points.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using Where = ZoneApproach::Where;

class ZonePoints : public ModelTest {
  protected:
    static void zone(const Nodes& nodes, const char* key) {
        aqaddpolygon(1, pushPolygon(nodes, key));
    }

    static std::string at(Complex z) {
        return " at (" + std::to_string(z.real()) + ", " + std::to_string(z.imag()) + ")";
    }

    static std::string name(Where where) {
        switch (where) {
            case Where::kPlain:
                return "plain";
            case Where::kSide:
                return "side";
            case Where::kNode:
                return "node";
        }
        return "?";
    }
};

TEST_F(ZonePoints, NodesAndSidesWithinTheirDistancesAndNoFarther) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        resetModel();
        const Nodes square = {shift + Complex(0, 0), shift + Complex(100, 0),
                              shift + Complex(100, 100), shift + Complex(0, 100)};
        const Nodes slanted = {shift + Complex(300, 10), shift + Complex(420, 60),
                               shift + Complex(390, 170), shift + Complex(280, 120)};
        zone(square, "sq");
        zone(slanted, "sl");
        for (const Nodes& nodes : {square, slanted}) {
            const std::size_t n = nodes.size();
            for (std::size_t j = 0; j < n; ++j) {
                const Complex a = nodes[j];
                const Complex b = nodes[(j + 1) % n];
                const Complex before = nodes[(j + n - 1) % n];
                const double length = std::abs(b - a);
                const Complex along = (b - a) / length;
                const Complex normal = along * Complex(0.0, 1.0);
                const double radius = 0.5e-5 * std::max(length, std::abs(a - before));
                const auto expect = [&](Complex z, Where where, const std::string& what) {
                    const ZoneApproach found = aqzoneapproach(1, z);
                    EXPECT_EQ(name(found.where), name(where))
                        << what << " of side " << j << " moved by" << shift << at(z - shift);
                    if (where == Where::kNode && found.where == Where::kNode) {
                        EXPECT_EQ(found.from, a) << what << at(z - shift);
                    }
                    if (where == Where::kSide && found.where == Where::kSide) {
                        EXPECT_EQ(found.from, z) << what << at(z - shift);
                    }
                };
                // Around the node, in every direction: within half its radius and beyond twice it
                // (clear of both sides there).
                for (int turn = 0; turn < 16; ++turn) {
                    const Complex d = std::polar(1.0, (turn + 0.25) * std::numbers::pi / 8.0);
                    expect(a + 0.5 * radius * d, Where::kNode, "half the node's radius");
                    expect(a + 2.0 * radius * d, Where::kPlain, "twice the node's radius");
                }
                expect(a + 0.9 * radius, Where::kNode, "along x within the node's radius");
                expect(a + Complex(0.0, 0.9 * radius), Where::kNode, "along y within it");
                // Along the side, on it and off it by half and twice the on-side distance.
                for (const double t : {0.01, 0.25, 0.5, 0.77, 0.99}) {
                    const Complex z = a + t * length * along;
                    const double onSide = std::max(1e-12 * length, 1e-14 * std::abs(z));
                    expect(z, Where::kSide, "on the side");
                    expect(z + 0.5 * onSide * normal, Where::kSide, "half the on-side distance in");
                    expect(z - 0.5 * onSide * normal, Where::kSide, "half of it out");
                    expect(z + 2.0 * onSide * normal, Where::kPlain, "twice of it in");
                    expect(z - 2.0 * onSide * normal, Where::kPlain, "twice of it out");
                    expect(z + 1e-3 * normal, Where::kPlain, "a millimetre in");
                }
                // Beyond the side's end along its line, out of the node's radius.
                expect(b + 3.0 * radius * along, Where::kPlain, "beyond the end");
            }
        }
        EXPECT_EQ(name(aqzoneapproach(1, shift + Complex(50, 50)).where), name(Where::kPlain));
    }
}

}  // namespace
}  // namespace zyfon::test
