// Coinciding control points.
//
// Two control points at practically the same place that prescribe the same kind of condition make
// the system singular or contradictory. Before a solution of a changed model the solver looks for
// control points closer than the coincidence distance (lfsocoincident); when there are any, the
// check (socheckcoincide) counts the control points again layer by layer, decides for every close
// pair from the two families whether their conditions conflict, reports each conflicting pair on
// the error unit and remembers the points for drawing (sodraw). The distance is set with COIN;
// until then it is 1e-8 times the diagonal of the current plot window.
#pragma once

#include "engine/base/types.h"
#include "engine/solver/equations.h"

namespace zyfon {

// The coincidence distance, set from the window diagonal first when it is still unset.
double socointolerance();
// The same distance as it stands now, leaving one that is still unset unset.
double socoindistance();
// Two of the table's control points lie within the coincidence distance.
Logical lfsocoincident(const ControlPointTable& table);
// Checks every layer; true when coinciding control points have conflicting conditions. Overwrites
// the control-point table.
Logical socheckcoincide(ControlPointTable& table);
// Marks the remembered conflicting points of the layer on the plot.
void sodraw(int layer);

}  // namespace zyfon
