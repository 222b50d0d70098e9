// The CHECK module: the menu in which the modeller inspects an entered and solved model.
//
// CHEC in the main menu enters it; it stays in its own menu until RETURN. Its 43 keywords run the
// point checks of the check layer (point_checks.h), the control-point reports and summaries of
// all families (CONTROL, SUMMARY) and the check menus of the families. The module writes report
// lines only: it never changes the model, the active layer or the model time.
//
// Every check menu runs on the engine's menu runner with the same steps: its re-entry path, the
// message for the previous line's error, its header on the MESSAGES stream, one line read and
// matched, one action. Family check menus that keep a range report a range asked for too late
// through a RangeNotice (check_range.h).
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The module; returns on RETURN.
void mncheck();
// Its main-menu entry (CHEC).
MenuStep mncheckmodule(MainContext& context);

// CONTROL: the control-point report of every family, in the registry's CHECK control order, each
// over every layer and element (selection mode 0).
void mncheckcontrol();
// SUMMARY: the summary of every family, in the registry's CHECK summary order.
void mnchecksummary();

// Back to the start values of the module's record and of the family check menus that keep
// ranges (the engine reset for tests).
void mncheckreset();

}  // namespace zyfon
