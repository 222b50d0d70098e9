// Registry entry of particle tracing: the TRACE module (main-menu TRACE, CURSOR and RESUME), its
// place in the whole-model reset, its settings in a model script, and the trace check menu with
// its check reset.
#pragma once

#include "engine/model/registry.h"
#include "engine/trace/trace_check.h"
#include "engine/trace/trace_module.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_settings_menu.h"

namespace zyfon {

inline constexpr FamilyEntry kTraceFamily{
    .id = FamilyId::kTrace,
    .code = "tr",
    .menu = trinputmodule,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = kNoHook,
              .reset = trreset,
              .invalidate = kNoHook,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook,
              .solution = kNoHook,
              .layoutBlock = kNoHook,
              .afterRead = kNoHook,
              .scriptSettings = trsettings},
    .check = {.control = kNoHook, .summary = kNoHook, .menu = trcheck, .reset = trcheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = kNoEnclosureHooks,
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
