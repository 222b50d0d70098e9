#include "engine/command/switch.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/redirect.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"

namespace zyfon {

namespace {

// Working state of the SWITCH routine, shared by its three entries.
struct SwitchState {
    std::int32_t unitPosition = 3;  // word that may hold a unit number
    Logical unitGiven = kFalse;     // a unit word was present, or a unit was derived
    std::int32_t pendingUnit = 0;   // unit of the current redirection
    std::int32_t oldUnit = 0;       // the unit the stream used before the command
    bool echoForm = false;          // ECHO ON/OFF/APP form
    bool off = false;               // ... with OFF
    bool append = false;            // ... with APP
    bool nesting = false;           // CALL: the input switch nests instead of replacing
    bool returnAfter = false;       // return to SWITCH's caller once the input is switched
    bool completePath = false;      // the name is the front end's complete path: no prefix
    bool automaticEcho = false;     // the input echo was switched on by the input switch
    std::int32_t replacedEchoUnit = 0;
    FileName nameBuffer;  // the input file's name with its prefix
    // The depth of the menus running (lumenudepth) where SWITCH was entered, and for each input
    // level the depth its file was called from, to which the file's end leaves the menus.
    // An input no SWITCH opened (the console's unit, lost by the fatal stop) is read from the main
    // menu, the first menu running, which its end never leaves.
    std::int32_t callerDepth = 0;
    std::array<std::int32_t, kMaxNesting + 1> calledFrom{1, 1, 1, 1, 1, 1};
    // For each input level, what the files read there are known by (unitio::identityOf), in
    // turn: the one called (or switched to from the console), then each that replaced the one
    // before it.
    std::array<std::vector<std::string>, kMaxNesting + 1> readAtLevel{};
    bool directForm = false;  // the direct form: a switch that cannot be followed returns
};
SwitchState switchState;

enum class After { Menu, Return };

constexpr std::string_view kEchoWords = "ECHO INPU OUTP READ SAVE HELP $";
constexpr std::string_view kSwitchWords = "ON OFF APP $";
constexpr std::int32_t kSwitchShortName = 70;
constexpr std::int32_t kSwitchClosingNameWidth = 45;
constexpr std::int32_t kListedNameWidth = 32;

// Commands, in the order of the keyword list.
enum Command {
    kInput = 1,
    kMessagesCommand,
    kError,
    kOutputCommand,
    kHelp,
    kUnits,
    kLog,
    kEnd,
    kPrefix,
    kYes,
    kCall,
    kBack,
    kOverwrite,
    kReturn
};

bool flagsSet() {
    return isTrue(Match.LMISSING) || isTrue(Match.LERROR);
}

void errorNamed(std::string_view head, std::string_view name) {
    luwrite(kErrors, lunamemessage(head, name, kSwitchClosingNameWidth, "+++"));
}

// Closes a unit a stream no longer needs, when it is open, not the console, and no other stream
// uses it.
void closeRule(std::int32_t defaultUnit, std::int32_t unit) {
    if (!unitio::isOpen(unit) || isTrue(lfluconsole(unit)) ||
        isTrue(lfluinuse(defaultUnit, unit))) {
        return;
    }
    std::string name = unitio::nameOf(unit);
    if (unitio::close(unit) != unitio::kOk) errorNamed("+++ERROR IN CLOSING FILE: ", name);
}

// --- Input switch --------------------------------------------------------------------------

void inputIsFile() {
    if (!unitio::isOpen(LuSys.LUECHOIN)) {
        switchState.replacedEchoUnit = LuSys.LUECHOIN;
        LuSys.LUECHOIN = LuSys.LUCONOUT;
        std::int32_t error = 0;
        luopenconsole(LuSys.LUECHOIN, error);
        LuSys.LECHOIN = toLogical(unitio::isOpen(LuSys.LUECHOIN));
        switchState.automaticEcho = true;
    }
    if (isTrue(lfluconsole(LuSys.LUMESS))) LuSys.LMESSON = kFalse;
}

// Whether the named file was read at the current input level: the file read there now, or one it
// replaced, directly or through others. The console's input starts no such run of files.
bool readAtThisLevel(std::string_view name) {
    const std::int32_t current = switchState.oldUnit;
    if (!unitio::isOpen(current) || isTrue(lfluconsole(current))) return false;
    if (unitio::unitOf(name) == current) return true;
    const auto& files = switchState.readAtLevel[static_cast<std::size_t>(LuSys.LEVEL)];
    return std::find(files.begin(), files.end(), unitio::identityOf(name)) != files.end();
}

// The file now read at the current input level: the first of the level's run when it took the
// console's place or opened the level, otherwise the next.
void noteReadAtLevel(std::string_view name, bool first) {
    auto& files = switchState.readAtLevel[static_cast<std::size_t>(LuSys.LEVEL)];
    if (first) files.clear();
    files.push_back(unitio::identityOf(name));
}

void inputIsConsole() {
    if (switchState.automaticEcho) {
        if (!isTrue(lfluconsole(LuSys.LUECHOIN))) unitio::close(LuSys.LUECHOIN);
        LuSys.LECHOIN = kFalse;
        switchState.automaticEcho = false;
        LuSys.LUECHOIN = switchState.replacedEchoUnit;
    }
    LuSys.LMESSON = kTrue;
}

// Switches the input to the file (or the console) named in AFILE.
After inputSwitch() {
    switchState.nameBuffer = Match.AFILE;
    bool console = isTrue(lfluconname(Match.AFILE.view(), kFileNameLength));
    bool present = true;
    if (!console) {
        if (!(switchState.completePath && !switchState.nesting)) luprefix(kPrefixInput);
        switchState.nameBuffer = Match.AFILE;
        present = unitio::exists(switchState.nameBuffer.view());
        // A file that replaces the console goes to the input file unit. (A nested file keeps the
        // console as its outer level, so CALL typed at the console returns to it.)
        if (!isTrue(switchState.unitGiven) && present && !switchState.nesting &&
            LuSys.LUINPUT == LuSys.LUCONIN) {
            switchState.pendingUnit = LuSys.LUDEFAULT[0];
            switchState.unitGiven = kTrue;
        }
    } else if (!isTrue(switchState.unitGiven)) {
        switchState.pendingUnit = LuSys.LUCONIN;
        switchState.unitGiven = kTrue;
    }
    switchState.oldUnit = LuSys.LUINPUT;
    std::string_view name = switchState.nameBuffer.view();
    if (!present) {
        const std::string absent(lunofilewords(name));
        if (switchState.nesting) {
            luwrite(kErrors, {"+++FILE " + absent + "+++"});
        } else {
            std::vector<std::string> lines = lufilelines(name, kSwitchShortName, "", "");
            lines.emplace_back(absent + "; PLEASE ISSUE INPUT COMMAND WITH NEW FILENAME");
            // The direct form goes on with the line after it, which shows nothing of a refusal
            // written with the prompts while a file is read: it is said where errors are.
            lurefuse(switchState.directForm ? kErrors : kMessages, lines);
        }
        return After::Menu;
    }
    // The file is read on the unit the input takes (replace) or on the next level's unit
    // (nesting); a unit that carries an output stream is refused, since binding the file there
    // would write that stream into the command file.
    std::int32_t readOn = isTrue(switchState.unitGiven) ? switchState.pendingUnit : LuSys.LUINPUT;
    if (switchState.nesting && !console && LuSys.LEVEL < kMaxNesting) {
        readOn = LuSys.LULEVEL[static_cast<std::size_t>(LuSys.LEVEL)];
    }
    if (!console && readOn != LuSys.LUINPUT &&
        isTrue(lflucarriesstream(LuSys.LUDEFAULT[0], readOn))) {
        luinusemessage(readOn);
        return After::Menu;
    }
    // A command file that replaces itself would be read again from its first line for ever, and
    // so would one that replaces a file that replaced it (directly or through others, each
    // naming the next): the command language has no condition that could end such a loop.
    if (!console && !switchState.nesting && readAtThisLevel(name)) {
        errorNamed("+++A FILE CANNOT REPLACE ITSELF AS INPUT:", name);
        return After::Menu;
    }
    // Nor can it take the place of a file read at another level: that file could not be opened
    // twice, and the file it was to replace would be closed already.
    if (!console && !switchState.nesting && unitio::unitOf(name).has_value()) {
        errorNamed("+++ERROR IN OPENING FILE:", name);
        return After::Menu;
    }
    const bool fromConsole = isTrue(lfluconsole(switchState.oldUnit));
    const bool replacesAFile = unitio::isOpen(switchState.oldUnit) && !fromConsole;
    if (isTrue(switchState.unitGiven)) {
        LuSys.LUINPUT = switchState.pendingUnit;
    } else {
        switchState.pendingUnit = LuSys.LUINPUT;
    }

    if (!switchState.nesting || console) {
        if (unitio::isOpen(switchState.oldUnit) && !isTrue(lfluconsole(switchState.oldUnit)) &&
            unitio::close(switchState.oldUnit) != unitio::kOk) {
            errorNamed("+++ERROR IN CLOSING FILE: ", name);
            return After::Menu;
        }
        std::int32_t status = 0;
        if (console) {
            luopenconsole(switchState.pendingUnit, status);
        } else {
            status = unitio::open(switchState.pendingUnit, name, unitio::Status::Old,
                                  unitio::Form::Formatted);
        }
        if (status != 0) {
            // The input unit is left without a file: its next read ends it like the end of a
            // file, which returns the input one level down.
            errorNamed("+++ERROR IN OPENING FILE:", name);
            return After::Menu;
        }
        // A file that takes the console's place is read from the menu that switched to it; one
        // that replaces a file is read from where the file it replaces was called from.
        if (!console && fromConsole) {
            switchState.calledFrom[static_cast<std::size_t>(LuSys.LEVEL)] = switchState.callerDepth;
        }
        if (!console) noteReadAtLevel(name, !replacesAFile);
    } else {
        // A file that cannot be read at a new level (a sixth level, or a file that cannot be
        // opened, such as one that calls itself while it is read) is not followed: the input goes
        // on with the calling file's next line, as after a file that does not exist. Its lines
        // are the author's, and none of them is lost.
        if (LuSys.LEVEL >= kMaxNesting) {
            luwrite(kErrors,
                    {"+++YOU HAVE REACHED THE MAX.LEVEL OF NESTING; NO FURTHER FILES READ+++"});
            return After::Menu;
        }
        const std::int32_t unit = LuSys.LULEVEL[static_cast<std::size_t>(LuSys.LEVEL)];
        if (unitio::open(unit, name, unitio::Status::Old, unitio::Form::Formatted) != unitio::kOk) {
            errorNamed("+++ERROR IN OPENING FILE:", name);
            return After::Menu;
        }
        if (LuSys.LEVEL == 1) LuSys.LULEVEL[0] = LuSys.LUINPUT;
        ++LuSys.LEVEL;
        LuSys.LUINPUT = unit;
        switchState.calledFrom[static_cast<std::size_t>(LuSys.LEVEL)] = switchState.callerDepth;
        noteReadAtLevel(name, true);
    }
    if (console) {
        inputIsConsole();
    } else {
        inputIsFile();
    }
    return switchState.returnAfter ? After::Return : After::Menu;
}

// The input goes back to the console, replacing the current input.
After backToConsole() {
    switchState.unitGiven = kFalse;
    switchState.nesting = false;
    getconsolename(Match.AFILE.span(), kFileNameLength);
    return inputSwitch();
}

// BACK from its second step: closes the current level and continues on the one below.
After backOneLevel() {
    std::int32_t unit = LuSys.LULEVEL[static_cast<std::size_t>(LuSys.LEVEL - 1)];
    std::string closing = unitio::nameOf(unit);
    if (unitio::close(unit) != unitio::kOk) {
        errorNamed("+++ERROR IN CLOSING FILE: ", closing);
        return After::Menu;
    }
    --LuSys.LEVEL;
    LuSys.LUINPUT = LuSys.LULEVEL[static_cast<std::size_t>(LuSys.LEVEL - 1)];
    if (LuSys.LEVEL == 1 && isTrue(lfluconsole(LuSys.LUINPUT))) return backToConsole();
    return After::Menu;
}

After back() {
    if (LuSys.LEVEL < 2) {
        if (LuSys.LEVEL == 1 && !isTrue(lfluconsole(LuSys.LULEVEL[0]))) {
            unitio::close(LuSys.LULEVEL[0]);
        }
        luwrite(kErrors, {"+++YOU ARE DOWN TO THE LOWEST LEVEL OF NESTING; NO ACTION TAKEN+++"});
        return backToConsole();
    }
    return backOneLevel();
}

// END, and the end of an input file.
After endInput() {
    getconsolename(Match.AFILE.span(), kFileNameLength);
    switchState.returnAfter = true;
    if (LuSys.LEVEL > 1) {
        After after = backOneLevel();
        if (after == After::Menu) switchState.returnAfter = false;
        return after;
    }
    switchState.nesting = false;
    switchState.unitGiven = kFalse;
    return inputSwitch();
}

const Menu& switchMenu();

// The file read at an input level has ended, whatever ended it (its last line, a read its unit
// could not give, BACK or END), and the input has gone back to where the file was called from:
// the calling file, or the console. What the caller wrote after the CALL is read first, in the
// SWITCH menu the CALL was made from, when the input switch left the input there (after): SWITCH
// lines up to the one that returns (RETURN, END, another CALL, which is made from where the ended
// file was called from). Then every menu the ended file opened is left, those above calledFrom,
// and the caller's next line runs where the caller was.
void fileEnded(std::int32_t calledFrom, After after) {
    if (after == After::Menu) {
        // Those SWITCH lines are SWITCH's, not lines of the menu that met the end of the file:
        // what that menu's line was refused for is that menu's to say, not SWITCH's.
        switchState.callerDepth = calledFrom;
        const Logical missing = std::exchange(Match.LMISSING, kFalse);
        const Logical error = std::exchange(Match.LERROR, kFalse);
        switchMenu().run();
        Match.LMISSING = missing;
        Match.LERROR = error;
    }
    luleavemenusdownto(calledFrom);
}

// BACK and END. When they end a file (the input was a file, and its level was left or the input
// went back to the console), its end is the end of any file (fileEnded), and the SWITCH menu they
// were read in, one of the menus the file opened, is left with the rest. Otherwise (BACK typed at
// the console, or a file that cannot be closed) the SWITCH menu goes on as the command says.
MenuStep endCommand(std::int32_t command) {
    const bool fileRead = unitio::isOpen(LuSys.LUINPUT) && !isTrue(lfluconsole(LuSys.LUINPUT));
    const std::int32_t level = LuSys.LEVEL;
    const std::int32_t calledFrom = luinputmenudepth();
    After after = After::Menu;
    if (command == kEnd) {
        after = endInput();
    } else {
        switchState.nesting = false;
        after = back();
    }
    const bool ended = fileRead && (LuSys.LEVEL != level || isTrue(lfluconsole(LuSys.LUINPUT)));
    if (!ended) return after == After::Return ? MenuStep::Leave : MenuStep::Stay;
    fileEnded(calledFrom, after);
    return MenuStep::Leave;
}

// Reads the input file name of INPU, CALL or the direct form into AFILE; false when missing.
bool readInputName(std::int32_t word) {
    // The front end's pending path belongs to the command it handed over itself; a SWITCH line
    // inside the file being loaded names its own file (taking the path again would load the same
    // file over and over).
    bool handedOver = isTrue(lfluconsole(LuSys.LUINPUT));
    if (isTrue(GETGUIFILELOADING()) && !switchState.nesting && handedOver) {
        GETGUIFILENAME();
        // The words of the line only show the name the front end hands over whole.
        matchreadwhole();
        switchState.completePath = true;
        if (matchlentrim(kFileNameLength, Match.AFILE.view()) > 0) return true;
        Match.LMISSING = kTrue;
        return false;
    }
    switchState.completePath = false;
    matchstring(word);
    return Match.NFILE > 0;
}

// --- Stream redirection --------------------------------------------------------------------

struct Stream {
    std::int32_t* unit;
    Logical* active;  // nullptr for the input echo
    std::int32_t defaultUnit;
    std::int32_t* echoUnit;
    Logical* echoOn;
    std::int32_t defaultEcho;
};

Stream streamOf(std::int32_t command) {
    LuSysRecord& l = LuSys;
    switch (command) {
        case kMessagesCommand:
            return {&l.LUMESS, &l.LMESSON, 2, &l.LUECHOMESS, &l.LECHOMESS, 12};
        case kError:
            return {&l.LUERROR, &l.LERRON, 3, &l.LUECHOERR, &l.LECHOERR, 13};
        case kOutputCommand:
            return {&l.LUOUTPUT, &l.LOUTON, 4, &l.LUECHOOUT, &l.LECHOOUT, 14};
        default:
            return {&l.LUINPUT, nullptr, 1, &l.LUECHOIN, &l.LECHOIN, 11};
    }
}

void redirect(std::int32_t command) {
    Stream stream = streamOf(command);
    std::int32_t nameWord = switchState.unitPosition - 1;
    if (!switchState.off) matchstring(nameWord);
    if (stream.active != nullptr) {
        std::string_view three = Match.AFILE.view().substr(0, 3);
        if (!switchState.off && (three == "NUL" || three == "nul")) {
            *stream.active = kFalse;
            return;
        }
        *stream.active = kTrue;
    }
    bool userUnit = isTrue(switchState.unitGiven);
    if (!switchState.echoForm) {
        std::int32_t saved = *stream.unit;
        luconsoleunit(Match.AFILE.view(), switchState.unitGiven, switchState.pendingUnit);
        luchooseunit(switchState.unitGiven, stream.defaultUnit, switchState.oldUnit,
                     switchState.pendingUnit, *stream.unit);
        // The stream stays on its unit until the new file is open: what the attempt writes (the
        // delete question, a refusal on the ERROR stream itself) goes where the stream goes now,
        // never to the unit being asked for, which may be a command file being read.
        std::int32_t target = std::exchange(*stream.unit, saved);
        std::int32_t opener = userUnit ? switchState.pendingUnit : saved;
        if (isTrue(luswitchopen(kFalse, switchState.unitPosition, stream.defaultUnit, opener,
                                target, kPrefixOutput))) {
            *stream.unit = target;
        }
        return;
    }
    if (switchState.off) {
        *stream.echoOn = kFalse;
        luchooseunit(switchState.unitGiven, stream.defaultEcho, switchState.oldUnit,
                     switchState.pendingUnit, *stream.echoUnit);
        closeRule(stream.defaultEcho, switchState.oldUnit);
        return;
    }
    *stream.echoOn = kFalse;
    std::int32_t saved = *stream.echoUnit;
    luconsoleunit(Match.AFILE.view(), switchState.unitGiven, switchState.pendingUnit);
    luchooseunit(switchState.unitGiven, stream.defaultEcho, switchState.oldUnit,
                 switchState.pendingUnit, *stream.echoUnit);
    bool inputEcho = stream.active == nullptr;
    std::int32_t opener = userUnit && !inputEcho ? switchState.pendingUnit : saved;
    if (isTrue(luswitchopen(toLogical(switchState.append), switchState.unitPosition,
                            stream.defaultEcho, opener, *stream.echoUnit,
                            inputEcho ? kPrefixInput : kPrefixOutput))) {
        *stream.echoOn = kTrue;
    } else {
        *stream.echoUnit = saved;
    }
}

// --- LOG, PREF, LU -------------------------------------------------------------------------

void logCommand(std::int32_t switchWord) {
    if (switchWord == 1) LuSys.LLOGON = kTrue;
    if (switchWord == 2) LuSys.LLOGON = kFalse;
    if (!isTrue(LuSys.LLOGON)) {
        closeRule(LuSys.LUDEFLOG, LuSys.LULOG);
        return;
    }
    LuSys.LLOGON = kFalse;
    std::int32_t old = LuSys.LULOG;
    if (isTrue(switchState.unitGiven)) LuSys.LULOG = switchState.pendingUnit;
    if (matchhasword(3)) {
        if (isTrue(luswitchopen(kFalse, 4, LuSys.LUDEFLOG, old, LuSys.LULOG, kPrefixOutput))) {
            LuSys.LLOGON = kTrue;
        } else {
            LuSys.LULOG = old;
        }
        return;
    }
    // "log.txt" replaces what the unit holds: never a file being read, nor another stream's.
    if (isTrue(lflucarriesstream(LuSys.LUDEFLOG, LuSys.LULOG))) {
        luinusemessage(LuSys.LULOG);
        return;
    }
    std::int32_t error = 0;
    ludeletefile(2, LuSys.LULOG, "log.txt", error);
    if (error != 0) return;
    if (unitio::open(LuSys.LULOG, "log.txt", unitio::Status::Unknown, unitio::Form::Formatted) ==
        unitio::kOk) {
        LuSys.LLOGON = kTrue;
    }
}

void listPrefixes() {
    static constexpr std::string_view kLabels[] = {
        "INPUT  PREFIX: ", "OUTPUT PREFIX: ", "READ   PREFIX: ", "SAVE   PREFIX: ",
        "HELP   PREFIX: "};
    constexpr std::int32_t kShortPrefix = 55;
    bool allShort = true;
    for (const FileName& prefix : LuSys.APREFIX) {
        allShort = allShort && matchlentrim(kFileNameLength, prefix.view()) <= kShortPrefix;
    }
    if (allShort) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < LuSys.APREFIX.size(); ++i) {
            lines.push_back(std::string(kLabels[i]) +
                            std::string(LuSys.APREFIX[i].view().substr(0, kShortPrefix)));
        }
        luwrite(kMessages, lines);
        return;
    }
    for (std::size_t i = 0; i < LuSys.APREFIX.size(); ++i) {
        auto pieces = lunamepieces(LuSys.APREFIX[i].view());
        std::vector<std::string> lines{std::string(kLabels[i]), pieces[0], pieces[1], pieces[2],
                                       pieces[3]};
        luwrite(kMessages, lines);
    }
}

