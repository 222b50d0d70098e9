#include "engine/model/zone_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/model/aquifer.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// A point this close to a side's line, as a fraction of the side's length, is on the side; far
// from the origin, also a point within this fraction of its distance from the origin (some 50
// rounding errors of its coordinates, which decide on which side the local coordinate of a point
// on the side falls).
constexpr double kOnSide = 1e-12;
constexpr double kRounding = 1e-14;
// The path's first point from a side, as a fraction of the side's length.
constexpr double kSideReach = 1e-9;
// The same, as a fraction of the point's distance from the origin: far from it, the path's point
// must differ from the point by more than its rounding.
constexpr double kFarReach = 1e-12;
// The path's first point from a node, in node-tolerance radii.
constexpr double kNodeReach = 2.0;

// Where a point meets one polygon: a node or a side, and the direction into the polygon there.
struct Meeting {
    int polygon = 0;
    bool atNode = false;
    Complex node;        // the node met (at a node)
    Complex inward;      // unit vector into the polygon
    double reach = 0.0;  // the node's tolerance radius, or the side's reach
};

Complex unit(Complex d) {
    return d / std::abs(d);
}

// The bisector of polygon k's interior at node j (the polygon runs counter-clockwise, its
// interior on the left of every side).
Complex interiorBisector(int j, int k) {
    const Complex node = bnnode(j, k);
    const Complex out = unit(bnnode(j + 1, k) - node);
    const Complex back = unit(bnnode(j - 1, k) - node);
    double angle = std::arg(back / out);
    if (angle <= 0.0) angle += 2.0 * std::numbers::pi;
    return out * std::polar(1.0, 0.5 * angle);
}

// Whether z lies outside the box of the segment a -> b widened on every side by margin.
bool outsideSegmentBox(Complex z, Complex a, Complex b, double margin) {
    return z.real() < std::min(a.real(), b.real()) - margin ||
           z.real() > std::max(a.real(), b.real()) + margin ||
           z.imag() < std::min(a.imag(), b.imag()) - margin ||
           z.imag() > std::max(a.imag(), b.imag()) + margin;
}

// The node of polygon k within its tolerance radius of z, or else the side z lies on, with the
// polygon's inward direction there: the first such node in node order, else the first such side.
//
// Most points of a zone's box meet none of its nodes and sides, and one walk over the nodes passes
// over them without a square root or a division. A point farther from a node than the radius
// along x or along y is farther than the radius from it (the modulus is at least either
// component, and so is its rounding). A point on a side lies within the on-side distance of the
// side's box, a distance the margin below exceeds with the rounding of the local coordinate to
// spare. The nodes and sides those tests let through get the full tests, in the same order, so
// the answers are the same to the bit.
bool meet(Complex z, int k, double tolerance, Meeting& m) {
    const int n = bnnsides(k);
    const double zSize = std::abs(z.real()) + std::abs(z.imag());
    std::array<int, kMaxPolygonNodes> sides{};  // the sides whose boxes hold z
    int candidates = 0;
    double before = bnsidelength(n, k);  // the side that ends at node j
    Complex a = bnnode(1, k);
    for (int j = 1; j <= n; ++j) {
        const double after = bnsidelength(j, k);
        const Complex b = bnnode(j + 1, k);
        const double radius = 0.5 * tolerance * std::max(before, after);
        if (std::abs(z.real() - a.real()) <= radius && std::abs(z.imag() - a.imag()) <= radius &&
            std::abs(z - a) <= radius) {
            m = {k, true, a, interiorBisector(j, k), radius};
            return true;
        }
        // Above both terms of the on-side distance (the side's length and the modulus of z are at
        // most the sums of their components' magnitudes), twice over, plus the rounding of z, a
        // and b in the local coordinate.
        const double sideSize = std::abs(b.real() - a.real()) + std::abs(b.imag() - a.imag());
        const double ends =
            std::abs(a.real()) + std::abs(a.imag()) + std::abs(b.real()) + std::abs(b.imag());
        const double margin =
            2.0 * std::max(kOnSide * sideSize, kRounding * zSize) + kRounding * ends;
        if (!outsideSegmentBox(z, a, b, margin)) sides[static_cast<std::size_t>(candidates++)] = j;
        before = after;
        a = b;
    }
    for (int c = 0; c < candidates; ++c) {
        const int j = sides[static_cast<std::size_t>(c)];
        const Complex a = bnnode(j, k);
        const Complex b = bnnode(j + 1, k);
        const Complex Z = zlocal(z, a, b);
        const double length = std::abs(b - a);
        const double distance = 0.5 * length * std::abs(Z.imag());
        if (distance <= std::max(kOnSide * length, kRounding * std::abs(z)) &&
            std::abs(Z.real()) < 1.0) {
            const double reach = std::max(kSideReach * length, kFarReach * std::abs(z));
            m = {k, false, {}, unit(b - a) * Complex(0.0, 1.0), reach};
            return true;
        }
    }
    return false;
}

bool nearBox(Complex z, int k, double margin) {
    const PolygonBox& box = qvbn().box[k];
    return z.real() >= box.xmin - margin && z.real() <= box.xmax + margin &&
           z.imag() >= box.ymin - margin && z.imag() <= box.ymax + margin;
}

}  // namespace

ZoneApproach aqzoneapproach(int layer, Complex z) {
    if (QvAq.entryCount == 0) return {};
    const double tolerance = QvAq.nodeTolerance;
    std::vector<Meeting> meetings;
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        const AquiferEntry& entry = QvAq.entries[static_cast<std::size_t>(e)];
        const int k = entry.polygon;
        if (entry.layer != layer || k < 1 || k > bnnpolygons()) continue;
        if (!nearBox(z, k, tolerance * bnperimeter(k))) continue;
        Meeting m;
        if (meet(z, k, tolerance, m)) meetings.push_back(m);
    }
    if (meetings.empty()) return {};

    const int zone = aqzoneentry(layer, z);
    const int zonePolygon = zone > 0 ? QvAq.entries[static_cast<std::size_t>(zone)].polygon : 0;
    // The directions of the zone's own polygon first, inward before outward.
    std::stable_partition(meetings.begin(), meetings.end(),
                          [&](const Meeting& m) { return m.polygon == zonePolygon; });
    const auto node =
        std::find_if(meetings.begin(), meetings.end(), [](const Meeting& m) { return m.atNode; });
    ZoneApproach approach;
    if (node != meetings.end()) {
        // From the node, beyond the tolerance radius of every node met there.
        double radius = 0.0;
        for (const Meeting& m : meetings) {
            if (m.atNode) radius = std::max(radius, m.reach);
        }
        approach = {ZoneApproach::Where::kNode, node->node, {}, kNodeReach * radius};
    } else {
        double reach = 0.0;
        for (const Meeting& m : meetings) reach = std::max(reach, m.reach);
        approach = {ZoneApproach::Where::kSide, z, {}, reach};
    }
    // The path and its second point lie in the point's zone.
    const auto reaches = [&](Complex d) {
        return aqzoneentry(layer, approach.from + approach.reach * d) == zone &&
               aqzoneentry(layer, approach.from + 2.0 * approach.reach * d) == zone;
    };
    for (const Meeting& m : meetings) {
        for (const Complex d : {m.inward, -m.inward}) {
            if (!reaches(d)) continue;
            approach.direction = d;
            return approach;
        }
    }
    return {};
}

}  // namespace zyfon
