// Area sinks in the superblock boxes: the per-side coefficients, the box lists and the box sums.
//
// The unit potential of an element splits into five pieces plus an inside term:
//   Phi = 0.5 x'^2 (inside or on the element only) + Re(sides 1..4 + piece 5),
// x' the coordinate along side 1 from the centre (model units, side 1 parallel to the x axis).
// Side k from a to b, with its local coordinate Z = (2z - a - b)/(b - a), is
//   -i/(2 pi) (P(Z) log((Z - 1)/(Z + 1)) + 2 C2 + 2 C3 Z),  P(Z) = C1 + C2 Z + C3 Z^2,
// the line doublet and line sink that carry the jump of 0.5 x'^2 and of its normal derivative
// across the side; piece 5 is the well (area/2pi) log((z - z1)/(z2 - z1)) of the whole extraction.
// Only Phi and W agree with the exact functions: Psi differs inside the element by the branch
// cuts of the pieces.
//
// Near a box a side with |Z| > 2 arsbfar takes its far series in 1/Z (arsbterms terms); nearer,
// the closed form above, and within artol of its end corner the form joined with the next side
// (the corner flag then asks for the inside term). A piece far from a box goes into the box's
// series (Taylor about the box centre, or Laurent about the window centre for the outside
// pseudo-box); an element with all five pieces far is not listed at all.
#pragma once

#include <span>

#include "engine/base/types.h"
#include "engine/model/superblock_box.h"

namespace zyfon {

// Side coefficients (arsbcoef, arsbfarcoef) and the radii arrin, arrout of every element.
void arboxsetup();
// Lists the area sinks of the layer near the box and adds the series of the far pieces, times
// their strengths, to series. Layer 1 restarts the box's total. False after the message when a
// box would list more than 10 (the outside pseudo-box 3000); that box's lists are incomplete.
bool arboxes(int layer, const SuperblockBox& box, std::span<Complex> work,
             std::span<Complex> series);
// The unit-strength series of piece k (1-4 a side, 5 the logarithm) of element i about the box.
void arpieceseries(int i, int piece, const SuperblockBox& box, std::span<Complex> work);

// The area sinks listed for the box and layer, piece by piece.
ComplexF arpotentialbox(int box, int layer, ComplexF z);
ComplexF ardischargebox(int box, int layer, ComplexF z);

// One piece of element i at unit strength; corner is set when z lies within artol of a corner
// that the piece treats specially (and left as it was otherwise).
ComplexF arpotentialfar(int piece, ComplexF z, int i, bool& corner);
ComplexF ardischargefar(int piece, ComplexF z, int i);
// The inside term 0.5 x'^2 and its discharge -x' rot, rot = |z2 - z1|/(z2 - z1).
float arpotentialinside(ComplexF z, int i);
ComplexF ardischargeinside(ComplexF z, int i);

}  // namespace zyfon
