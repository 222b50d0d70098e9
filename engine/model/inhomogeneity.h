// Aquifer inhomogeneities: the polygon entries of the aquifer as the rest of the engine uses them.
//
// On every consistent layer check the entries of each layer are ordered by nesting: an entry's
// parent is the smallest entry of its layer that encloses it (-1 when its boundary crosses
// another entry's), its level 1 + the number of entries that enclose it. Its effective values
// come from its own aquifer points, else from its parent, else from the layer.
//
// Potential constants: with the layer's reference head h, an entry's constant is
//   C = Phi_entry(h) - Phi_parent(h)      (Phi_layer for an entry without parent),
// and the constants of all entries containing a point add up. So wherever the flow field is the
// reference head alone, Omega + sum of C gives back h with the local properties, and the head is
// continuous across every boundary.
#pragma once

#include <optional>
#include <string>

#include "engine/base/types.h"

namespace zyfon {

// Nesting, levels and effective values of all entries.
void aqorganize();
// The doublets along the sides of all entries (AUTO on): one doublet of the order and
// overspecification per polygon side, layer by layer in entry order; a side is cut at the nodes of
// the layer's entries that lie on it, and a side or piece that two entries share gets one doublet.
// When the doublet family holds exactly these, prepared for the aquifer as it is, they stay with
// their strengths and the solution stands. Otherwise the solution is invalidated, the family reset
// (which removes every doublet, also those entered by hand) and these doublets stored.
void aqmakedoublets(int order, int overspecification);
// The doublets that stay as they are (AUTO off, or no entries) are asked whether they are still
// prepared for the aquifer: where its properties or constants beside one of them changed, the next
// solve prepares them again.
void aqcheckdoublets();
// Potential constants of all entries from the reference heads of their layers.
void aqsetconstants();
// The aquifer's potential term in the layer at z: (sum of constants, 0).
Complex aqpotentiallayer(int layer, Complex z);
// Sum of the constants of the layer's entries containing z; 0 with SOLVE off.
double aqconstantsum(int layer, Complex z);
// SOLVE ON/OFF of the AQUIFER menu.
Logical lfaqsolve();
// Pairs of entries of one layer whose polygons' sides cross (neither lies inside the other):
// they are accepted, but the doublets along their sides cannot make the heads continuous. Each
// pair is named on the ERROR stream by its two keys, with a warning that the heads near them are
// not reliable (the solve commands call it once per command).
void aqwarncrossings();
// The polygon as the warnings on zones name it: its key, or "POLYGON NR" and its number.
std::string aqpolygonname(int polygon);
// The aquifer properties on the left and right of the segment z1 -> z2 and the jump of the
// constants across it. `none` is true when the segment lies on no entry's side; the other outputs
// are then left as they were.
void aqsideproperties(int layer, Complex z1, Complex z2, Logical& none, double& kLeft,
                      double& thicknessLeft, double& baseLeft, double& kRight,
                      double& thicknessRight, double& baseRight, double& leftConstant,
                      double& jump);

// The first polygon entry whose potential constant is not a finite number; nullopt when there is
// none.
std::optional<std::string> aqnonfinite();

}  // namespace zyfon
