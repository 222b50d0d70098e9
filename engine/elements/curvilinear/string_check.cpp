#include "engine/elements/curvilinear/string_check.h"

#include <algorithm>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/draw/drawset.h"
#include "engine/draw/pens.h"
#include "engine/elements/curvilinear/string_record.h"

namespace zyfon {
namespace {

bool stringRangeSet = false;  // RANGE passed its checks

std::string fieldLogical(Logical value) {
    return isTrue(value) ? "   T" : "   F";
}

std::string fieldPoint(Complex z, int width, int decimals) {
    return fieldE(z.real(), width, decimals) + fieldE(z.imag(), width, decimals);
}

// The string geometries of the range that exist now: a range set before geometries were removed
// lists only those that are left.
template <class Visit>
void forEachInRange(Visit visit) {
    const int last = std::min(QvSt.checkLast, ststgetnstr());
    for (int s = std::max(QvSt.checkFirst, 1); s <= last; ++s) visit(s);
}

bool rangeRequired() {
    if (stringRangeSet) return true;
    luwrite(kErrors, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
    return false;
}

MenuStep stringRangeCommand() {
    const std::int32_t first = matchint(2);
    const std::int32_t last = matchnwords() >= 3 ? matchint(3) : first;
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    stringRangeSet = true;
    QvSt.checkFirst = std::max(first, 1);
    QvSt.checkLast = last;
    const int n = ststgetnstr();
    if (QvSt.checkFirst > n) {
        luwrite(kErrors,
                {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fieldI(n, 4) + " STRINGS+++"});
        stringRangeSet = false;
    }
    if (QvSt.checkLast > n) {
        luwrite(kErrors,
                {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fieldI(n, 4) + " STRINGS+++"});
        stringRangeSet = false;
    }
    if (QvSt.checkLast < QvSt.checkFirst) {
        luwrite(kErrors,
                {"+++START ADDRESS " + fieldI(QvSt.checkFirst, 4) +
                 " MUST BE LESS OR EQUAL TO END ADDRESS " + fieldI(QvSt.checkLast, 4) + "+++"});
        stringRangeSet = false;
    }
    return MenuStep::Stay;
}

MenuStep nodesCommand() {
    if (!rangeRequired()) return MenuStep::Stay;
    forEachInRange([](int s) {
        StringKey key;
        ststgetkey(s, key);
        luwrite(kOutput, {"STRING NUMBER:" + fieldI(s, 4) + "  KEY:" + std::string(key.view()),
                          "                            X               Y"});
        const int p0 = ststgetptr(s);
        const int m = ststgetnseg(s);
        for (int j = 1; j <= m; ++j) {
            const int p = p0 + j - 1;
            const std::string at = fieldPoint(ststgetz(p), 16, 8);
            luwrite(kOutput, {j == 1 ? "START  NODE  " + blanks(7) + at
                                     : "NODE         " + fieldI(j, 4) + blanks(3) + at});
            if (!isTrue(ststgettip(p))) {
                luwrite(kOutput, {"ANCHOR POINT " + fieldI(j, 4) + blanks(3) +
                                  fieldPoint(ststgetanchor(p), 16, 8)});
            }
        }
        luwrite(kOutput, {"END    NODE  " + blanks(7) + fieldPoint(ststgetz(p0 + m), 16, 8)});
    });
    return MenuStep::Stay;
}

MenuStep miscCommand() {
    if (!rangeRequired()) return MenuStep::Stay;
    forEachInRange([](int s) {
        luwrite(kOutput,
                {"POINTER TO FIRST ELEMENT:" + fieldI(s, 4) + fieldI(ststgetptr(s), 4),
                 "NUMBER OF END NODES:     " + fieldI(s, 4) + fieldI(ststgetnpoint(s), 4),
                 "NUMBER OF ELEMENTS:      " + fieldI(s, 4) + fieldI(ststgetnseg(s), 4),
                 "OPEN ELEMENT:            " + fieldI(s, 4) + fieldLogical(ststgetopen(s))});
        for (int j = 1; j <= ststgetnseg(s); ++j) {
            const int p = ststgetptr(s) + j - 1;
            const std::string which = fieldI(s, 4) + fieldI(p, 4);
            luwrite(kOutput,
                    {"TIP ELEMENT:             " + which + fieldLogical(ststgettip(p)),
                     "STRAIGHT ELEMENT:        " + which + fieldLogical(ststgetstraight(p))});
            if (isTrue(ststgettip(p))) continue;
            luwrite(kOutput,
                    {"BIG G:                   " + which + fieldPoint(ststgetbigg(p), 14, 6),
                     "DYMIMA:                  " + which + fieldE(ststgetdymima(p), 14, 6)});
        }
    });
    return MenuStep::Stay;
}

MenuStep layoutCommand() {
    if (ststgetnstr() <= 0) return checkpage();
    DRAWIN();
    dwlinecolor(1);
    forEachInRange(stdrawstring);
    lureadline();
    dwresetpens();
    return MenuStep::Stay;
}

const Menu& stringCheckMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN STRING-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN STRING-CHECK+++"},
        .entryPath = "check#string#",
        .header =
            [] {
                luwrite(kMessages,
                        {"\\\\\\  Module=CHECK;  Level=2  Routine=STRING-CHECK   ///",
                         "<SUMMARY><RANGE>STRING1[STRING2]<NODES><LAYOUT><PAGE><HELP><RETURN>"});
            },
        .commands = {{"SUMM", stay<stchecksummary>},
                     {"RANG", stringRangeCommand},
                     {"NODE", nodesCommand},
                     {"LAYO", layoutCommand},
                     {"PAGE", checkpage},
                     {"HELP", [] { return showHelp("QvStChck.hlp"); }},
                     {"MISC", miscCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void stcheck() {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    stringCheckMenu().run();
}

void stchecksummary() {
    luwrite(kOutput, {"NUMBER OF STRINGS ENTERED: " + fieldI(ststgetnstr(), 4)});
}

void stcheckreset() {
    stringRangeSet = false;
    QvSt.checkFirst = 1;
    QvSt.checkLast = 0;
}

}  // namespace zyfon
