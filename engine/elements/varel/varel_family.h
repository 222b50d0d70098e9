// Registry entry of the varels.
#pragma once

#include "engine/elements/varel/varel_check.h"
#include "engine/elements/varel/varel_equations.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_influence.h"
#include "engine/elements/varel/varel_io.h"
#include "engine/elements/varel/varel_menu.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/elements/varel/varel_unknowns.h"
#include "engine/model/registry.h"

namespace zyfon {

// Binds the varel functions to the hooks through which the engine can call this family. The layer
// hooks give the fields of the constant elements and given points, the direct hooks those of the
// head-dependent and storage points, so a total needs both. The two leakage hooks split
// differently: qvleakage also takes the storage points, and qvleakageres the resistance,
// multi-resistance and leaky ones. Drawing and layout run the same walk and therefore show the
// same elements. Among the boundary hooks only porosity is filled. Designated initializers must
// keep the order in which the members are declared.
inline constexpr FamilyEntry kVarelFamily{
    .id = FamilyId::kVarel,
    .code = "qv",
    .menu = qvinput,
    .point = {.potentialLayer = qvpotentiallayer,
              .dischargeLayer = qvdischargelayer,
              .potentialDirect = qvpotential,
              .dischargeDirect = qvdischarge,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = qvleakage,
              .leakageHeadDependent = qvleakageres},
    .boxes = kNoBoxHooks,
    .model = {.draw = qvdraw,
              .reset = qvreset,
              .invalidate = kNoHook,
              .setSync = qvsetsync,
              .zeroStrengths = qvzerostrengths,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = {.count = qveqcount,
                  .known = qveqknown,
                  .row = qveqrow,
                  .store = qveqstore,
                  .accuracy = qvaccuracy,
                  .unknowns = qvnunknowns,
                  .prepass = qvsolvestorageprepass,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = qvnonfinite},
    .files = {.layout = qvlayout,
              .solution = qvio,
              .layoutBlock = kNoHook,
              .afterRead = kNoHook,
              .scriptSettings = qvsettings},
    .check = {.control = qvcheckcontrol,
              .summary = qvchecksummary,
              .menu = qvcheck,
              .reset = qvcheckreset},
    .boundary = {.resistivity = kNoHook,
                 .resistivitySp = kNoHook,
                 .leakyResistivity = kNoHook,
                 .leakyResistivitySp = kNoHook,
                 .fixedHead = kNoHook,
                 .fixedHeadSp = kNoHook,
                 .multiResistivity = kNoHook,
                 .multiHead = kNoHook,
                 .porosity = qvporositysp},
    .enclosure = {.walls = kNoHook, .contents = qvcontents},
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
