// Registry entry of the double-root elements.
#pragma once

#include "engine/elements/doubleroot/doubleroot_check.h"
#include "engine/elements/doubleroot/doubleroot_equations.h"
#include "engine/elements/doubleroot/doubleroot_exchange.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_io.h"
#include "engine/elements/doubleroot/doubleroot_menu.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/registry.h"

namespace zyfon {

// Ties the family's functions to the engine's hooks; kNoHook stands where it has none. The
// equation hooks belong together: count, known, row and store must agree on the order of elements
// and unknowns, and unknowns must equal the number of columns that row adds. Potential and
// discharge are given only in their direct form, summed per layer. The trace count is taken from
// QvDr.count at the time of the call, and drtrsend matches it as long as each element is in the
// group tables under a layer in use. The initializers must keep the order in which the members are
// declared.
inline constexpr FamilyEntry kDoubleRootFamily{
    .id = FamilyId::kDoubleRoot,
    .code = "dr",
    .menu = drinput,
    .point = {.potentialLayer = kNoHook,
              .dischargeLayer = kNoHook,
              .potentialDirect = drpotential,
              .dischargeDirect = drdischarge,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = drdraw,
              .reset = drreset,
              .invalidate = kNoHook,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .precisionSites = drprecisionsites,
              .solveAdvice = kNoHook},
    .equations = {.count = DRPZC,
                  .known = dreqknown,
                  .row = dreqrow,
                  .store = dreqstore,
                  .accuracy = kNoHook,
                  .unknowns = drnunknowns,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = drnonfinite},
    .files = {.layout = drlayout,
              .solution = drio,
              .layoutBlock = drlayoutio,
              .afterRead = drafterread,
              .scriptSettings = kNoHook},
    .check = {.control = DRCNTRL,
              .summary = drchecksummary,
              .menu = DRCHECK,
              .reset = drcheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = drwalls, .contents = drcontents},
    .trace = {.count = [] { return TraceElementCounts{.lines = QvDr.count}; },
              .points = kNoHook,
              .lines = drtrsend,
              .curves = kNoHook},
};

}  // namespace zyfon
