#include "engine/check/check_menu.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/check/aquifer_check.h"
#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_state.h"
#include "engine/check/given_check.h"
#include "engine/check/linesink_check.h"
#include "engine/check/point_checks.h"
#include "engine/check/polygon_check.h"
#include "engine/check/reference_check.h"
#include "engine/check/superblock_check.h"
#include "engine/check/well_check.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/modules.h"
#include "engine/command/readers.h"
#include "engine/command/text.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"
#include "engine/output/grid.h"

namespace zyfon {

QvCkRecord QvCk;

namespace {

// The keyword number of a line that ran no keyword (no word, or a word no list knows).
constexpr std::int32_t kNoKeyword = 0;
constexpr int kTitleLength = 16;
constexpr std::string_view kUnnamed = "UNNAMED";
// The level at which the CHECK menu runs the polygon check.
constexpr int kPolygonCheckLevel = 2;

FixedText<kTitleLength> projectTitle() {
    FixedText<kTitleLength> title;
    grgettitle(title.span());
    return title;
}

// A family check menu that is not built: its input up to RETURN is passed over.
MenuStep notBuilt(std::string_view name) {
    return moduleNotAvailable(name, ModuleInput::Menu);
}

MenuStep layerCommand() {
    matchsetint(QvCk.layer, 2);
    QvCk.layer = aqchecklayeronly(QvCk.layer);
    return MenuStep::Stay;
}

// The polygon check, at the level the CHECK menu runs it.
void polygonCheck() {
    bncheck(kPolygonCheckLevel);
}

struct CheckCommand {
    std::string_view keyword;
    MenuStep (*run)();
};

// The three keyword lists of the module, one after the other: a keyword's number is its place in
// this table (list 2 starts at 19, list 3 at 37). Words are matched in this order, so "T" is
// TRACE, "TO" TOP, "HE" HEAD and "RE" REFERENCE.
constexpr std::array<CheckCommand, 43> kCommands{{
    {"SUMM", stay<mnchecksummary>},
    {"CONT", stay<mncheckcontrol>},
    {"OMEG", ckomega},
    {"DISC", ckdischarge},
    {"HEAD", ckhead},
    {"AQUI", stay<aqcheck>},
    {"GIVE", stay<gvcheck>},
    {"REFE", stay<rfcheck>},
    {"WELL", stay<wlcheck>},
    {"LINE", stay<lscheck>},
    {"AREL", [] { return notBuilt("AREL-CHECK"); }},
    {"DROO", [] { return notBuilt("DRCHECK"); }},
    {"DOUB", [] { return notBuilt("DBCHECK"); }},
    {"CURE", [] { return notBuilt("SD/CUREL-CHECK"); }},
    {"LEAK", ckleakage},
    {"LOWE", cklowerboundary},
    {"LAYE", layerCommand},
    {"TRAC", [] { return notBuilt("TRACE CHECK"); }},
    {"WARE", [] { return notBuilt("WELL AREA-ELEMENT CHECK"); }},
    {"TOP",
     [] {
         QvCk.side = kTopSide;
         return MenuStep::Stay;
     }},
    {"BOTT",
     [] {
         QvCk.side = kBottomSide;
         return MenuStep::Stay;
     }},
    {"HELP", [] { return showHelp("QvMnChck.hlp"); }},
    {"NDIS", ckndischarge},
    {"PERM", ckpermeability},
    {"BASE", ckbase},
    {"THIC", ckthickness},
    {"SUPE", stay<sbcheck>},
    {"QVAR", [] { return notBuilt("VAREL-CHECK"); }},
    {"RRES", ckrresistance},
    {"LRES", cklresistance},
    {"POLY", stay<polygonCheck>},
    {"ATAR", [] { return notBuilt("AQUITARD-CHECK"); }},
    {"VDEN", [] { return notBuilt("VARDENS-CHECK"); }},
    {"RETU", leaveMenu},
    {"VARE", [] { return notBuilt("VAREL-CHECK"); }},
    {"STRI", [] { return notBuilt("STRING-CHECK"); }},
    {"DENS", ckdensity},
    {"FWHE", ckfwhead},
    {"SDAT", [] { return notBuilt("SD/CUREL-CHECK"); }},
    {"MRES", ckmresistance},
    {"TIM", cktime},
    {"TSTE", cktimestep},
    {"SDIS", cksdischarge},
}};

// Each command first records its keyword number, which the column headers of the point checks
// compare with the previous line's.
std::vector<MenuCommand> numberedCommands() {
    std::vector<MenuCommand> commands;
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        commands.push_back({kCommands[i].keyword, [i] {
                                QvCk.currentKeyword = static_cast<std::int32_t>(i + 1);
                                return kCommands[i].run();
                            }});
    }
    return commands;
}

void header() {
    QvCk.previousKeyword = QvCk.currentKeyword;
    QvCk.currentKeyword = kNoKeyword;
    luwrite(kMessages,
            {"\\\\\\  Module=CHECK; Layer " + fieldI(QvCk.layer, 4) + "," +
                 std::string(checkSideLabel(QvCk.side)) + " Level=1  Routine=INPUT" +
                 "             ///",
             "<SUMMARY><AQUIFER><ATARD><GIVEN><REFERENCE><WELL><VAREL><AREL><DROOT><STRING>",
             "<SD/CUREL><POLYGON><WAREL><LINESINK><DOUBLET><LAYER>(N)<HEAD>(X,Y)[MEAS.HEAD]",
             "<VDENS><LOWERBOUNDARY>(X,Y)<CONTROL><OMEGA>(X,Y)<LEAKAGE>(X,Y)[MEAS.LEAKAGE])",
             "<FWHEAD>(X,Y,Z)[MEAS]<DISCHARGE(X,Y)[DELTA]<RETURN><PERM>(X,Y)<THICKNESS>(X,Y)",
             "<TOP><BOTTOM><BASE>(X,Y)<NDISCHARGE>(X1,Y1,X2,Y2)[EPS][NMAX]<TRACE><HELP>",
             "<RRESISTANCE>(X,Y)[MEASURED]<LRESISTANCE>(X,Y)[MEASURED]<DENSITY>(X,Y,Z)",
             "<SDISCHARGE>(X,Y,Z)<TIME><TSTEP>"});
}

const Menu& checkMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("CHECK"),
        .entryPath = "check#",
        .header = header,
        .commands = numberedCommands(),
    });
    return menu;
}

// The report header names the project, on every entry, also while a path is fed.
void projectHeader() {
    const FixedText<kTitleLength> title = projectTitle();
    if (title.view().substr(0, kUnnamed.size()) == kUnnamed) return;
    std::string name(title.trimmed());
    if (name.empty()) name = " ";
    luwrite(kOutput, {"", "", "Project: " + name, "", ""});
}

}  // namespace

void mncheck() {
    QvCk.layer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    QvCk.currentKeyword = kNoKeyword;
    projectHeader();
    checkMenu().run();
}

MenuStep mncheckmodule(MainContext&) {
    mncheck();
    return MenuStep::Stay;
}

void mncheckcontrol() {
    constexpr int kEveryLayer = 0;
    forEachFamily(orders::kCheckControl, [](const FamilyEntry& entry) {
        if (entry.check.control.present()) entry.check.control(kEveryLayer);
    });
}

void mnchecksummary() {
    forEachFamily(orders::kCheckSummary, [](const FamilyEntry& entry) {
        if (entry.check.summary.present()) entry.check.summary();
    });
}

void mncheckreset() {
    QvCk = QvCkRecord{};
    wlcheckreset();
    lscheckreset();
    sbcheckreset();
}

}  // namespace zyfon
