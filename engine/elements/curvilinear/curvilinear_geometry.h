// Geometry of one segment from z1 to z2, straight or an arc: the local coordinate
// Z = (2z - z1 - z2)/(z2 - z1), the arc map LAMBDA = Z + G(Z^2 - 1) with the coefficient BIG G,
// the anchor where the end tangents meet, the end angles and DYMIMA (the imaginary part, in local
// units, of the arc's point at parameter 0, which tells the segment's root of the map from the
// other). Every routine divides by z2 - z1; those that use G are for curved segments (G != 0).
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

struct ArcShape {
    Complex bigG{};
    double dymima = 0.0;
};

// G of the arc that leaves z1 at the angle alpha1 and reaches z2 at alpha2 (0 when both are 0),
// and its DYMIMA (1 when |G| exceeds 1/2).
ArcShape cuarcfromangles(double alpha1, double alpha2);
// DYMIMA of a curved segment's G.
double cudymima(Complex bigG);

// The arc through an anchor: G, DYMIMA and the end angles.
void cuarcthrough(Complex z1, Complex anchor, Complex z2, Complex& bigG, double& dymima,
                  double& alpha1, double& alpha2);
// The point of the arc at the parameter lambda: the root of the arc map on the segment.
Complex cuarcpoint(Complex lambda, Complex bigG, double dymima, Complex z1, Complex z2);
// The point of a stored segment at the parameter t, t first brought onto [-1, 1].
Complex cusegmentpoint(Complex t, bool straight, Complex bigG, double dymima, Complex z1,
                       Complex z2);
// The point of the segment z1 -> z2 found for z (its projection, or its nearest point): z itself
// when z lies within the rounding of a point computed on the segment, else the point found. A
// point placed on a segment again stays where it is, so that a string's data points keep their
// places through its model script.
Complex cuonsegment(Complex z, Complex found, Complex z1, Complex z2);
// Near test of a curved segment: the nearest point (an end node beyond the ends) and its
// distance; true when the distance is below the tolerance.
Logical lfcunearelement(Complex z, Complex z1, Complex z2, Complex bigG, double dymima,
                        Complex& nearest, double& distance, double tolerance);
// True (with the projected chord point) when z lies past the end z2 of the chord.
Logical lfcupastend(Complex z, Complex z1, Complex z2, Complex& projected);
// True when the turn from the direction z1 -> z2 onward to z is at most pi - angle.
Logical lfcuangleok(Complex z, Complex z1, Complex z2, double angle);
// Sector 1 .. 8 of the direction from za to zb measured from the chord direction z1 -> z2.
std::int32_t cusector(Complex z1, Complex z2, Complex za, Complex zb);

}  // namespace zyfon
