// Registry entry of the solver: its part of the whole-model reset.
//
// FIXME(output): the drawing hook marks the remembered conflicting control points of the layer
// (QvSo.zCoin: marker type 2, size 2, then back to 1 and 1) once the plot primitives exist.
#pragma once

#include "engine/model/registry.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

inline constexpr FamilyEntry kSolverFamily{
    .id = FamilyId::kSolver,
    .code = "so",
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = kNoHook,
              .reset = soreset,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .traceElements = kNoHook},
    .equations = kNoEquationHooks,
    .files = kNoFileHooks,
    .check = kNoCheckHooks,
    .boundary = kNoBoundaryHooks,
};

}  // namespace zyfon
