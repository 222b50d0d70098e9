// Registry entry of the varels.
#pragma once

#include "engine/elements/varel/varel_check.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_io.h"
#include "engine/elements/varel/varel_menu.h"
#include "engine/model/registry.h"

namespace zyfon {

inline constexpr FamilyEntry kVarelFamily{
    .id = FamilyId::kVarel,
    .code = "qv",
    .menu = qvinput,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = qvdraw,
              .reset = qvreset,
              .invalidate = kNoHook,
              .setSync = qvsetsync,
              .zeroStrengths = kNoHook,
              .traceElements = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = qvlayout, .solution = qvio, .layoutBlock = kNoHook, .afterRead = kNoHook},
    .check = {.control = kNoHook,
              .summary = qvchecksummary,
              .menu = qvcheck,
              .reset = qvcheckreset},
    .boundary = kNoBoundaryHooks,
};

}  // namespace zyfon