void prefixCommand() {
    if (!matchhasword(2)) {
        listPrefixes();
        return;
    }
    std::int32_t kind = 0;
    matchkey(kEchoWords, 2, kind);
    if (flagsSet()) return;
    if (kind == 1) {
        Match.LMISSING = kTrue;
        return;
    }
    auto index = static_cast<std::size_t>(kind - 2);
    if (!matchhasword(3)) {
        LuSys.APREFIX[index].blank();
        LuSys.NPREFIX[index] = 0;
        return;
    }
    matchstring(3);
    LuSys.APREFIX[index] = Match.AFILE;
    LuSys.NPREFIX[index] = Match.NFILE;
}

void listUnit(std::string_view label, std::int32_t unit) {
    std::string name = unitio::nameOf(unit);
    std::string head = std::string(label) + format::integer(unit, 4);
    if (static_cast<std::int32_t>(name.size()) <= kListedNameWidth) {
        luwrite(kMessages, {head + " FILE= " + format::text(name, kListedNameWidth)});
        return;
    }
    auto pieces = lunamepieces(name);
    std::vector<std::string> lines{head, " FILE= " + pieces[0], pieces[1], pieces[2], pieces[3]};
    luwrite(kMessages, lines);
}

void listUnits() {
    const LuSysRecord& l = LuSys;
    listUnit("INPUT             ON LU ", l.LUINPUT);
    listUnit("MESSAGES          ON LU ", l.LUMESS);
    listUnit("ERROR MESS.       ON LU ", l.LUERROR);
    listUnit("OUTPUT            ON LU ", l.LUOUTPUT);
    struct Echo {
        std::string_view off;
        std::string_view on;
        std::int32_t unit;
        Logical active;
    };
    const Echo echoes[] = {
        {"INPUT ECHO DEFAULT   LU ", "INPUT ECHO        ON LU ", l.LUECHOIN, l.LECHOIN},
        {"MESSAGE ECHO DEFAULT LU ", "MESSAGE ECHO      ON LU ", l.LUECHOMESS, l.LECHOMESS},
        {"ERROR ECHO DEFAULT   LU ", "ERROR ECHO        ON LU ", l.LUECHOERR, l.LECHOERR},
        {"OUTPUT ECHO DEFAULT  LU ", "OUTPUT ECHO       ON LU ", l.LUECHOOUT, l.LECHOOUT},
        {"LOGGING DEFAULT      LU ", "LOGGING           ON LU ", l.LULOG, l.LLOGON},
    };
    for (const Echo& echo : echoes) {
        if (isTrue(echo.active)) {
            listUnit(echo.on, echo.unit);
        } else {
            luwrite(kMessages, {std::string(echo.off) + format::integer(echo.unit, 4)});
        }
    }
    for (std::size_t i = 0; i < l.LUTEMP.size(); ++i) {
        if (isTrue(l.LTEMPUSED[i])) {
            luwrite(kMessages, {"LU FOR TEMPORARY USE   " + format::integer(l.LUTEMP[i], 4)});
        }
    }
}

