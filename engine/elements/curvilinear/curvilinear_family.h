// Registry entry of the curvilinear elements: so far their storage, whose reset and change flag
// take part in the whole-model reset and sync and which the solution file carries.
#pragma once

#include "engine/elements/curvilinear/curvilinear_io.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/registry.h"

namespace zyfon {

inline constexpr FamilyEntry kCurvilinearFamily{
    .id = FamilyId::kCurvilinear,
    .code = "cu",
    .menu = kNoHook,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = kNoHook,
              .reset = cureset,
              .invalidate = kNoHook,
              .setSync = cusetsync,
              .zeroStrengths = kNoHook,
              .traceElements = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook, .solution = cuio, .layoutBlock = kNoHook, .afterRead = kNoHook},
    .check = kNoCheckHooks,
    .boundary = kNoBoundaryHooks,
};

}  // namespace zyfon
