// Registry entry of the curvilinear elements.
#pragma once

#include "engine/elements/curvilinear/curvilinear_check.h"
#include "engine/elements/curvilinear/curvilinear_draw.h"
#include "engine/elements/curvilinear/curvilinear_equations.h"
#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_io.h"
#include "engine/elements/curvilinear/curvilinear_jumps.h"
#include "engine/elements/curvilinear/curvilinear_menu.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/registry.h"

namespace zyfon {

// The number of curvilinear elements the tracing lists take: all elements of all strings.
inline int cutrcount() {
    int n = 0;
    // String numbers start at 1 and the last one is included. Two strings of 5 and 3 elements give
    // 8; no strings, or strings without elements, give 0.
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) n += custgetstrnel(s);
    return n;
}

// The point hooks form two alternative sets. The Layer and Direct pairs divide the elements by
// string kind, those of given strings to the first and the others to the second, while the Box
// pair sums the elements of all kinds by itself, so adding Box to the other two would count
// elements twice. The trace count fills curves, the one kind for which a sender is bound here.
// Designated initializers must stay in the order in which the structs declare their members.
inline constexpr FamilyEntry kCurvilinearFamily{
    .id = FamilyId::kCurvilinear,
    .code = "cu",
    .menu = cuinput,
    .point = {.potentialLayer = cupotgiven,
              .dischargeLayer = cudisgiven,
              .potentialDirect = cupotential,
              .dischargeDirect = cudischarge,
              .potentialBox = cupotall,
              .dischargeBox = cudisall,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = cudraw,
              .reset = cureset,
              .invalidate = kNoHook,
              .setSync = cusetsync,
              .zeroStrengths = cuzerostrengths,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = {.count = cueqcount,
                  .known = cueqknown,
                  .row = cueqrow,
                  .store = cueqstore,
                  .accuracy = cuaccuracy,
                  .unknowns = cununknowns,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = cunonfinite},
    .files = {.layout = culayout,
              .solution = cuio,
              .layoutBlock = culayoutio,
              .afterRead = kNoHook,
              .scriptSettings = kNoHook,
              .checkRead = cucheckread},
    .check = {.control = cucheckcontrol,
              .summary = cuchecksummary,
              .menu = cucheck,
              .reset = cucheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = cuwalls, .contents = cucontents},
    .trace = {.count = [] { return TraceElementCounts{.curves = cutrcount()}; },
              .points = kNoHook,
              .lines = kNoHook,
              .curves = cutrsend},
};

}  // namespace zyfon
