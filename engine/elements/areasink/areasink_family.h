// Registry entry of the area sinks.
#pragma once

#include "engine/elements/areasink/areasink_boxes.h"
#include "engine/elements/areasink/areasink_check.h"
#include "engine/elements/areasink/areasink_equations.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_io.h"
#include "engine/elements/areasink/areasink_menu.h"
#include "engine/model/registry.h"

namespace zyfon {

// Connects the area sinks to the rest of the program through a constant table of functions,
// grouped by task: evaluation at a point, boxes, upkeep, equations, files, checks and enclosures.
// Slots set to kNoHook mark tasks this family takes no part in. The model's reset goes to arreset,
// which also drops the tolerances; arclear is not in the table and has to be called directly. The
// equation hooks belong together: count, known, row and store must keep the same order of control
// points and unknowns. Designated initialisers must follow the order in which FamilyEntry declares
// its members, or the table does not compile.
inline constexpr FamilyEntry kAreaSinkFamily{
    .id = FamilyId::kAreaSink,
    .code = "ar",
    .menu = arinput,
    .point = {.potentialLayer = arpotentiallayer,
              .dischargeLayer = ardischargelayer,
              .potentialDirect = arpotential,
              .dischargeDirect = ardischarge,
              .potentialBox = arpotentialbox,
              .dischargeBox = ardischargebox,
              .leakage = arleakage,
              .leakageHeadDependent = arleakageres},
    .boxes = {.prepare = arboxsetup, .build = arboxes},
    .model = {.draw = ardraw,
              .reset = arreset,
              .invalidate = kNoHook,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .precisionSites = arprecisionsites,
              .solveAdvice = kNoHook},
    .equations = {.count = areqcount,
                  .known = areqknown,
                  .row = areqrow,
                  .store = areqstore,
                  .accuracy = araccuracy,
                  .unknowns = arnunknowns,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = arnonfinite},
    .files = {.layout = arlayout,
              .solution = ario,
              .layoutBlock = arlayoutio,
              .afterRead = kNoHook,
              .scriptSettings = arsettings},
    .check = {.control = archeckcontrol,
              .summary = archecksummary,
              .menu = archeck,
              .reset = archeckreset},
    .boundary = {.resistivity = kNoHook,
                 .resistivitySp = kNoHook,
                 .leakyResistivity = kNoHook,
                 .leakyResistivitySp = kNoHook,
                 .fixedHead = kNoHook,
                 .fixedHeadSp = kNoHook,
                 .multiResistivity = kNoHook,
                 .multiHead = kNoHook,
                 .porosity = arporosity},
    .enclosure = {.walls = kNoHook, .contents = arcontents},
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
