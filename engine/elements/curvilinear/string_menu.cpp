#include "engine/elements/curvilinear/string_menu.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/mainstate.h"

namespace zyfon {

namespace {

constexpr std::string_view kStringHelpFile = "QvStIn.hlp";

bool stringFlagsSet() {
    return isTrue(Match.LMISSING) || isTrue(Match.LERROR);
}

void clearStringFlags() {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

// Reads the next line that is neither empty nor an aside (a comment, COMMENT, HELP), after the
// prompt: the string's next record (no due: the string's own prompt, which its RETURN leaves), or
// a point a record is owed.
void readRecordLine(std::string_view prompt, std::string_view due = {}) {
    do {
        luwrite(kMessages, {prompt});
        if (due.empty()) {
            lureadcommand(kSiteStringRecords);
        } else {
            lureaddue(kSiteStringPoints, due);
        }
        matchsplit();
    } while (!matchhasword(1) || dataLineAside(kStringHelpFile));
}

constexpr std::string_view kRecords = "TIP CU RETURN $";
constexpr std::int32_t kReturnRecord = 3;

// The lines of a string refused before its RETURN was read are its own: in a command file they
// are passed over up to its RETURN, so that its points do not run as commands of this menu, nor
// its RETURN leave it; typed, nothing is read. Nothing is passed when the line the string was
// refused at is its RETURN.
void passRestOfString() {
    if (!closingLine(kRecords, kReturnRecord))
        passOwedLinesTo(kSiteStringRefusedLines, kRecords, kReturnRecord);
}

Logical lfstreadpoint(Complex& z) {
    readRecordLine("(X,Y)", "A POINT OF A STRING SEGMENT");
    const double x = matchdouble(1);
    const double y = matchdouble(2);
    z = Complex(x, y);
    return toLogical(!stringFlagsSet());
}

// Points in use over all strings.
std::int32_t pointsInUse() {
    const std::int32_t n = ststgetnstr();
    return n == 0 ? 0 : ststgetptr(n) + ststgetnpoint(n) - 1;
}

void reportPointLimit() {
    luwrite(kErrors,
            {"+++MAXIMUM NUMBER OF STRING POINTS, " +
             format::integer(QvStStorRecord::kMaxPoints, 5) + " EXCEEDED; STRING IGNORED+++"});
}

// A TIP segment is the straight end of an open string; anywhere else the elements laid on it do
// not meet their boundary conditions. Such a string is refused whole.
void reportTipPlace(const StringKey& key, int segment) {
    luwrite(
        kErrors,
        {"+++TIP SEGMENT " + format::integer(segment, 5) + " OF STRING " + key.str() + " REFUSED;",
         "   ONLY AN OPEN STRING'S FIRST OR LAST SEGMENT IS A TIP; STRING IGNORED+++"});
}

// A closed string is joined from its last point to its first by its elements' neighbours, not by
// a segment: with the two points apart its elements leave a gap.
void warnOpenEnds(const StringKey& key) {
    const std::int32_t n = ststgetnstr();
    const std::int32_t first = ststgetptr(n);
    if (ststgetz(first) == ststgetz(first + ststgetnpoint(n) - 1)) return;
    luwrite(kErrors, {"+++THE LAST POINT OF CLOSED STRING " + key.str(),
                      "   IS NOT ITS FIRST; NO SEGMENT JOINS THEM; STORED AS ENTERED+++"});
}

// The records of one string. A refused string (the store full, a TIP out of its place, or a point
// beyond the coordinate bound) is read to its RETURN and not stored; so is a string whose points
// would pass the limit, after its message. A bad record drops the string at once; a segment
// without length is refused alone.
void stinputstring(const StringKey& key, Logical open, bool refused) {
    clearStringFlags();
    if (!refused) {
        std::array<std::int32_t, QvStStorRecord::kKeyLength> codes{};
        for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = key[i];
        lfstsetstring(codes, QvStStorRecord::kKeyLength, open);
    }
    bool stored = !refused;
    int points = 0;        // points of this string, stored or not
    int segments = 0;      // its segments
    bool tipLast = false;  // its last segment so far is a TIP after the first
    bool started = false;  // its first point was read (also by a refused first segment)
    Complex last;          // its last point
    const auto refuse = [&] {
        if (stored) stremovelast();
        stored = false;
    };
    for (;;) {
        if (stringFlagsSet()) {
            luwrite(kErrors, {"+++ERROR IN STRING INPUT FILE;  INPUT IGNORED+++"});
            if (stored) stremovelast();
            passRestOfString();
            return;
        }
        readRecordLine("<TIP><CU><RETURN>");
        std::int32_t record = 0;
        matchkey(kRecords, 1, record);
        if (isTrue(Match.LERROR)) continue;
        if (record == kReturnRecord) {
            if (stored && ststgetnpoint(ststgetnstr()) == 0) {
                stremovelast();
            } else if (stored && !isTrue(open)) {
                warnOpenEnds(key);
            }
            return;
        }
        const bool tip = record == 1;
        Complex start = last;
        Complex anchor;
        Complex end;
        if (!started && !isTrue(lfstreadpoint(start))) continue;
        if (!tip && !isTrue(lfstreadpoint(anchor))) continue;
        if (!isTrue(lfstreadpoint(end))) continue;
        started = true;
        last = end;
        // A segment without length is refused like a repeated polygon node; the string goes on
        // from the same point (a refused first segment's point stays the string's start), so the
        // geometry loses nothing and the records after it are read as the records they are.
        if (end == start) {
            if (stored) streportzerosegment(key, end);
            continue;
        }
        // A point beyond the coordinate bound refuses the string: left out, its segment would
        // have the string take another course.
        if (stored && !stsegmentwithinbounds(points == 0, toLogical(tip), start, end, anchor)) {
            refuse();
        }
        ++segments;
        if (stored && (tipLast || (tip && !isTrue(open)))) {
            reportTipPlace(key, tipLast ? segments - 1 : segments);
            refuse();
        }
        tipLast = tip && segments > 1;
        const int added = points == 0 ? 2 : 1;
        if (stored && pointsInUse() + added > QvStStorRecord::kMaxPoints) {
            reportPointLimit();
            refuse();
        }
        points += added;
        if (stored) lfstaddsegment(toLogical(tip), start, end, anchor);
    }
}

void mainHeader() {
    luwrite(kMessages, {"\\\\\\  Module=STRING     Level=1     Routine=INPUT        ///",
                        "<INPUT>(/KEY)<OPEN><CLOSED><STOL>[TOL]<DRAW>[<ON>/<OFF>]"
                        "<HELP><RESET><RETURN>"});
}

Logical menuOpen = kTrue;  // the open flag of the strings entered next

MenuStep inputString() {
    PUSHGUICURVES();
    stsetsync(kTrue);
    matchstring(2);
    if (stringFlagsSet()) {
        passRestOfString();
        return MenuStep::Stay;
    }
    const std::string_view word = stkeyword();
    if (std::string_view("-+.0123456789").find(word.front()) != std::string_view::npos) {
        luwrite(kErrors, {"+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, "
                          "PLEASE RE-ENTER+++"});
        passRestOfString();
        return MenuStep::Stay;
    }
    const StringKey key(word);
    std::int32_t existing = 0;
    if (isTrue(lfstfindkey(key, existing))) {
        luwrite(kErrors, {"+++THE KEY " + std::string(key.view()) + " IS A DUPLICATE; ",
                          "IT MATCHES WITH STRING NR " + format::integer(existing, 8) + "+++"});
        passRestOfString();
        return MenuStep::Stay;
    }
    const bool full = ststgetnstr() >= QvStStorRecord::kMaxStrings;
    if (full) {
        luwrite(kErrors,
                {"+++MAXIMUM NUMBER OF STRINGS, " +
                 format::integer(QvStStorRecord::kMaxStrings, 5) + " EXCEEDED; STRING IGNORED+++"});
    }
    stinputstring(key, menuOpen, full);
    clearStringFlags();
    return MenuStep::Stay;
}

MenuStep tolerance() {
    if (matchhasword(2)) {
        const double value = matchdouble(2);
        if (!isTrue(Match.LERROR)) QvSt.stol = value;
    }
    stgettol();
    if (!isTrue(Match.LERROR)) {
        luwrite(kMessages, {"TOLERANCE FOR STRAIGHT LINE SEGMENTS:" + format::e13(QvSt.stol)});
    }
    return MenuStep::Stay;
}

MenuStep drawing() {
    if (matchhasword(2)) {
        std::int32_t result = 0;
        const Logical on = lfmatchon(result, 2);
        if (isTrue(Match.LERROR)) {
            Match.LMISSING = kTrue;
            return MenuStep::Stay;
        }
        QvSt.draw = on;
    }
    luwrite(kMessages, {isTrue(QvSt.draw) ? "PLOTTING OF STRINGS IN LAYOUT ENABLED"
                                          : "PLOTTING OF STRINGS IN LAYOUT DISABLED"});
    return MenuStep::Stay;
}

MenuStep resetStrings() {
    if (isTrue(lfmatchyes(kSiteStringReset))) {
        streset();
        cureset();
        stgettol();
    }
    return MenuStep::Stay;
}

const Menu& stringMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("STRING"),
        .entryPath = "string#",
        .header = mainHeader,
        .commands = {{"INPU", inputString},
                     {"STOL", tolerance},
                     {"COMM", commentCommand},
                     {"OPEN",
                      [] {
                          menuOpen = kTrue;
                          return MenuStep::Stay;
                      }},
                     {"CLOS",
                      [] {
                          menuOpen = kFalse;
                          return MenuStep::Stay;
                      }},
                     {"DRAW", drawing},
                     {"RESE", resetStrings},
                     {"HELP", [] { return showHelp(kStringHelpFile); }},
                     {"RETU",
                      [] {
                          somodelchanged();
                          return MenuStep::Leave;
                      }}},
    });
    return menu;
}

}  // namespace

std::string_view stkeyword() {
    std::string_view word = Match.AFILE.trimmed();
    if (word.size() > QvStStorRecord::kKeyLength) {
        luwrite(kErrors,
                {"+++MAXIMUM LENGTH OF KEY IS " + format::integer(QvStStorRecord::kKeyLength, 5) +
                 " CHARACTERS; ENTRY TRUNCATED+++"});
        word = word.substr(0, QvStStorRecord::kKeyLength);
    }
    return word;
}

std::vector<std::string> stsettings() {
    // The default is taken up as its magnitude when the first string needs it.
    if (std::abs(QvSt.stol) == std::abs(QvStRecord::kToleranceAtStart)) return {};
    return format::settingsblock(
        "string", {{"stol", {format::setting(std::abs(QvSt.stol), KeptAs::kDouble)}}});
}

MenuStep stinput(MainContext&) {
    clearStringFlags();
    stgettol();
    stringMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
