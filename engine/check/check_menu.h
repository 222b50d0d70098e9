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

#include <optional>
#include <span>
#include <string_view>

#include "engine/command/menu.h"
#include "engine/model/registry.h"

namespace zyfon {

struct MainContext;

// One keyword of the CHECK menu: a command of the module itself, or a family's check menu (the
// family's check `menu` hook), named for the not-available message while the family is not built.
struct CheckCommand {
    std::string_view keyword;
    Hook<MenuStep (*)()> run;  // the module's own command; kNoHook for a family's row
    std::optional<FamilyId> family =
        std::nullopt;  // the family whose check menu the keyword enters
    std::string_view notAvailableName = {};
};

// The module's keywords in the order of their numbers (engine/families/check_table.cpp).
std::span<const CheckCommand> checkCommands();

// The module; returns on RETURN.
void mncheck();
// Its main-menu entry (CHEC).
MenuStep mncheckmodule(MainContext& context);

// CONTROL: the control-point report of every family, in the registry's CHECK control order, each
// over every layer and element (selection mode 0), after the solution's note (mnresultnote).
void mncheckcontrol();
// SUMMARY: the summary of every family, in the registry's CHECK summary order.
void mnchecksummary();

// Back to the program-start values of the module's record and of what the family check menus keep
// (their check `reset` hooks, in the registry's CHECK reset order). The module's record and the
// families' ranges live for the whole run, and a model reset (RESET) leaves them as they are, so
// only the engine reset for tests calls this.
void mncheckreset();

}  // namespace zyfon
