// The REFERENCE check: how well the solution meets each layer's reference point, and the constant
// the solution found for each layer.
#pragma once

namespace zyfon {

// The menu (CONTROL, CONSTANTS, RETURN); returns on RETURN.
void rfcheck();
// The control report: per layer in use the computed head at the reference point beside the given
// head. Also the first report of the CHECK module's CONTROL sequence.
void rfcheckcontrol();

}  // namespace zyfon