// --- The menu ------------------------------------------------------------------------------

bool reservedUnit(std::int32_t unit) {
    for (std::int32_t reserved : LuSys.LURESERVED) {
        if (unit == reserved) return true;
    }
    for (std::int32_t reserved : LuSys.LUTEMP) {
        if (unit == reserved) return true;
    }
    return false;
}

void reservedMessage() {
    std::string line = "+++LOGICAL UNITS ";
    std::vector<std::int32_t> units(LuSys.LURESERVED.begin(), LuSys.LURESERVED.end());
    units.insert(units.end(), LuSys.LUTEMP.begin(), LuSys.LUTEMP.end());
    for (std::size_t i = 0; i < units.size(); ++i) {
        line += format::integer(units[i], 3);
        if (i + 1 < units.size()) line += ",";
    }
    luwrite(kErrors, {line, "ARE RESERVED, PLEASE ENTER ALTERNATIVE+++"});
}

// The word at the unit position: false when the command must not run (a reserved unit, or
// flags left set for the next pass to report).
bool readUnitWord() {
    switchState.unitGiven = toLogical(matchhasword(switchState.unitPosition));
    if (isTrue(switchState.unitGiven)) {
        std::int32_t unit = matchint(switchState.unitPosition);
        if (!flagsSet() && reservedUnit(unit)) {
            reservedMessage();
            return false;
        }
        switchState.pendingUnit = unit;
    }
    return !flagsSet();
}

