// The shape of a closed polygon given by its nodes in order (the last side runs back to the first
// node): its signed area, and whether it bounds one area once, as the area elements need. A
// polygon that crosses or touches itself bounds none (a bow tie's two lobes run in opposite
// senses, so an area element on it cancels itself), nor does one whose area vanishes against its
// size. Double precision.
#pragma once

#include <span>

#include "engine/base/types.h"

namespace zyfon {

// Im(conj(a) b): twice the signed area of the triangle 0, a, b.
double polygoncross(Complex a, Complex b);
// The parameter t in [0, 1] of the point a + t (b - a) of the segment a-b nearest p (0 when the
// segment has no length).
double segmentparameter(Complex p, Complex a, Complex b);
// The distance of p from the segment a-b.
double segmentdistance(Complex p, Complex a, Complex b);
// Whether the segments a-b and c-d (not parallel) meet, and where: at a + s (b - a) = c + u (d - c)
// with s and u in [0, 1].
bool segmentcrossing(Complex a, Complex b, Complex c, Complex d, double& s, double& u);

// The signed area: positive when the nodes run counter-clockwise (the shoelace sum, taken about
// the first node so that far-off coordinates lose no digits).
double polygonsignedarea(std::span<const Complex> nodes);

enum class PolygonShape {
    kSimple,    // bounds one area once
    kNoArea,    // |area| at most tolerance * L^2, L the longest side (also fewer than 3 nodes)
    kCrossing,  // two sides cross, or a node touches a side it does not end (also a repeated node)
};

// `tolerance` is relative to the longest side L: a node closer than tolerance * L to a side it
// does not end touches it. The area is tested first (a symmetric bow tie has none).
PolygonShape polygonshape(std::span<const Complex> nodes, double tolerance);

}  // namespace zyfon
