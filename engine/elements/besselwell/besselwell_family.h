// Registry entry of the manual Bessel-well element. It has no unknowns (of the equation hooks only
// the check of its strengths after each solution) and no menu of its own: the WELL-AREL module
// enters its manual level and its CHECK menu.
#pragma once

#include "engine/elements/besselwell/besselwell_check.h"
#include "engine/elements/besselwell/besselwell_exchange.h"
#include "engine/elements/besselwell/besselwell_influence.h"
#include "engine/elements/besselwell/besselwell_io.h"
#include "engine/elements/besselwell/besselwell_setup.h"
#include "engine/model/registry.h"

namespace zyfon {

// Binds the element to the program's common hooks as one compile-time table, so callers reach its
// functions through the entry instead of by name. Filled hooks cover potential, discharge and
// leakage evaluation, drawing, file exchange, the strength check, the summary, porosity and
// enclosure contents; kNoHook marks what the element does not take part in. Two resets are
// registered: bwreset renews the element record, bwcheckreset the selections of the check menu,
// and neither does the other's work. Designated initializers must follow the declaration order of
// the members, so a new hook belongs at its declared place.
inline constexpr FamilyEntry kBesselWellFamily{
    .id = FamilyId::kBesselWell,
    .code = "bw",
    .menu = kNoHook,
    .point = {.potentialLayer = bwpotentiallayer,
              .dischargeLayer = bwdischargelayer,
              .potentialDirect = kNoHook,
              .dischargeDirect = kNoHook,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = bwleakage,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = bwdraw,
              .reset = bwreset,
              .invalidate = kNoHook,
              .setSync = kNoHook,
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
                  .nonFinite = bwnonfinite},
    .files = {.layout = kNoHook,
              .solution = bwio,
              .layoutBlock = bwlayoutio,
              .afterRead = kNoHook,
              .scriptSettings = kNoHook},
    .check = {.control = kNoHook,
              .summary = bwchecksummary,
              .menu = kNoHook,
              .reset = bwcheckreset},
    .boundary = {.resistivity = kNoHook,
                 .resistivitySp = kNoHook,
                 .leakyResistivity = kNoHook,
                 .leakyResistivitySp = kNoHook,
                 .fixedHead = kNoHook,
                 .fixedHeadSp = kNoHook,
                 .multiResistivity = kNoHook,
                 .multiHead = kNoHook,
                 .porosity = bwporosity},
    .enclosure = {.walls = kNoHook, .contents = bwcontents},
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