// Word 2 decides between a command's plain form and its echo form.
void echoFormTest() {
    if (!matchhasword(2)) {
        Match.LMISSING = kFalse;
        Match.LERROR = kFalse;
        return;
    }
    std::int32_t result = 0;
    matchkey(kEchoWords, 2, result);
    if (isTrue(Match.LERROR)) {
        Match.LMISSING = kFalse;
        Match.LERROR = kFalse;
        return;
    }
    switchState.unitPosition = 5;
    std::int32_t word = 0;
    matchkey(kSwitchWords, 3, word);
    if (flagsSet()) return;
    switchState.echoForm = true;
    switchState.off = word == 2;
    switchState.append = word == 3;
}

MenuStep runCommand(std::int32_t command) {
    if (command == kPrefix) {
        prefixCommand();
        return MenuStep::Stay;
    }
    if (command == kUnits) {
        listUnits();
        return MenuStep::Stay;
    }
    std::int32_t switchWord = 0;
    if (command == kLog) {
        switchState.unitPosition = 4;
        matchkey(kSwitchWords, 2, switchWord);
    } else {
        echoFormTest();
    }
    if (flagsSet() || !readUnitWord()) return MenuStep::Stay;

    switch (command) {
        case kInput:
            if (switchState.echoForm) {
                redirect(command);
                return MenuStep::Stay;
            }
            if (!readInputName(switchState.unitPosition - 1)) return MenuStep::Stay;
            return inputSwitch() == After::Return ? MenuStep::Leave : MenuStep::Stay;
        case kMessagesCommand:
        case kError:
        case kOutputCommand:
            redirect(command);
            return MenuStep::Stay;
        case kHelp:
            return showHelp("Switch.hlp");
        case kLog:
            logCommand(switchWord);
            return MenuStep::Stay;
        case kEnd:
        case kBack:
            return endCommand(command);
        case kCall:
            switchState.nesting = true;
            switchState.returnAfter = true;
            if (!readInputName(2)) return MenuStep::Stay;
            return inputSwitch() == After::Return ? MenuStep::Leave : MenuStep::Stay;
        case kOverwrite: {
            std::int32_t word = 0;
            matchkey(kSwitchWords, 2, word);
            if (flagsSet()) return MenuStep::Stay;
            if (word == 3) {
                Match.LERROR = kTrue;
            } else {
                LuSys.LOVERWRITE = toLogical(word == 1);
            }
            return MenuStep::Stay;
        }
        case kReturn:
            return MenuStep::Leave;
        default:  // Y: accepted and ignored
            return MenuStep::Stay;
    }
}

