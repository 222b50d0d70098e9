// Wells in the superblock boxes: near lists, far-field series and the near sums.
//
// A well far from a box enters the box's series as qw (1/2pi) ln((z - zw)/rw): a Taylor series
// in (z - zc)/R for a box, a Laurent series (log term, constant, powers of R2/(z - zc)) for the
// outside pseudo-box. Near wells are listed (at most 10 per box over all layers; the outside
// pseudo-box has no limit) and summed directly, every kind through the steady formula.
#pragma once

#include <span>

#include "engine/base/types.h"
#include "engine/model/superblock_box.h"

namespace zyfon {

// Series coefficients of the slot's well of unit discharge about the box, into work
// (work.size() coefficients).
void wlboxcoef(int slot, const SuperblockBox& box, std::span<Complex> work);

// Empties the near lists of every box before a build.
void wlboxprepare();

// Lists the wells of the layer near the box and adds the series of the far ones, times their
// discharge, to series (series.size() terms; work at least as long). Layer 1 restarts the box's
// list. Returns false, after its message, when a box holds more than 10 near wells or the box
// number lies outside the lists; that box's lists are then incomplete.
bool wlboxes(int layer, const SuperblockBox& box, std::span<Complex> work,
             std::span<Complex> series);

// Sums over the near wells that the last build listed for the box and layer.
ComplexF wlpotentialbox(int box, int layer, ComplexF z);
ComplexF wldischargebox(int box, int layer, ComplexF z);

}  // namespace zyfon
