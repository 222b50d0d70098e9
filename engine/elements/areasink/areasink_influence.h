// Influence of area sinks, in single precision (complex divisions in double, rounded).
//
// A quadrilateral of unit strength (one unit of water extracted per unit area) has the complex
// potential Omega = Phi + i Psi, with Laplacian of Phi +1 inside and 0 outside, and the complex
// discharge W = Qx - i Qy = -dPhi/dx + i dPhi/dy. Near the element (local distance from the
// centre below arfarfac) Omega is the closed form of the four sides; a point within artol of a
// corner takes that corner's form; farther away a well of discharge equal to the area plus a
// ten-term series. The discharge has one closed form everywhere but at the corners, where it is
// 0/0: a point within artol of a corner takes the discharge's (finite) value at the corner.
//
// Sign rule of the sums: for a point of layer n, an element on the top of layer n (side 1, or a
// leaky element on boundary n - 1) adds arsigma times its unit function, one on its bottom
// (side 2, or leaky on boundary n) subtracts it.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

ComplexF arpotentialunit(ComplexF z, int i);
ComplexF ardischargeunit(ComplexF z, int i);

// The given-strength area sinks of the layer.
ComplexF arpotentiallayer(int layer, ComplexF z);
ComplexF ardischargelayer(int layer, ComplexF z);
// The resistance, multi-resistance and leaky area sinks that bound the layer.
ComplexF arpotential(int layer, ComplexF z);
ComplexF ardischarge(int layer, ComplexF z);
// z inside or on the quadrilateral of element i.
bool lfarinside(ComplexF z, int i);
// Leakage through the top (boundary = layer) or the bottom (any other) of the layer at z: the
// given-strength area sinks, and the head-dependent ones (leaky: boundary - 1).
float arleakage(int layer, int boundary, ComplexF z, float value);
float arleakageres(int layer, int boundary, ComplexF z, float value);
// Porosity of the last-listed leaky area sink on boundary -code that contains z; 0 when none.
float arporosity(int code, ComplexF z);

}  // namespace zyfon