const Menu& switchMenu() {
    static const Menu menu(MenuDefinition{
        .messages = MenuMessages::tight("SWITCH"),
        .entryPath = "switch#",
        .beforePass =
            [] {
                switchState.unitPosition = 3;
                switchState.echoForm = false;
                switchState.off = false;
                switchState.append = false;
                switchState.nesting = false;
                switchState.returnAfter = false;
            },
        .header =
            [] {
                std::string title = "\\\\\\  ROUTINE SWITCH";
                title.resize(69, ' ');
                luwrite(kMessages, {title + "///", "<INPUT/OUTPUT/MESSAGES/ERROR>(FN)[LU]",
                                    "<INPUT/OUTPUT/MESSAGES/ERROR ECHO ON/OFF/APPEND>(FN)[LU]",
                                    "<LOG>(<ON>/<OFF>,FN)[LU]<LU><HELP><RETURN><END>",
                                    "<OVERWRITEFILES>(<ON>/<OFF>)<CALL>(FILENAME)<BACK>",
                                    "<PREFIX>[<INPUT>/<OUTPUT>/<READ>/<SAVE>/<HELP>][PREFIX]"});
            },
        .commands = {{"INPU", [] { return runCommand(kInput); }},
                     {"MESS", [] { return runCommand(kMessagesCommand); }},
                     {"ERRO", [] { return runCommand(kError); }},
                     {"OUTP", [] { return runCommand(kOutputCommand); }},
                     {"HELP", [] { return runCommand(kHelp); }},
                     {"LU", [] { return runCommand(kUnits); }},
                     {"LOG", [] { return runCommand(kLog); }},
                     {"END", [] { return runCommand(kEnd); }},
                     {"PREF", [] { return runCommand(kPrefix); }},
                     {"Y", [] { return runCommand(kYes); }},
                     {"CALL", [] { return runCommand(kCall); }},
                     {"BACK", [] { return runCommand(kBack); }},
                     {"OVER", [] { return runCommand(kOverwrite); }},
                     {"RETU", [] { return runCommand(kReturn); }}},
    });
    return menu;
}

