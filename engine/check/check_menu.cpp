#include "engine/check/check_menu.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_state.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/modules.h"
#include "engine/command/readers.h"
#include "engine/draw/grid.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"

namespace zyfon {

QvCkRecord QvCk;

namespace {

// The keyword number of a line that ran no keyword (no word, or a word no list knows).
constexpr std::int32_t kNoKeyword = 0;
constexpr int kTitleLength = 16;
constexpr std::string_view kUnnamed = "UNNAMED";

FixedText<kTitleLength> projectTitle() {
    FixedText<kTitleLength> title;
    grgettitle(title.span());
    return title;
}

// A family's row enters the family's check menu, or stands in for it while the family is not
// built: its input up to RETURN is passed over.
MenuStep runCheckCommand(const CheckCommand& row) {
    if (!row.family) return row.run();
    const FamilyEntry* entry = family(*row.family);
    if (entry != nullptr && entry->check.menu.present()) {
        entry->check.menu();
        return MenuStep::Stay;
    }
    return moduleNotAvailable(row.notAvailableName, ModuleInput::Menu);
}

// Each command first records its keyword number, which the column headers of the point checks
// compare with the previous line's.
std::vector<MenuCommand> numberedCommands() {
    std::vector<MenuCommand> commands;
    const std::span<const CheckCommand> table = checkCommands();
    for (std::size_t i = 0; i < table.size(); ++i) {
        commands.push_back({table[i].keyword, [&row = table[i], i] {
                                QvCk.currentKeyword = static_cast<std::int32_t>(i + 1);
                                return runCheckCommand(row);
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
    mnresultnote();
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
    forEachFamily(orders::kCheckReset, [](const FamilyEntry& entry) {
        if (entry.check.reset.present()) entry.check.reset();
    });
}

}  // namespace zyfon
