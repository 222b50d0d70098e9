// Registry entry of the well area elements. They have no unknowns: of the equation hooks only the
// check of their strengths after each solution.
#pragma once

#include "engine/elements/wellarea/wellarea_check.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_io.h"
#include "engine/elements/wellarea/wellarea_menu.h"
#include "engine/model/registry.h"

namespace zyfon {

// Binds the well area functions to the slots of the family registry. Potential and discharge are
// evaluated one layer at a time: those two hooks sum fitted sides and Bessel wells together, so
// the direct and box slots stay empty, and leakage through a boundary has a slot of its own. The
// reset slot takes wareset, which keeps the cut-off settings, drawing switches and the system
// being entered, whereas waclear drops only wells and sides and is not bound here. Designated
// initializers must follow the member order of FamilyEntry, so a new hook goes in at its member's
// place.
inline constexpr FamilyEntry kWellAreaFamily{
    .id = FamilyId::kWellArea,
    .code = "wa",
    .menu = wainput,
    .point = {.potentialLayer = wapotentiallayer,
              .dischargeLayer = wadischargelayer,
              .potentialDirect = kNoHook,
              .dischargeDirect = kNoHook,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = waleakage,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = wadraw,
              .reset = wareset,
              .invalidate = kNoHook,
              .setSync = wasetsync,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = {.count = kNoHook,
                  .known = kNoHook,
                  .row = kNoHook,
                  .store = kNoHook,
                  .accuracy = kNoHook,
                  .unknowns = kNoHook,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = wanonfinite},
    .files = {.layout = walayout,
              .solution = waio,
              .layoutBlock = kNoHook,
              .afterRead = kNoHook,
              .scriptSettings = wasettings},
    .check = {.control = kNoHook,
              .summary = wachecksummary,
              .menu = wacheck,
              .reset = wacheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = kNoHook, .contents = wacontents},
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
