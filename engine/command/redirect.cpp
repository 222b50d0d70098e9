/*
 * Works out which unit a stream goes to and puts the stream's file there. luselectunit,
 * luchooseunit and luconsoleunit settle the unit; luswitchopen then reads the name into
 * Match.AFILE, adds the prefix, releases the old unit and opens the new one. Before a unit is
 * touched, the tests on LuSys tell whether another stream or a command file being read depends on
 * it. luswitchopen leaves the stream's own unit field alone: its caller keeps the new unit on
 * kTrue and restores the old one on kFalse.
 */
#include "engine/command/redirect.h"

#include <string>
#include <vector>

#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"

namespace zyfon {

namespace {

// Widths in which the messages quote a file name on one line.
constexpr std::int32_t kClosingNameWidth = 45;
constexpr std::int32_t kFreeNameWidth = 32;
constexpr std::int32_t kAppendNameWidth = 40;
constexpr std::int32_t kAttachNameWidth = 65;

// The unit fields SETLU fills, in order.
std::array<std::int32_t*, kReservedUnits> reservedFields() {
    // The pointers lead into LuSys itself, so SETLU changes the record through them. The place in
    // this list is not the stream's default unit: the input echo is the 8th entry but stream 11,
    // and the log the 12th but stream 17.
    LuSysRecord& l = LuSys;
    return {&l.LUINPUT,       &l.LUMESS,        &l.LUERROR,   &l.LUOUTPUT,   &l.LURESERVED[0],
            &l.LURESERVED[1], &l.LURESERVED[2], &l.LUECHOIN,  &l.LUECHOMESS, &l.LUECHOERR,
            &l.LUECHOOUT,     &l.LULOG,         &l.LUTEMP[0], &l.LUTEMP[1],  &l.LUTEMP[2],
            &l.LUTEMP[3],     &l.LUTEMP[4]};
}

// Quotes AFILE as it stands at the call, so after luprefix the message shows the name with its
// prefix.
void nameMessage(std::string_view head, std::int32_t width, std::string_view tail) {
    luwrite(kErrors, lunamemessage(head, Match.AFILE.view(), width, tail));
}

bool isConsoleName(std::string_view name) {
    return isTrue(lfluconname(name));
}

// The console's unit gets the console back when a file was put on it.
bool bindConsole(std::int32_t unit) {
    if (isTrue(lfluconsole(unit))) return true;
    unitio::close(unit);
    std::int32_t error = 0;
    luopenconsole(unit, error);
    return error == 0;
}

std::int32_t openText(std::int32_t unit) {
    return unitio::open(unit, Match.AFILE.view(), unitio::Status::Unknown, unitio::Form::Formatted);
}

// Binds a stream's previous file to the unit again, after its last line (nothing for no name).
void reopenAtEnd(std::int32_t unit, const std::string& file) {
    if (file.empty() ||
        unitio::open(unit, file, unitio::Status::Unknown, unitio::Form::Formatted) != unitio::kOk) {
        return;
    }
    unitio::seekEnd(unit);
}

// The unit of a nesting level below the current one: its file is read on when the inner ends.
bool outerLevel(std::int32_t unit) {
    // Levels count from 1 and LULEVEL from 0. At level 3 this looks at LULEVEL[0] and LULEVEL[1];
    // at level 1 there is nothing to look at. The current level is left out because callers
    // compare LUINPUT themselves.
    for (std::int32_t level = 1; level < LuSys.LEVEL; ++level) {
        if (LuSys.LULEVEL[static_cast<std::size_t>(level - 1)] == unit) return true;
    }
    return false;
}

}  // namespace

void SETLU(std::span<const std::int32_t> units) {
    auto fields = reservedFields();
    for (std::size_t i = 0; i < units.size() && i < fields.size(); ++i) {
        // A negative entry ends the list early: {5, 6, -1} sets LUINPUT and LUMESS and leaves the
        // other fields as they were.
        if (units[i] < 0) break;
        *fields[i] = units[i];
    }
    for (std::int32_t unit : {LuSys.LUINPUT, LuSys.LUMESS, LuSys.LUERROR, LuSys.LUOUTPUT}) {
        std::int32_t error = 0;
        luopenconsole(unit, error);
        if (error != 0) {
            luwrite(kErrors,
                    {"ERROR IN OPENING FILE IN SETLU; ERROR NR= " + format::integer(error, 6)});
            return;
        }
    }
}

// Afterwards field and pendingUnit agree. With field 4 and pendingUnit 20, a given unit yields
// oldUnit 4 and field 20; without one, pendingUnit becomes 4 and the field stays.
void luselectunit(Logical unitGiven, std::int32_t& oldUnit, std::int32_t& pendingUnit,
                  std::int32_t& field) {
    oldUnit = field;
    if (isTrue(unitGiven)) {
        field = pendingUnit;
    } else {
        pendingUnit = field;
    }
}

void luchooseunit(Logical& unitGiven, std::int32_t defaultUnit, std::int32_t& oldUnit,
                  std::int32_t& pendingUnit, std::int32_t& field) {
    luselectunit(unitGiven, oldUnit, pendingUnit, field);
    // A stream on a file unit stays there when no unit was typed; one on the console is moved, for
    // example messages to unit 2. unitGiven is set so that later steps treat the derived unit like
    // a typed one.
    if (!isTrue(unitGiven) && isTrue(lfluconsole(oldUnit))) {
        unitGiven = kTrue;
        pendingUnit = defaultUnit;
        field = defaultUnit;
    }
}

void luconsoleunit(std::string_view name, Logical& unitGiven, std::int32_t& pendingUnit) {
    // Must run before luchooseunit: with unitGiven set here, that routine does not send the stream
    // to its default unit. A console name also overrides a unit that was typed.
    if (isConsoleName(name)) {
        unitGiven = kTrue;
        pendingUnit = LuSys.LUCONOUT;
    }
}

void luinusemessage(std::int32_t unit) {
    luwrite(kErrors, {"+++CANNOT CLOSE UNIT " + format::integer(unit, 3) +
                      " WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++"});
}

Logical lfluinuse(std::int32_t d, std::int32_t u) {
    if (isTrue(lfluconsole(u))) return kFalse;
    return lflucarriesstream(d, u);
}

Logical lflucarriesstream(std::int32_t d, std::int32_t u) {
    const LuSysRecord& l = LuSys;
    // d exempts the asking stream's own field: with d 2 a match on LUMESS does not count, but one
    // on LUERROR does. The input has no such exemption. Messages, errors and output count even
    // while switched off, whereas echoes and the log count only while active.
    bool inUse = u == l.LUINPUT || outerLevel(u) || (u == l.LUMESS && d != 2) ||
                 (u == l.LUERROR && d != 3) || (u == l.LUOUTPUT && d != 4) ||
                 (u == l.LUECHOIN && isTrue(l.LECHOIN) && d != 11) ||
                 (u == l.LUECHOMESS && isTrue(l.LECHOMESS) && d != 12) ||
                 (u == l.LUECHOERR && isTrue(l.LECHOERR) && d != 13) ||
                 (u == l.LUECHOOUT && isTrue(l.LECHOOUT) && d != 14) ||
                 (u == l.LULOG && isTrue(l.LLOGON) && d != 17);
    for (std::size_t i = 0; i < l.LUTEMP.size() && !inUse; ++i) {
        inUse = u == l.LUTEMP[i] && isTrue(l.LTEMPUSED[i]);
    }
    return toLogical(inUse);
}

Logical lfluinputfile(std::int32_t unit) {
    if (isTrue(lfluconsole(unit))) return kFalse;
    return toLogical(unit == LuSys.LUINPUT || outerLevel(unit));
}

Logical luclosefree(std::int32_t defaultUnit, std::int32_t unit) {
    if (isTrue(lfluinuse(defaultUnit, unit))) return kFalse;
    // The close is the last operand, so it runs only for an open unit that is not the console's. A
    // unit in use was turned away above without a message, which is left to the caller.
    if (unitio::isOpen(unit) && !isTrue(lfluconsole(unit)) && unitio::close(unit) != unitio::kOk) {
        luwrite(kErrors, {"+++ERROR IN CLOSING FILE: " +
                          std::string(Match.AFILE.view().substr(0, kFreeNameWidth)) + "+++"});
        return kFalse;
    }
    return kTrue;
}

Logical luswitchopen(Logical append, std::int32_t position, std::int32_t d, std::int32_t o,
                     std::int32_t n, std::int32_t prefixKind) {
    matchstring(position - 1);
    if (Match.NFILE == 0) return kFalse;
    if (isTrue(lfluinputfile(n))) {
        luinusemessage(n);
        return kFalse;
    }
    FileName asTyped = Match.AFILE;
    // Compared before the prefix is added, since lflusamename matches on the end of the longer
    // name. Naming the file the stream already writes to thus succeeds without closing, replacing
    // or asking.
    if (n == o && unitio::isOpen(n) && isTrue(lflusamename(unitio::nameOf(n), asTyped.view()))) {
        return kTrue;
    }
    // Tested before luprefix, because a prefix in front of NUL or LPT1 would hide the device. A
    // special name also skips the existence check and the delete question.
    bool special = isTrue(lfluspecialname());
    if (!special) luprefix(prefixKind);
    bool console = isConsoleName(Match.AFILE.view());
    std::optional<std::int32_t> openOn = unitio::unitOf(Match.AFILE.view());

    if (console || !openOn) {
        if (console) return toLogical(bindConsole(n));
        if (isTrue(lflucarriesstream(d, n))) {
            luinusemessage(n);
            return kFalse;
        }
        // The unit's own file, released below to make room: when the new file cannot be opened it
        // is opened again after its last line, so the stream goes on where it was.
        std::string previous =
            n == o && !isTrue(lfluconsole(n)) ? unitio::nameOf(n) : std::string();
        // True when the file is absent or has been deleted below, so that an append need not look
        // for its end. An existing file with append set is kept and no question is asked.
        bool newFile = false;
        if (!special) {
            if (!unitio::exists(Match.AFILE.view())) {
                newFile = true;
            } else if (!isTrue(append)) {
                if (!isTrue(LuSys.LOVERWRITE)) {
                    luwrite(kMessages, {"FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO"});
                    // In a command file a next line that is no answer keeps the file and the
                    // stream where it was, and runs as the next SWITCH command.
                    bool answered = true;
                    if (!isTrue(lfmatchreadyes(kSiteSwitchDeleteFile,
                                               "THE ANSWER WHETHER TO DELETE THE FILE",
                                               lukeptfilereport, answered))) {
                        return kFalse;
                    }
                }
                std::int32_t ignored = 0;
                ludeletefile(2, n, Match.AFILE.view(), ignored);
                newFile = true;
            }
        }
        bool released = true;
        // When the unit stays the same, lflucarriesstream has already shown that no other stream
        // needs it. A different old unit may still be shared, so luclosefree checks it, and its
        // refusal ends the switch before the new file is opened.
        if (n == o) {
            if (unitio::isOpen(n) && !isTrue(lfluconsole(n))) {
                released = unitio::close(n) == unitio::kOk;
            }
        } else {
            released = isTrue(luclosefree(d, o));
        }
        if (!released) {
            nameMessage("+++ERROR IN CLOSING FILE: ", kClosingNameWidth, "+++");
            return kFalse;
        }
        if (openText(n) != unitio::kOk) {
            reopenAtEnd(n, previous);
            nameMessage("+++ERROR IN OPENING FILE ", kClosingNameWidth, "+++");
            return kFalse;
        }
        if (newFile || !isTrue(append) || isTrue(luappend(n))) return kTrue;
        std::vector<std::string> lines = lunamemessage(
            "+++ERROR IN APPENDING TO FILE: ", Match.AFILE.view(), kAppendNameWidth, "+++");
        lines.emplace_back("+++ECHO IS BEING SENT TO THE NUL DEVICE+++");
        luwrite(kErrors, lines);
        // The end could not be reached, so writing on might damage the file's lines. The unit is
        // put on the null device and kTrue returned, so the caller keeps the stream switched on.
        unitio::close(n);
        unitio::open(n, "NUL", unitio::Status::Unknown, unitio::Form::Formatted);
        return kTrue;
    }

    // The file is already open on the requested unit, so nothing is opened and the stream joins it
    // there; just the old unit is released.
    if (*openOn == n) return luclosefree(d, o);
    // A command file being read is refused as its unit is: binding the stream to that unit, as
    // the other message asks, would write over the lines still to be read.
    if (isTrue(lfluinputfile(*openOn))) {
        luinusemessage(*openOn);
        return kFalse;
    }
    // An ordinary file stays on one unit. The message gives that unit's number, and repeating the
    // command with it takes the branch above. A device may be opened on a second unit.
    if (!special) {
        std::vector<std::string> lines =
            lunamemessage("+++FILE ", Match.AFILE.view(), kAttachNameWidth, "");
        lines.push_back("CANNOT BE ATTACHED TO MORE THAN ONE UNIT PLEASE ENTER UNIT AS " +
                        format::integer(*openOn, 3) + "+++");
        luwrite(kErrors, lines);
        return kFalse;
    }
    if (isTrue(lflucarriesstream(d, n))) {
        luinusemessage(n);
        return kFalse;
    }
    if (!isTrue(luclosefree(d, o))) return kFalse;
    if (openText(n) != unitio::kOk) {
        nameMessage("+++ERROR IN OPENING FILE ", kClosingNameWidth, "+++");
        return kFalse;
    }
    return kTrue;
}

Logical lfluspecialname() {
    std::string_view name = Match.AFILE.view();
    // Matches the start of the name. PRN needs the blank after it, so PRN.TXT is an ordinary file;
    // four leading blanks stand for an empty name.
    std::string_view three = name.substr(0, 3);
    std::string_view four = name.substr(0, 4);
    return toLogical(three == "PR1" || three == "pr1" || three == "NUL" || three == "nul" ||
                     four == "PRN " || four == "LPT1" || four == "    " || isConsoleName(name));
}

Logical lflusamename(std::string_view a, std::string_view b) {
    std::int32_t la = matchlentrim(static_cast<std::int32_t>(a.size()), a);
    std::int32_t lb = matchlentrim(static_cast<std::int32_t>(b.size()), b);
    std::int32_t m = la < lb ? la : lb;
    // An empty name would match the end of anything, so it equals nothing. Otherwise
    // "C:/RUN/OUT.TXT" (14) and "OUT.TXT" (7) give m = 7, and the last 7 characters of both are
    // compared, with case.
    if (m == 0) return kFalse;
    auto size = static_cast<std::size_t>(m);
    return toLogical(a.substr(static_cast<std::size_t>(la) - size, size) ==
                     b.substr(static_cast<std::size_t>(lb) - size, size));
}

Logical luappend(std::int32_t unit) {
    return toLogical(unitio::seekEnd(unit) == unitio::kOk);
}

Logical lfluoverwrite() {
    return LuSys.LOVERWRITE;
}

void lusetoverwrite(std::int32_t on) {
    LuSys.LOVERWRITE = toLogical(on != 0);
}

}  // namespace zyfon
