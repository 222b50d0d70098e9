// Registry entry of the string geometries.
#pragma once

#include "engine/elements/curvilinear/string_check.h"
#include "engine/elements/curvilinear/string_io.h"
#include "engine/elements/curvilinear/string_menu.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/registry.h"

namespace zyfon {

// Ties the string geometries into the program's registry as a table of function pointers fixed at
// compile time. Strings supply their menu, drawing, reset, sync, solution block, script settings
// and check menu; the equation, boundary, enclosure and trace groups hold the empty hooks, so a
// string acts here as geometry and adds no equations of its own.
inline constexpr FamilyEntry kStringFamily{
    .id = FamilyId::kString,
    .code = "st",
    .menu = stinput,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = stdraw,
              .reset = streset,
              .invalidate = kNoHook,
              .setSync = stsetsync,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook,
              .solution = stio,
              .layoutBlock = kNoHook,
              .afterRead = kNoHook,
              .scriptSettings = stsettings},
    .check = {.control = kNoHook, .summary = kNoHook, .menu = stcheck, .reset = stcheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = kNoEnclosureHooks,
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
