// Registry entry of the given flow: uniform flow, rain and ponds.
#pragma once

#include "engine/check/given_check.h"
#include "engine/elements/given/given_exchange.h"
#include "engine/elements/given/given_influence.h"
#include "engine/elements/given/given_record.h"
#include "engine/model/registry.h"

namespace zyfon {

inline constexpr FamilyEntry kGivenFamily{
    .id = FamilyId::kGiven,
    .code = "gv",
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
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .traceElements = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook, .solution = kNoHook, .layoutBlock = kNoHook},
    .check = {.control = kNoHook, .summary = gvchecksummary},
    .boundary = kNoBoundaryHooks,
};

}  // namespace zyfon
