// Registry entry of the solver: its part of the whole-model reset, the markers of conflicting
// coinciding control points in the model's drawing, and its advice on the model's walls before a
// solve.
#pragma once

#include "engine/model/registry.h"
#include "engine/solver/coincide.h"
#include "engine/solver/enclosure_check.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

inline constexpr FamilyEntry kSolverFamily{
    .id = FamilyId::kSolver,
    .code = "so",
    .menu = kNoHook,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = sodraw,
              .reset = soreset,
              .invalidate = soinvalidate,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = soadvisewalls},
    .equations = kNoEquationHooks,
    .files = kNoFileHooks,
    .check = kNoCheckHooks,
    .boundary = kNoBoundaryHooks,
    .enclosure = kNoEnclosureHooks,
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
