/*
 * Answers the typed commands that list or draw a range of the stored strings. RANGE puts its
 * bounds in QvSt and sets a flag; NODES and MISC refuse to run until that flag is up, then walk
 * the bounds through the same loop that LAYOUT uses. Each listing reads the string store through
 * its getters when the command is given, so it shows the present state. The node listing takes its
 * getters as a parameter and so does not depend on that store.
 */
#include "engine/elements/curvilinear/string_check.h"

#include <algorithm>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/draw/drawset.h"
#include "engine/draw/pens.h"
#include "engine/elements/curvilinear/string_record.h"

namespace zyfon {
namespace {

bool stringRangeSet = false;  // RANGE passed its checks

// The string geometries of the range that exist now: a range set before geometries were removed
// lists only those that are left.
template <class Visit>
void forEachInRange(Visit visit) {
    // With a range of 2 to 8 and 5 strings left, strings 2, 3, 4 and 5 are visited; with a last
    // below the first, none is.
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
    // One number selects one string: RANGE 3 means 3 to 3. On a parameter error the earlier range
    // and its flag stay as they were.
    const std::int32_t last = matchnwords() >= 3 ? matchint(3) : first;
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    QvSt.checkFirst = std::max(first, 1);
    QvSt.checkLast = last;
    // The bounds are stored before this check, so a refused pair also replaces the earlier range;
    // the flag then drops and NODES and MISC ask for a new one.
    stringRangeSet =
        checkaddresses(QvSt.checkFirst, QvSt.checkLast, ststgetnstr(), 4, " STRINGS+++");
    return MenuStep::Stay;
}

MenuStep nodesCommand() {
    if (!rangeRequired()) return MenuStep::Stay;
    forEachInRange([](int s) {
        StringKey key;
        ststgetkey(s, key);
        luwrite(kOutput, {"STRING NUMBER:" + fieldI(s, 4) + "  KEY:" + std::string(key.view())});
        stchecknodelines(ststgetptr(s), ststgetnseg(s), {ststgetz, ststgettip, ststgetanchor});
    });
    return MenuStep::Stay;
}

MenuStep miscCommand() {
    if (!rangeRequired()) return MenuStep::Stay;
    forEachInRange([](int s) {
        luwrite(kOutput, {"POINTER TO FIRST ELEMENT:" + fieldI(s, 4) + fieldI(ststgetptr(s), 4),
                          "NUMBER OF END NODES:     " + fieldI(s, 4) + fieldI(ststgetnpoint(s), 4),
                          "NUMBER OF ELEMENTS:      " + fieldI(s, 4) + fieldI(ststgetnseg(s), 4),
                          "OPEN ELEMENT:            " + fieldI(s, 4) + fieldL(ststgetopen(s))});
        for (int j = 1; j <= ststgetnseg(s); ++j) {
            // Element j lies j - 1 places after the string's first: with a pointer of 11 and 3
            // elements, p runs 11, 12, 13.
            const int p = ststgetptr(s) + j - 1;
            const std::string which = fieldI(s, 4) + fieldI(p, 4);
            luwrite(kOutput, {"TIP ELEMENT:             " + which + fieldL(ststgettip(p)),
                              "STRAIGHT ELEMENT:        " + which + fieldL(ststgetstraight(p))});
            if (isTrue(ststgettip(p))) continue;
            luwrite(kOutput,
                    {"BIG G:                   " + which + fieldEPair(ststgetbigg(p), 14, 6),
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
    // Reading a line holds the drawing until the user goes on; the pens are reset only after that.
    lureadline(kSiteStringCheckLayoutGoAhead);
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
    // Clears what an earlier command may have left, since RANGE gives up when LERROR is set.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    stringCheckMenu().run();
}

void stchecknodelines(int p0, int m, const ChainPoints& chain) {
    luwrite(kOutput, {"                            X               Y"});
    // The m segments have m + 1 points: with p0 = 11 and m = 3, START is point 11, NODE 2 and 3
    // are points 12 and 13, and END is point 14.
    for (int j = 1; j <= m; ++j) {
        const int p = p0 + j - 1;
        const std::string at = fieldEPair(chain.z(p), 16, 8);
        luwrite(kOutput, {j == 1 ? "START  NODE  " + blanks(7) + at
                                 : "NODE         " + fieldI(j, 4) + blanks(3) + at});
        if (!isTrue(chain.tip(p))) {
            luwrite(kOutput, {"ANCHOR POINT " + fieldI(j, 4) + blanks(3) +
                              fieldEPair(chain.anchor(p), 16, 8)});
        }
    }
    luwrite(kOutput, {"END    NODE  " + blanks(7) + fieldEPair(chain.z(p0 + m), 16, 8)});
}

void stchecksummary() {
    luwrite(kOutput, {"NUMBER OF STRINGS ENTERED: " + fieldI(ststgetnstr(), 4)});
}

void stcheckreset() {
    stringRangeSet = false;
    // 1 to 0 is an empty range, so a loop over it visits nothing.
    QvSt.checkFirst = 1;
    QvSt.checkLast = 0;
}

}  // namespace zyfon
