#include <array>

#include "engine/check/check_actions.h"
#include "engine/check/check_menu.h"
#include "engine/check/check_state.h"
#include "engine/check/point_checks.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/families/family_table.h"
#include "engine/model/aquifer.h"

namespace zyfon {

namespace {

using F = FamilyId;

// A point check evaluates in the check layer, which must be one of the model's.
template <MenuStep (*check)()>
MenuStep inModelLayer() {
    if (!isTrue(lfaqlayerinmodel(QvCk.layer))) return MenuStep::Stay;
    return check();
}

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
    {"OMEG", inModelLayer<ckomega>},
    {"DISC", inModelLayer<ckdischarge>},
    {"HEAD", inModelLayer<ckhead>},
    {"AQUI", kNoHook, F::kAquifer, "AQUIFER-CHECK"},
    {"GIVE", kNoHook, F::kGiven, "GIVEN-CHECK"},
    {"REFE", kNoHook, F::kReference, "REFERENCE-CHECK"},
    {"WELL", kNoHook, F::kWell, "WELL-CHECK"},
    {"LINE", kNoHook, F::kLineSink, "LINE-SINK-CHECK"},
    {"AREL", kNoHook, F::kAreaSink, "AREL-CHECK"},
    {"DROO", kNoHook, F::kDoubleRoot, "DRCHECK"},
    {"DOUB", kNoHook, F::kDoublet, "DBCHECK"},
    {"CURE", kNoHook, F::kCurvilinear, "SD/CUREL-CHECK"},
    {"LEAK", inModelLayer<ckleakage>},
    {"LOWE", inModelLayer<cklowerboundary>},
    {"LAYE", checkTableLayerCommand},
    {"TRAC", kNoHook, F::kTrace, "TRACE CHECK"},
    {"WARE", kNoHook, F::kWellArea, "WELL AREA-ELEMENT CHECK"},
    {"TOP", [] { return chooseSide(QvCk.side, kTopSide); }},
    {"BOTT", [] { return chooseSide(QvCk.side, kBottomSide); }},
    {"HELP", [] { return showHelp("QvMnChck.hlp"); }},
    {"NDIS", inModelLayer<ckndischarge>},
    {"PERM", inModelLayer<ckpermeability>},
    {"BASE", inModelLayer<ckbase>},
    {"THIC", inModelLayer<ckthickness>},
    {"SUPE", kNoHook, F::kSuperblock, "SUPERBLOCK-CHECK"},
    {"QVAR", kNoHook, F::kVarel, "VAREL-CHECK"},
    {"RRES", inModelLayer<ckrresistance>},
    {"LRES", inModelLayer<cklresistance>},
    {"POLY", kNoHook, F::kPolygon, "POLYGON-CHECK"},
    {"ATAR", kNoHook, F::kAquitard, "AQUITARD-CHECK"},
    {"VDEN", kNoHook, F::kDensity, "VARDENS-CHECK"},
    {"RETU", leaveMenu},
    {"VARE", kNoHook, F::kVarel, "VAREL-CHECK"},
    {"STRI", kNoHook, F::kString, "STRING-CHECK"},
    {"DENS", inModelLayer<ckdensity>},
    {"FWHE", inModelLayer<ckfwhead>},
    {"SDAT", kNoHook, F::kCurvilinear, "SD/CUREL-CHECK"},
    {"MRES", inModelLayer<ckmresistance>},
    {"TIM", cktime},
    {"TSTE", cktimestep},
    {"SDIS", inModelLayer<cksdischarge>},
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
