// Influence of line sinks, in single precision (the named divisions and moduli in double).
//
// A line sink from z1 to z2 of unit strength (unit discharge per unit length, extraction
// positive), with Z = (2z - z1 - z2)/(z2 - z1) and L = |z2 - z1|:
//   Omega = (L/4pi) [(Z+1) log(Z+1) - (Z-1) log(Z-1) + 2 log((z2-z1)/2) - 2],
//   W = -dOmega/dz = (L/(2pi (z2-z1))) [log(Z-1) - log(Z+1)].
// Far away Omega tends to (L/2pi) log(z - (z1+z2)/2). At an end point a term whose |Z -+ 1| is
// at most 1e-4 is dropped (its limit is 0), so the potential stays finite; a point within 1e-5
// of an end point is moved 1e-5 in x for the discharge, and the caller's point moves with it.
// Psi jumps on the element (by L(1-X)/2 at local X) and on the extension beyond z1 (by L).
// A line sink of zero length extracts nothing and gives 0.
//
// Cost: the constants of an element (z1 + z2, the division by z2 - z1, 2 log((z2-z1)/2) and the
// two factors of L) are prepared once per change of its end points (lsprepareshape), so a point
// costs two single-precision complex logarithms and a handful of operations; the division to Z
// keeps the library's double-precision result (ComplexDivisor) and the end-point tests the double
// modulus.
#pragma once

#include "engine/base/types.h"
#include "engine/numerics/complex_helpers.h"

namespace zyfon {

// What the unit functions need of a line sink besides the point.
struct LineSinkShape {
    ComplexF z1, z2;              // end points
    bool empty = true;            // zero length: no influence
    ComplexF sum;                 // z1 + z2
    ComplexDivisor toLocal;       // division by z2 - z1 in double
    ComplexF twiceLogHalf;        // 2 log((z2 - z1)/2)
    float potentialScale = 0.0f;  // L/(4 pi)
    ComplexF inverse;             // 1/(z2 - z1), rounded to single
    ComplexF dischargeScale;      // L/(2 pi) times inverse
};

LineSinkShape lsshape(ComplexF z1, ComplexF z2);
// Prepares the shape of a slot's line sink from its end points as they are now: called whenever
// they change (placed, or read from a file), never from the evaluation, so that evaluations on
// any number of threads only read the prepared shapes. lsprepareshapes does it for every slot.
void lsprepareshape(int slot);
void lsprepareshapes();
// The shape of a slot's line sink: the prepared one while the end points are those it was
// prepared for, else formed into scratch.
const LineSinkShape& lsslotshape(int slot, LineSinkShape& scratch);

ComplexF lspotentialunit(ComplexF z, const LineSinkShape& shape);
ComplexF lspotentialunit(ComplexF z, ComplexF z1, ComplexF z2);
// The point is in-out: see the end-point rule above.
ComplexF lsdischargeunit(ComplexF& z, const LineSinkShape& shape);
ComplexF lsdischargeunit(ComplexF& z, ComplexF z1, ComplexF z2);

// Per-layer sums over the given line sinks of the layer.
ComplexF lspotentiallayer(int layer, ComplexF z);
ComplexF lsdischargelayer(int layer, ComplexF z);
// Direct sums over the head, resistance and multi-resistance line sinks of the layer.
ComplexF lspotential(int layer, ComplexF z);
ComplexF lsdischarge(int layer, ComplexF z);

}  // namespace zyfon
