// The LINE-SINK check: discharges, end points and boundary values of a range of line sinks of one
// kind in a layer, the control report of the line sinks whose strength the solution determines,
// and the line-sink summary.
//
// Kinds as RANGE names them: 1 GIVEN (given strength), 2 HEAD (specified head), 3 RESISTANCE,
// 4 MRESISTANCE (multi-resistance).
#pragma once

namespace zyfon {

// The menu; its LAYER changes the menu's layer only. Returns on RETURN.
void lscheck();
// How well the solution meets each head, resistance and multi-resistance line sink's condition
// at its control point: mode 0 over every layer, kind and element, mode 2 over the control window
// that the menu's CONTROL writes; any other mode repeats the last choice.
void lscheckcontrol(int mode);
// The line sinks of each kind per layer, and the limit.
void lschecksummary();
// Back to the menu's start values: no range, the first control window, not windowed (the engine
// reset for tests).
void lscheckreset();

}  // namespace zyfon
