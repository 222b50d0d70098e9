// The CHECK submenu of the double-root elements (DROO), their control-point report and their
// summary.
#pragma once

namespace zyfon {

// Mode 0: every element; 2: the elements of the control window set by CONT; any other mode keeps
// the choice of the previous call. Per control point the two sides of the element's condition.
void DRCNTRL(int mode);
void drchecksummary();
void DRCHECK();
// The range and control window back to their start values.
void drcheckreset();

}  // namespace zyfon
