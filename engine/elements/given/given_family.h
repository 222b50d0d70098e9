// Registry entry of the given flow: uniform flow, rain and ponds.
#pragma once

#include "engine/elements/given/given_check.h"
#include "engine/elements/given/given_exchange.h"
#include "engine/elements/given/given_influence.h"
#include "engine/elements/given/given_io.h"
#include "engine/elements/given/given_menu.h"
#include "engine/elements/given/given_record.h"
#include "engine/model/registry.h"

namespace zyfon {

// Binds the given flow's functions to the hooks through which the registry reaches a family. It
// supplies potential and discharge per layer, leakage, drawing, reset, file transfer, checks and
// enclosure contents; kNoHook and its group forms mark what it does not take part in, such as the
// equations, since its rates are entered and not solved for. The designated initialisers must keep
// the order in which FamilyEntry declares its members. gvchecksummary serves both here and as a
// command of the gvcheck menu.
inline constexpr FamilyEntry kGivenFamily{
    .id = FamilyId::kGiven,
    .code = "gv",
    .menu = gvinput,
    .point = {.potentialLayer = gvpotential,
              .dischargeLayer = gvdischarge,
              .potentialDirect = kNoHook,
              .dischargeDirect = kNoHook,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = gvleakage,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = gvdraw,
              .reset = gvreset,
              .invalidate = kNoHook,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .precisionSites = gvprecisionsites,
              .solveAdvice = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook,
              .solution = gvio,
              .layoutBlock = gvlayoutio,
              .afterRead = kNoHook,
              .scriptSettings = kNoHook},
    .check = {.control = kNoHook, .summary = gvchecksummary, .menu = gvcheck, .reset = kNoHook},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = kNoHook, .contents = gvcontents},
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
