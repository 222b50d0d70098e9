// Registry entries of the aquifer model's own modules: aquifer, polygons, reference points,
// superblocks, variable density.
#pragma once

#include "engine/check/aquifer_check.h"
#include "engine/check/density_check.h"
#include "engine/check/polygon_check.h"
#include "engine/check/reference_check.h"
#include "engine/check/superblock_check.h"
#include "engine/commands/model_modules.h"
#include "engine/draw/pens.h"
#include "engine/model/aquifer.h"
#include "engine/model/aquifer_io.h"
#include "engine/model/density_io.h"
#include "engine/model/density_menu.h"
#include "engine/model/density_record.h"
#include "engine/model/inhomogeneity.h"
#include "engine/model/polygon_io.h"
#include "engine/model/polygon_menu.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/model/reference_io.h"
#include "engine/model/registry.h"
#include "engine/model/superblock.h"
#include "engine/model/superblock_io.h"
#include "engine/solver/reference_equations.h"
#include "engine/trace/density_convect.h"

namespace zyfon {

// The level at which the CHECK menu runs the polygon check.
inline constexpr int kPolygonCheckLevel = 2;

// The aquifer gives a potential through the per-layer hook alone and has no discharge hook. It has
// no `count`, `known`, `row` or `store`, so it adds no equations of its own, yet it still takes
// part in a solve through `preliminary` and `nonFinite`. The trace hooks belong together: `count`
// fills in only `.lines`, from aqcountsides, leaving the other counts at their defaults, and
// `lines` is the only transfer hook present. An element kind added to one needs its counterpart in
// the other. The designated initializers must stay in the order in which the struct declares its
// members.
inline constexpr FamilyEntry kAquiferFamily{
    .id = FamilyId::kAquifer,
    .code = "aq",
    .menu = aqmodule,
    .point = {.potentialLayer = aqpotentiallayer,
              .dischargeLayer = kNoHook,
              .potentialDirect = kNoHook,
              .dischargeDirect = kNoHook,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = aqdraw,
              .reset = aqreset,
              .invalidate = kNoHook,
              .setSync = aqsetsync,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = {.count = kNoHook,
                  .known = kNoHook,
                  .row = kNoHook,
                  .store = kNoHook,
                  .accuracy = kNoHook,
                  .unknowns = kNoHook,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = aqsetconstants,
                  .nonFinite = aqnonfinite},
    .files = {.layout = aqlayout,
              .solution = aqio,
              .layoutBlock = kNoHook,
              .afterRead = aqafterread,
              .scriptSettings = kNoHook,
              .checkRead = aqcheckread},
    .check = {.control = kNoHook, .summary = kNoHook, .menu = aqcheck, .reset = kNoHook},
    .boundary = kNoBoundaryHooks,
    .enclosure = kNoEnclosureHooks,
    .trace = {.count = [] { return TraceElementCounts{.lines = aqcountsides()}; },
              .points = kNoHook,
              .lines = aqtrsend,
              .curves = kNoHook},
};

// Polygons have neither point nor equation hooks, so through this entry they add nothing to a
// potential, a discharge or the system of equations. The two lambdas fit functions to the hook
// signatures: `draw` drops its int argument and hands dwplot to bndrawall, and the check menu
// passes the fixed level, so it calls bncheck(2). The lines of bnsettings reach a script only if
// kPolygon stands in the order that appendSettings walks. `checkRead` is not named here and
// therefore takes its default from the struct.
inline constexpr FamilyEntry kPolygonFamily{
    .id = FamilyId::kPolygon,
    .code = "bn",
    .menu = bnmainmenu,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = [](int) { bndrawall(dwplot); },
              .reset = bnreset,
              .invalidate = kNoHook,
              .setSync = bnsetsync,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook,
              .solution = bnio,
              .layoutBlock = kNoHook,
              .afterRead = bnafterread,
              .scriptSettings = bnsettings},
    .check = {.control = kNoHook,
              .summary = kNoHook,
              .menu = [] { bncheck(kPolygonCheckLevel); },
              .reset = kNoHook},
    .boundary = kNoBoundaryHooks,
    .enclosure = kNoEnclosureHooks,
    .trace = kNoTraceHooks,
};

// The reference contributes one constant per layer: the `potentialDirect` lambda ignores the point
// it is given, so two different points in layer 1 both get rfconstant(1). That is also why a
// potential hook stands here without a discharge hook beside it, as a constant has no gradient.
// The constant is tied to the solve by `count`, `known`, `row` and `store`, which describe the
// same equations and have to agree on their number and order; `unknowns` comes from rfnequations.
// The control check drops the int it receives, since rfcheckcontrol takes no argument. For
// enclosures it supplies contents but no walls.
inline constexpr FamilyEntry kReferenceFamily{
    .id = FamilyId::kReference,
    .code = "rf",
    .menu = rfmodule,
    .point = {.potentialLayer = kNoHook,
              .dischargeLayer = kNoHook,
              .potentialDirect = [](int layer, ComplexF) { return rfconstant(layer); },
              .dischargeDirect = kNoHook,
              .potentialBox = kNoHook,
              .dischargeBox = kNoHook,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = kNoHook,
              .reset = rfreset,
              .invalidate = kNoHook,
              .setSync = rfsetsync,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = {.count = rfeqcount,
                  .known = rfeqknown,
                  .row = rfeqrow,
                  .store = rfeqstore,
                  .accuracy = kNoHook,
                  .unknowns = rfnequations,
                  .prepass = kNoHook,
                  .refit = kNoHook,
                  .preliminary = kNoHook,
                  .nonFinite = rfnonfinite},
    .files = {.layout = kNoHook,
              .solution = rfio,
              .layoutBlock = kNoHook,
              .afterRead = kNoHook,
              .scriptSettings = kNoHook},
    .check = {.control = [](int) { rfcheckcontrol(); },
              .summary = kNoHook,
              .menu = rfcheck,
              .reset = kNoHook},
    .boundary = kNoBoundaryHooks,
    .enclosure = {.walls = kNoHook, .contents = rfcontents},
    .trace = kNoTraceHooks,
};

// Superblocks enter the flow field only through the box pair, `potentialBox` and `dischargeBox`;
// the layer and direct hooks stay empty. Potential and discharge have to describe the same field,
// so a change to sbpotentialsp usually needs its match in sbdischargesp. There are no equation
// hooks, hence no unknowns of their own in a solve. After a file is read, sbafterread runs as a
// separate step from the sbio transfer. The `draw` lambda discards its int because sbdraw takes
// none.
inline constexpr FamilyEntry kSuperblockFamily{
    .id = FamilyId::kSuperblock,
    .code = "sb",
    .menu = sbmodule,
    .point = {.potentialLayer = kNoHook,
              .dischargeLayer = kNoHook,
              .potentialDirect = kNoHook,
              .dischargeDirect = kNoHook,
              .potentialBox = sbpotentialsp,
              .dischargeBox = sbdischargesp,
              .leakage = kNoHook,
              .leakageHeadDependent = kNoHook},
    .boxes = kNoBoxHooks,
    .model = {.draw = [](int) { sbdraw(); },
              .reset = sbreset,
              .invalidate = kNoHook,
              .setSync = kNoHook,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook,
              .solution = sbio,
              .layoutBlock = kNoHook,
              .afterRead = sbafterread,
              .scriptSettings = kNoHook},
    .check = {.control = kNoHook, .summary = kNoHook, .menu = sbcheck, .reset = sbcheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = kNoEnclosureHooks,
    .trace = kNoTraceHooks,
};

// This entry ties variable density to the menu, the model reset, the sync setting, the solution
// file and the checks, and to nothing else. With no point hooks, code that gathers potentials or
// discharges through the registry gets no contribution from here, and with no equation hooks the
// family adds no unknowns. It has no `afterRead` either, so whatever a read must restore has to be
// done within vqtransfer itself. The check menu has a reset of its own, vqcheckreset, apart from
// the model reset vqreset.
inline constexpr FamilyEntry kDensityFamily{
    .id = FamilyId::kDensity,
    .code = "vq",
    .menu = vqinputmodule,
    .point = kNoPointHooks,
    .boxes = kNoBoxHooks,
    .model = {.draw = kNoHook,
              .reset = vqreset,
              .invalidate = kNoHook,
              .setSync = vqsetsyncflag,
              .zeroStrengths = kNoHook,
              .precisionSites = kNoHook,
              .solveAdvice = kNoHook},
    .equations = kNoEquationHooks,
    .files = {.layout = kNoHook,
              .solution = vqtransfer,
              .layoutBlock = kNoHook,
              .afterRead = kNoHook,
              .scriptSettings = kNoHook},
    .check = {.control = kNoHook, .summary = kNoHook, .menu = vqcheck, .reset = vqcheckreset},
    .boundary = kNoBoundaryHooks,
    .enclosure = kNoEnclosureHooks,
    .trace = kNoTraceHooks,
};

}  // namespace zyfon
