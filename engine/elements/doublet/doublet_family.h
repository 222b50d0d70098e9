// Registry entry of the doublets.
#pragma once

#include "engine/elements/doublet/doublet_check.h"
#include "engine/elements/doublet/doublet_equations.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_io.h"
#include "engine/elements/doublet/doublet_menu.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/registry.h"

namespace zyfon {

// Ties the doublets into the model as one compile-time table of function addresses. Point
// evaluation goes through the direct potential and discharge hooks, the solver through the
// equation hooks, and kNoHook fills the slots for which doublets supply no function. On a restart
// the solution hook fills the table and the afterRead hook then rebuilds what evaluation needs
// from it. The designated initialisers must stay in the order in which FamilyEntry declares its
// members, or the entry does not compile.
inline constexpr FamilyEntry kDoubletFamily{
    .id = FamilyId::kDoublet,
    .code = "db",
    .menu = dbmenu,
    .point = {.potentialLayer = kNoHook,
              .dischargeLayer = kNoHook,
              .potentialDirect = dbpotential,
              .dischargeDirect = dbdischarge,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = dbdraw,
              .reset = dbreset,
              .invalidate = kNoHook,
              .setSync = dbsetsync,
              .zeroStrengths = dbzerostrengths,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = {.count = dbeqcount,
                  .known = dbeqknown,
                  .row = dbeqrow,
                  .store = dbeqstore,
                  .accuracy = dbaccuracy,
                  .unknowns = dbnunknowns,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = dbprepare,
                  .nonFinite = dbnonfinite},
    .files = {.layout = dblayout,
              .solution = dbio,
              .layoutBlock = kNoHook,
              .afterRead = dbafterread,
              .scriptSettings = dbsettings},
    .check = {.control = dbcheckcontrol,
              .summary = dbchecksummary,
              .menu = dbcheck,
              .reset = dbcheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = kNoHook, .contents = dbcontents},
    .trace = kNoTraceHooks,
    .boundaryDoublet =
        [](const BoundaryDoublet& d) {
            // Boundary doublets enter through the same dbstore call as doublets typed in the menu,
            // so both share one table.
            dbstore(d.first, d.second, d.layer, d.order, d.overspecification, d.controlPoints);
        },
    .boundaryDoubletsHeld = dbholds,
    .boundaryDoubletsPrepared =
        [] {
            // The question has a side effect: when the doublets are not prepared, dbtablechanged
            // has already run by the time the caller receives false.
            if (dbprepared()) return true;
            dbtablechanged();
            return false;
        },
};

}  // namespace zyfon
