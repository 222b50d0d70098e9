// Registry entry of the line sinks.
#pragma once

#include "engine/elements/linesink/linesink_boxes.h"
#include "engine/elements/linesink/linesink_check.h"
#include "engine/elements/linesink/linesink_equations.h"
#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_io.h"
#include "engine/elements/linesink/linesink_menu.h"
#include "engine/model/registry.h"

namespace zyfon {

// Binds the line-sink functions to the hooks through which the model reaches an element family.
// Point evaluation comes in two parts: the layer hooks sum the line sinks of given strength, the
// direct hooks those whose strengths the solution finds, so a total needs both. The equation hooks
// share one order of control points and unknowns, and a change to that order must reach count,
// known, row and store together. kNoHook marks a stage where line sinks take no part. The tracer
// count needs a lambda because lscount returns a plain int. Designated initializers must follow
// the declaration order of the members in FamilyEntry.
inline constexpr FamilyEntry kLineSinkFamily{
    .id = FamilyId::kLineSink,
    .code = "ls",
    .menu = lsinput,
    .point = {.potentialLayer = lspotentiallayer,
              .dischargeLayer = lsdischargelayer,
              .potentialDirect = lspotential,
              .dischargeDirect = lsdischarge,
              .potentialBox = lspotentialbox,
              .dischargeBox = lsdischargebox,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = {.prepare = lsboxprepare, .build = lsboxes},
    .model = {.draw = lsdraw,
              .reset = lsreset,
              .invalidate = kNoHook,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .precisionSites = lsprecisionsites,
              .solveAdvice = kNoHook},
    .equations = {.count = lseqcount,
                  .known = lseqknown,
                  .row = lseqrow,
                  .store = lseqstore,
                  .accuracy = lsaccuracy,
                  .unknowns = lsnunknowns,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = lsnonfinite},
    .files = {.layout = lslayout,
              .solution = lsio,
              .layoutBlock = lslayoutio,
              .afterRead = kNoHook,
              .scriptSettings = kNoHook},
    .check = {.control = lscheckcontrol,
              .summary = lschecksummary,
              .menu = lscheck,
              .reset = lscheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = kNoHook, .contents = lscontents},
    .trace = {.count = [] { return TraceElementCounts{.lines = lscount()}; },
              .points = kNoHook,
              .lines = lssend,
              .curves = kNoHook},
};

}  // namespace zyfon
