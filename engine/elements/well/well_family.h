// Registry entry of the wells.
#pragma once

#include "engine/elements/well/well_boxes.h"
#include "engine/elements/well/well_check.h"
#include "engine/elements/well/well_equations.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_influence.h"
#include "engine/elements/well/well_io.h"
#include "engine/elements/well/well_menu.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/registry.h"

namespace zyfon {

// Binds the wells' functions to the slots of one constant table entry, so a caller holding the
// entry can run them without naming any. The point slots split the wells in two: the layer
// functions sum given and transient wells, the direct ones sum head wells and multi-aquifer parts,
// so neither alone gives the full influence. Slots set to kNoHook or kNoBoundaryHooks have no well
// function behind them. The trace count is a captureless lambda that reads QvWl.nwl at the moment
// of the call, so it follows the record as wells come and go. Designated initializers must keep
// the order in which the members are declared.
inline constexpr FamilyEntry kWellFamily{
    .id = FamilyId::kWell,
    .code = "wl",
    .menu = wlinput,
    .point = {.potentialLayer = wlpotentiallayer,
              .dischargeLayer = wldischargelayer,
              .potentialDirect = wlpotential,
              .dischargeDirect = wldischarge,
              .potentialBox = wlpotentialbox,
              .dischargeBox = wldischargebox,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = {.prepare = wlboxprepare, .build = wlboxes},
    .model = {.draw = wldraw,
              .reset = wlreset,
              .invalidate = kNoHook,
              .setSync = wlsetsync,
              .zeroStrengths = kNoHook,
              .precisionSites = wlprecisionsites,
              .solveAdvice = kNoHook,
              .wellBores = wlbores},
    .equations = {.count = wleqcount,
                  .known = wleqknown,
                  .row = wleqrow,
                  .store = wleqstore,
                  .accuracy = wlaccuracy,
                  .unknowns = wlnunknowns,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = wlnonfinite},
    .files = {.layout = wllayout,
              .solution = wlio,
              .layoutBlock = wllayoutio,
              .afterRead = wlafterread,
              .scriptSettings = wlsettings},
    .check = {.control = wlcheckcontrol,
              .summary = wlchecksummary,
              .menu = wlcheck,
              .reset = wlcheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = kNoHook, .contents = wlcontents},
    .trace = {.count = [] { return TraceElementCounts{.points = QvWl.nwl}; },
              .points = wltrsend,
              .lines = kNoHook,
              .curves = kNoHook},
};

}  // namespace zyfon
