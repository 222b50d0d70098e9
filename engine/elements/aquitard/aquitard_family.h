// Registry entry of the aquitards.
#pragma once

#include "engine/elements/aquitard/aquitard_check.h"
#include "engine/elements/aquitard/aquitard_equations.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/aquitard/aquitard_io.h"
#include "engine/elements/aquitard/aquitard_menu.h"
#include "engine/model/registry.h"

namespace zyfon {

// Binds the family code "at" to the aquitard functions through one constant table, so the engine
// reaches them by slot and needs no call by name. Slots set to kNoHook have no aquitard function
// behind them: the equations part has just the refit and the non-finite hook, so aquitards
// contribute no count, known or row of their own. The boundary part hands out the point lookups,
// which read the fitted record. In the file part atio moves the block, while atcheckread waits
// until the whole file is read. The sync lambda drops the int that atsetsync returns.
inline constexpr FamilyEntry kAquitardFamily{
    .id = FamilyId::kAquitard,
    .code = "at",
    .menu = atinput,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = atdraw,
              .reset = atreset,
              .invalidate = kNoHook,
              .setSync = [](Logical flag) { atsetsync(flag); },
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
                  .refit = atrefit,
                  .preliminary = kNoHook,
                  .nonFinite = atnonfinite},
    .files = {.layout = atlayout,
              .solution = atio,
              .layoutBlock = kNoHook,
              .afterRead = atafterread,
              .scriptSettings = kNoHook,
              .checkRead = atcheckread},
    .check = {.control = atcheckcontrol,
              .summary = atchecksummary,
              .menu = atcheck,
              .reset = atcheckreset},
    .boundary = {.resistivity = atresistivity,
                 .resistivitySp = atresistivitys,
                 .leakyResistivity = atleakyresistivity,
                 .leakyResistivitySp = atleakyresistivitys,
                 .fixedHead = atfixedhead,
                 .fixedHeadSp = atfixedheads,
                 .multiResistivity = atmresistivity,
                 .multiHead = atmreshead,
                 .porosity = kNoHook},
    .enclosure = kNoEnclosureHooks,
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
