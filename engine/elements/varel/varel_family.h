// Registry entry of the varels.
#pragma once

#include "engine/elements/varel/varel_check.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/model/registry.h"

namespace zyfon {

inline constexpr FamilyEntry kVarelFamily{
    .id = FamilyId::kVarel,
    .code = "qv",
    .menu = kNoHook,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = kNoHook,
              .reset = qvreset,
              .invalidate = kNoHook,
              .setSync = qvsetsync,
              .zeroStrengths = kNoHook,
              .traceElements = kNoHook},
    .equations = kNoEquationHooks,
    .files = kNoFileHooks,
    .check = {.control = kNoHook,
              .summary = qvchecksummary,
              .menu = qvcheck,
              .reset = qvcheckreset},
    .boundary = kNoBoundaryHooks,
};

}  // namespace zyfon
