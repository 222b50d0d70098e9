// The WELL check: input data and discharges of a range of wells of one kind in a layer, the
// control report of head-specified and multi-aquifer wells, and the well summary.
//
// Kinds as RANGE names them: 1 GIVEN (given discharge), 2 HEAD (specified head), 3 TIME
// (transient), 4 MULTI (multi-aquifer; listed under its top layer). Every discharge is shown
// divided by the discharge factor the wells are stored with.
#pragma once

namespace zyfon {

// The menu; LAYER sets the model's active layer. Returns on RETURN.
void wlcheck();
// Computed against specified heads at head-specified wells, and each screened layer's head against
// the lowest one at multi-aquifer wells: mode 0 over every layer and well, mode 2 (or 4) over the
// control range the menu's CONTROL hands over.
void wlcheckcontrol(int mode);
// The capacity, the discharge factor and the wells of each kind per layer.
void wlchecksummary();
// Back to the menu's start values: no range, the first control window (the engine reset for
// tests).
void wlcheckreset();

}  // namespace zyfon
