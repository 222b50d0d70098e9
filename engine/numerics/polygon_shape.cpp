/*
 * Builds plane geometry on one cross product, whose sign tells on which side of a direction a
 * point lies. Projection onto a segment gives the point-to-side distance, and a fan of triangles
 * gives the area. The polygon classification combines these with a strict crossing test, going
 * from the cheap size and area tests to the pairwise comparison of nodes and sides.
 */
#include "engine/numerics/polygon_shape.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zyfon {

namespace {

// The segments a-b and c-d cross at a point inside both.
bool shapeProperCrossing(Complex a, Complex b, Complex c, Complex d) {
    // Each pair of signs must differ strictly, so a mere touch or a collinear overlap gives false
    // here; polygonshape finds those by its node-to-side distance.
    const double o1 = polygoncross(b - a, c - a);
    const double o2 = polygoncross(b - a, d - a);
    const double o3 = polygoncross(d - c, a - c);
    const double o4 = polygoncross(d - c, b - c);
    return ((o1 < 0.0 && o2 > 0.0) || (o1 > 0.0 && o2 < 0.0)) &&
           ((o3 < 0.0 && o4 > 0.0) || (o3 > 0.0 && o4 < 0.0));
}

}  // namespace

double polygoncross(Complex a, Complex b) {
    return a.real() * b.imag() - a.imag() * b.real();
}

double segmentparameter(Complex p, Complex a, Complex b) {
    const Complex ab = b - a;
    const double length2 = std::norm(ab);
    if (length2 == 0.0) return 0.0;
    // The projection is clamped to the segment: a = 0, b = 4, p = 5 + i gives 20/16 = 1.25, hence
    // 1.
    return std::clamp((std::conj(ab) * (p - a)).real() / length2, 0.0, 1.0);
}

double segmentdistance(Complex p, Complex a, Complex b) {
    return std::abs(p - (a + segmentparameter(p, a, b) * (b - a)));
}

bool segmentcrossing(Complex a, Complex b, Complex c, Complex d, double& s, double& u) {
    const Complex r = b - a;
    const Complex q = d - c;
    const double denominator = polygoncross(r, q);
    if (denominator == 0.0) return false;
    // Crossing a + s r = c + u q with q removes u, and with r removes s. On a parallel pair s and
    // u are left unwritten.
    s = polygoncross(c - a, q) / denominator;
    u = polygoncross(c - a, r) / denominator;
    return s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0;
}

double polygonsignedarea(std::span<const Complex> nodes) {
    double twice = 0.0;
    // Writing the bound as k + 1 < size avoids an unsigned wrap for an empty span; fewer than
    // three nodes give 0.
    for (std::size_t k = 1; k + 1 < nodes.size(); ++k) {
        twice += polygoncross(nodes[k] - nodes[0], nodes[k + 1] - nodes[0]);
    }
    return 0.5 * twice;
}

PolygonShape polygonshape(std::span<const Complex> nodes, double tolerance) {
    const std::size_t n = nodes.size();
    if (n < 3) return PolygonShape::kNoArea;
    // The index wraps, so node(n) is node 0 and side n - 1 closes the polygon.
    const auto node = [&](std::size_t k) { return nodes[k % n]; };
    double longest = 0.0;
    for (std::size_t k = 0; k < n; ++k)
        longest = std::max(longest, std::abs(node(k + 1) - node(k)));
    if (!(longest > 0.0)) return PolygonShape::kNoArea;
    if (std::abs(polygonsignedarea(nodes)) <= tolerance * longest * longest) {
        return PolygonShape::kNoArea;
    }
    const double near = tolerance * longest;
    for (std::size_t j = 0; j < n; ++j) {
        const Complex a = node(j);
        const Complex b = node(j + 1);
        // k > j + 1 takes each pair of sides once, and the modulo test drops the closing side
        // against side 0: four nodes leave only the pairs 0-2 and 1-3.
        for (std::size_t k = 0; k < n; ++k) {
            // Node k against side j, unless the side ends there.
            if (k != j && k != (j + 1) % n && segmentdistance(node(k), a, b) <= near) {
                return PolygonShape::kCrossing;
            }
            // Side k against side j, unless they share a node.
            if (k > j + 1 && (k + 1) % n != j && shapeProperCrossing(a, b, node(k), node(k + 1))) {
                return PolygonShape::kCrossing;
            }
        }
    }
    return PolygonShape::kSimple;
}

}  // namespace zyfon