// The menu after a switch that stays in it; the flags of a failed switch are reported there.
void continueInMenu(After after) {
    if (after == After::Menu) switchMenu().run();
}

}  // namespace

void SWITCH() {
    switchState.callerDepth = lumenudepth();
    if (matchhasword(2)) {
        // The direct form replaces the current input, whatever the last SWITCH command was. A
        // file it cannot follow (one that does not exist, or that is being read already) is
        // refused on the ERROR stream, and the input goes on with the line after it, in the menu
        // it was given in, as after a CALL that cannot be followed: the author's next lines are
        // commands of that menu, never of SWITCH's.
        switchState.nesting = false;
        if (readInputName(2)) {
            switchState.returnAfter = true;
            switchState.unitGiven = kFalse;
            switchState.directForm = true;
            inputSwitch();
            switchState.directForm = false;
            return;
        }
    }
    switchMenu().run();
}

void lucallfile(std::string_view name) {
    if (!unitio::exists(name)) return;
    switchState.unitGiven = kFalse;
    switchState.nesting = false;
    switchState.returnAfter = false;
    switchState.completePath = false;
    switchState.pendingUnit = LuSys.LUINPUT;
    switchState.oldUnit = LuSys.LUINPUT;
    switchState.callerDepth = lumenudepth();
    Match.AFILE.assign(name);
    continueInMenu(inputSwitch());
}

std::int32_t luinputmenudepth() {
    const auto level = static_cast<std::size_t>(LuSys.LEVEL);
    return level < switchState.calledFrom.size() ? switchState.calledFrom[level] : 0;
}

void luback() {
    const std::int32_t calledFrom = luinputmenudepth();
    fileEnded(calledFrom, endInput());
    // The menu that met the end of the file gets the end-of-file word, as at the base level, never
    // the SWITCH line that returned, and reads its next line from the input those lines left.
    Match.ALINE.assign("RET");
}

void luswitchreset() {
    switchState = SwitchState{};
}

}  // namespace zyfon
