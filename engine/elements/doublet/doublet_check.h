// The DOUBLET check: side properties and end points of a range of the doublets of a layer, the
// heads on both sides at every control point, and the doublet summary.
#pragma once

namespace zyfon {

// The menu; returns on RETURN. Doublet numbers count the doublets of the menu's layer in list
// order.
void dbcheck();
// The heads on both sides of the doublets at their control points (or the dry side's report):
// mode 0 over every doublet, mode 2 over the control window that the menu's CONTROL writes; any
// other mode repeats the last choice.
void dbcheckcontrol(int mode);
// The doublets in all and per layer.
void dbchecksummary();
// Back to the menu's start values: no range, no test value, the first control window, not
// windowed.
void dbcheckreset();

}  // namespace zyfon
