#include <array>

#include "engine/check/check_actions.h"
#include "engine/check/check_menu.h"
#include "engine/check/check_state.h"
#include "engine/check/point_checks.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/families/family_table.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"

namespace zyfon {

namespace {

using F = FamilyId;

// A point check evaluates in the check layer, which must be one its value can come from: the
// model's data there, or a result of the solution.
template <MenuStep (*check)(), LayerValue value>
MenuStep inEvaluableLayer() {
    if (!isTrue(lfmnlayerevaluable(QvCk.layer, value))) return MenuStep::Stay;
    return check();
}
template <MenuStep (*check)()>
constexpr auto fromData = inEvaluableLayer<check, LayerValue::kData>;
template <MenuStep (*check)()>
constexpr auto fromSolution = inEvaluableLayer<check, LayerValue::kResult>;

MenuStep checkTableLayerCommand() {
    matchsetint(QvCk.layer, 2);
    QvCk.layer = aqchecklayeronly(QvCk.layer);
    return MenuStep::Stay;
}

// The three keyword lists of the module, one after the other: a keyword's number is its place in
// this table (list 2 starts at 19, list 3 at 37). Words are matched in this order, so "T" is
// TRACE, "TO" TOP, "HE" HEAD and "RE" REFERENCE.
constexpr std::array<CheckCommand, 43> kCommands{{
    {"SUMM", stay<mnchecksummary>},
    {"CONT", stay<mncheckcontrol>},
    {"OMEG", fromSolution<ckomega>},
    {"DISC", fromSolution<ckdischarge>},
    {"HEAD", fromSolution<ckhead>},
    {"AQUI", kNoHook, F::kAquifer, "AQUIFER-CHECK"},
    {"GIVE", kNoHook, F::kGiven, "GIVEN-CHECK"},
    {"REFE", kNoHook, F::kReference, "REFERENCE-CHECK"},
    {"WELL", kNoHook, F::kWell, "WELL-CHECK"},
    {"LINE", kNoHook, F::kLineSink, "LINE-SINK-CHECK"},
    {"AREL", kNoHook, F::kAreaSink, "AREL-CHECK"},
    {"DROO", kNoHook, F::kDoubleRoot, "DRCHECK"},
    {"DOUB", kNoHook, F::kDoublet, "DBCHECK"},
    {"CURE", kNoHook, F::kCurvilinear, "SD/CUREL-CHECK"},
    {"LEAK", fromSolution<ckleakage>},
    {"LOWE", fromData<cklowerboundary>},
    {"LAYE", checkTableLayerCommand},
    {"TRAC", kNoHook, F::kTrace, "TRACE CHECK"},
    {"WARE", kNoHook, F::kWellArea, "WELL AREA-ELEMENT CHECK"},
    {"TOP", [] { return chooseSide(QvCk.side, kTopSide); }},
    {"BOTT", [] { return chooseSide(QvCk.side, kBottomSide); }},
    {"HELP", [] { return showHelp("QvMnChck.hlp"); }},
    {"NDIS", fromSolution<ckndischarge>},
    {"PERM", fromData<ckpermeability>},
    {"BASE", fromData<ckbase>},
    {"THIC", fromData<ckthickness>},
    {"SUPE", kNoHook, F::kSuperblock, "SUPERBLOCK-CHECK"},
    {"QVAR", kNoHook, F::kVarel, "VAREL-CHECK"},
    {"RRES", fromData<ckrresistance>},
    {"LRES", fromData<cklresistance>},
    {"POLY", kNoHook, F::kPolygon, "POLYGON-CHECK"},
    {"ATAR", kNoHook, F::kAquitard, "AQUITARD-CHECK"},
    {"VDEN", kNoHook, F::kDensity, "VARDENS-CHECK"},
    {"RETU", leaveMenu},
    {"VARE", kNoHook, F::kVarel, "VAREL-CHECK"},
    {"STRI", kNoHook, F::kString, "STRING-CHECK"},
    {"DENS", fromData<ckdensity>},
    {"FWHE", fromSolution<ckfwhead>},
    {"SDAT", kNoHook, F::kCurvilinear, "SD/CUREL-CHECK"},
    {"MRES", fromData<ckmresistance>},
    {"TIM", cktime},
    {"TSTE", cktimestep},
    {"SDIS", fromSolution<cksdischarge>},
}};

static_assert(everyFamilyHasARow(kCommands,
                                 [](const FamilyEntry& entry) {
                                     return entry.check.menu.present();
                                 }),
              "a family has a check menu that no CHECK keyword enters");

}  // namespace

std::span<const CheckCommand> checkCommands() {
    return kCommands;
}

}  // namespace zyfon
