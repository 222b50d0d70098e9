#include <array>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/draw/window.h"
#include "engine/model/input_bounds.h"
#include "engine/model/superblock.h"

namespace zyfon {
namespace {

// The menu's own values; they live for the whole process and no reset touches them.
bool firstEntry = true;    // the first entry copies the plot window into the box window
bool switchedOff = false;  // set by OFF, cleared by ON: RETURN lays out the boxes only while clear

constexpr std::int32_t kMinBoxTerms = 2;

// After a failed build neither ON nor a layout switches superblocks on; says so.
void reportStillOff() {
    luwrite(kErrors,
            {"+++SUPERBLOCKS STAY OFF UNTIL SOLV OF THE SUPERBLOCK MENU BUILDS ALL BOXES+++"});
}

// The words read converted; a missing word (LMISSING) kept its value and counts as converted.
bool converted() {
    return !isTrue(Match.LERROR) || isTrue(Match.LMISSING);
}

MenuStep boxWindowCommand() {
    if (!matchhasword(2)) {
        luwrite(kOutput,
                {"CURRENT BOX WINDOW: ", "X1,Y1= " + format::e13(QvSb.x1) + format::e13(QvSb.y1),
                 "X2,Y2= " + format::e13(QvSb.x2) + format::e13(QvSb.y2)});
        return MenuStep::Stay;
    }
    if (isTrue(lfmatchletter(matchchar(2)))) {
        std::int32_t result = 0;
        matchkey("WIND $", 2, result);
        if (!isTrue(Match.LERROR)) grgetwindow(QvSb.x1, QvSb.y1, QvSb.x2, QvSb.y2);
        return MenuStep::Stay;
    }
    std::array<float, 4> corners{QvSb.x1, QvSb.y1, QvSb.x2, QvSb.y2};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        matchsetreal(corners[i], static_cast<std::int32_t>(i) + 2);
    }
    if (!converted()) return MenuStep::Stay;
    // The box size, the centres and the outside radius follow from the corners.
    if (grwindowrefused(corners[0], corners[1], corners[2], corners[3], "BOX WINDOW")) {
        return MenuStep::Stay;
    }
    QvSb.x1 = corners[0];
    QvSb.y1 = corners[1];
    QvSb.x2 = corners[2];
    QvSb.y2 = corners[3];
    if (!(QvSb.x2 - QvSb.x1 > 0.0f) || !(QvSb.y2 - QvSb.y1 > 0.0f)) {
        luwrite(kErrors, {"+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++"});
    }
    return MenuStep::Stay;
}

// A number refused for its bound: the reason, then the number the setting keeps.
void refuseKeeping(const std::string& reason, std::int32_t kept) {
    luwrite(kErrors, {reason + ";", "   IT HAS BEEN KEPT AT                   " +
                                        format::integer(kept, 4) + " +++"});
}

// XBOX NX: the column table holds kMaxBoxColumns columns, and a solution file no more; a number
// beyond it, or below 0, is refused and the columns stay (0 is taken: RETURN then asks for a
// positive number).
MenuStep columnsCommand() {
    const std::int32_t nx = matchint(2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (nx < 0) {
        luwrite(kErrors, {"+++THE NUMBER OF BOXES MUST BE POSITIVE+++"});
        return MenuStep::Stay;
    }
    if (nx > kMaxBoxColumns) {
        refuseKeeping(
            "+++THE NUMBER OF BOX COLUMNS MUST NOT EXCEED " + format::integer(kMaxBoxColumns, 4),
            QvSb.nx);
        return MenuStep::Stay;
    }
    QvSb.nx = nx;
    return MenuStep::Stay;
}

MenuStep drawCommand() {
    std::int32_t which = 0;
    const Logical on = lfmatchon(which, 2);
    if (!isTrue(Match.LERROR)) QvSb.draw = on;
    return MenuStep::Stay;
}

// TOL: a margin, or, negative, a fraction of the plot window's diagonal.
MenuStep toleranceCommand() {
    float tolerance = QvSb.tolerance;
    matchsetreal(tolerance, 2);
    if (!converted() || fractionrefused("TOL", tolerance, QvSb.tolerance)) return MenuStep::Stay;
    QvSb.tolerance = tolerance;
    return MenuStep::Stay;
}

MenuStep termsCommand() {
    std::int32_t terms = QvSb.terms;
    matchsetint(terms, 2);
    if (!converted()) return MenuStep::Stay;
    // The series need their first two terms, the logarithm and the constant.
    if (terms < kMinBoxTerms) {
        refuseKeeping("+++THE NUMBER OF TERMS MUST BE AT LEAST " + format::integer(kMinBoxTerms, 4),
                      QvSb.terms);
        return MenuStep::Stay;
    }
    QvSb.terms = terms;
    if (QvSb.terms > kMaxBoxTerms) {
        luwrite(kErrors, {"+++THE NUMBER OF TERMS MUST BE LESS THAN " +
                              format::integer(kMaxBoxTerms + 1, 4) + ";",
                          "   IT HAS BEEN SET TO                    " +
                              format::integer(kMaxBoxTerms, 4) + " +++"});
        QvSb.terms = kMaxBoxTerms;
    }
    return MenuStep::Stay;
}

// Builds the boxes of the layout (status of sblayout): superblocks on when the layout and the
// build succeeded.
void buildLaidOut(int status) {
    BEGINGUICALCULATION();
    sbboxing();
    // A completed build after a failed one: the layout could not switch superblocks on.
    if (status == 0 && !isTrue(lfsbbuildfailed())) QvSb.on = kTrue;
    ENDGUICALCULATION();
}

MenuStep solveCommand() {
    int status = 0;
    sblayout(status);
    buildLaidOut(status);
    return MenuStep::Stay;
}

MenuStep superblockReturnCommand() {
    if (switchedOff) return MenuStep::Leave;
    int status = 0;
    sblayout(status);
    if (status == -1) return MenuStep::Stay;
    // Lists and series of another layout would be summed and saved for boxes they do not
    // describe: the new layout is built now.
    if (isTrue(lfsbliststale())) buildLaidOut(status);
    if (isTrue(lfsbbuildfailed())) reportStillOff();
    return MenuStep::Leave;
}

const Menu& superblockMenu() {
    static const Menu menu({
        .messages = MenuMessages::spaced("SUPERBLOCK"),
        // The window's console re-enters the menu by it: a RETURN the menu refuses leaves the
        // typed lines to it, not to the main menu.
        .entryPath = "supe#",
        .header =
            [] {
                luwrite(
                    kMessages,
                    {"\\\\\\  Module=SUPERBLOCK;             Level=1          Routine=INPUT  ///",
                     "<HELP><BWINDOW>[(X1,Y1,X2,Y2)/<WINDOW>]<XBOXES>(NX)<ON><OFF>",
                     "<DRAW>(<ON>/<OFF>)<SOLVE><TERMS>(N)<TOL>(TOLERANCE)<RETURN>"});
            },
        .commands = {{"BWIN", boxWindowCommand},
                     {"XBOX", columnsCommand},
                     {"HELP", [] { return showHelp("QvSbIn.hlp"); }},
                     {"DRAW", drawCommand},
                     {"TOL", toleranceCommand},
                     {"TERM", termsCommand},
                     {"SOLV", solveCommand},
                     {"ON",
                      [] {
                          switchedOff = false;
                          if (isTrue(lfsbbuildfailed())) {
                              reportStillOff();
                          } else {
                              QvSb.on = kTrue;
                          }
                          return MenuStep::Stay;
                      }},
                     {"OFF",
                      [] {
                          switchedOff = true;
                          QvSb.on = kFalse;
                          QvSb.draw = kFalse;
                          return MenuStep::Stay;
                      }},
                     {"RETU", superblockReturnCommand}},
    });
    return menu;
}

}  // namespace

void sbinput() {
    if (firstEntry) grgetwindow(QvSb.x1, QvSb.y1, QvSb.x2, QvSb.y2);
    firstEntry = false;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    superblockMenu().run();
}

}  // namespace zyfon
