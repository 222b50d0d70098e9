#include "engine/command/linegate.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/names.h"
#include "engine/command/switch.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"
#include "engine/command/warnings.h"
#include "engine/command/wordcheck.h"

namespace zyfon {

namespace {

constexpr std::int32_t kGatheredErrorLength = 1000;

FixedText<kGatheredErrorLength> gatheredErrors;
std::int64_t errorsReported = 0;

// One error reported: the engine's count and the front end's (which reports a loaded file's
// errors) go up together, so that what the front end reports is what the driver's exit code
// tells.
void countError() {
    ++errorsReported;
    COUNTGUIERROR();
}

// Whether a write of lines 1..count on the ERROR stream reports an error.
bool errorWrite(std::int32_t count) {
    std::vector<std::string_view> lines;
    for (std::int32_t i = 0; i < count; ++i) {
        lines.push_back(Match.msglines[static_cast<std::size_t>(i)].view());
    }
    return lferrorwrite(lines);
}

// The line read last: whether it came from an input file, whether it is the "RET" of the file's
// end (or of a read the console withdrew), whether it is a withdrawn read's, and whether the next
// read takes it again.
struct LastLine {
    Line text;
    bool fromFile = false;
    bool endOfFile = false;
    bool withdrawn = false;
    bool again = false;
};
LastLine lastLine;

// From a read the console withdrew to the next read, nothing is written or counted: what the
// engine writes then is its answer to the end of a line nobody typed.
bool silenced = false;

// A running menu of the menu runner: the path that enters it again (none when it keeps its
// parent's), and the command line it runs.
struct RunningMenu {
    std::optional<std::string> entryPath;
    std::string command;
};
std::vector<RunningMenu> runningMenus;

// The menus running, and the menu depth down to which the end of a file leaves them (-1: no end is
// leaving menus).
std::int32_t menuDepth = 0;
std::int32_t leaveDownTo = -1;

bool leaving() {
    return leaveDownTo >= 0 && menuDepth > leaveDownTo;
}

// The end of a file read from a menu at the given depth: the menus above it are left.
void leaveMenusDownTo(std::int32_t depth) {
    if (leaveDownTo >= 0 && leaveDownTo < depth) depth = leaveDownTo;
    leaveDownTo = menuDepth > depth ? depth : -1;
}

void blankMessages() {
    for (Line& line : Match.msglines) line.blank();
}

void writeTo(std::int32_t mode, std::int32_t unit, const Line& line) {
    luwriteline(mode, unit, line.view(), kWrittenColumns);
}

std::int32_t clampCount(std::int32_t count) {
    if (count < 0) return 0;
    return count > kMessageLines ? kMessageLines : count;
}

// Lines 1..count to a stream's unit, each followed by its echo copy when the echo is on.
void writeStream(std::int32_t mode, std::int32_t count, std::int32_t unit, Logical echo,
                 std::int32_t echoUnit) {
    for (std::int32_t i = 0; i < count; ++i) {
        const Line& line = Match.msglines[static_cast<std::size_t>(i)];
        writeTo(mode, unit, line);
        if (isTrue(echo)) writeTo(mode, echoUnit, line);
    }
}

void logCopy(std::int32_t mode, std::int32_t count) {
    if (isTrue(LuSys.LLOGON)) {
        for (std::int32_t i = 0; i < count; ++i) {
            writeTo(mode, LuSys.LULOG, Match.msglines[static_cast<std::size_t>(i)]);
        }
    }
}

// What a line the console feeds from its path is at a read: the engine's walk back to its main
// menu, or no answer to a read that a typed line was owed (linegate.h).
enum class PathLine { kWalksBack, kWithdraws };

// The console withdrew the read: the reader meets the end of the input, and the front end is told
// that the entry the line was owed to is dropped.
void withdraw() {
    blankMessages();
    Match.ALINE.assign("RET");
    lastLine.fromFile = false;
    lastLine.endOfFile = true;
    lastLine.withdrawn = true;
    silenced = true;
    GUIENTRYDROPPED();
}

// due: what the reader is owed when it is not a menu's next command ("" at a menu's prompt).
void readOneLine(std::string_view due, PathLine pathLine) {
    if (leaving()) {
        // A menu or element the ended file opened: it gets the end's word again, reading nothing.
        lastLine.again = false;
        blankMessages();
        Match.ALINE.assign("RET");
        lastLine.fromFile = true;
        lastLine.endOfFile = true;
        lastLine.withdrawn = false;
        return;
    }
    if (lastLine.again) {
        lastLine.again = false;
        blankMessages();
        Match.ALINE = lastLine.text;
        return;
    }
    bool console = isTrue(lfluconname(unitio::nameOf(LuSys.LUINPUT)));
    lastLine.fromFile = !console;
    lastLine.endOfFile = false;
    lastLine.withdrawn = false;
    // A file line is cut at column 80; text lost there is reported, blank padding is not. The
    // console hands over at most 80 characters and reports a longer line itself.
    bool cut = false;
    if (console) {
        std::int32_t length = kLineLength;
        READGUIALINE(Match.ALINE.span(), length);
        if (pathLine == PathLine::kWithdraws && isTrue(GUIFOLLOWSPATH())) {
            withdraw();
            return;
        }
    } else if (unitio::readLine(LuSys.LUINPUT, Match.ALINE.span(), &cut) != unitio::kOk) {
        // The end of the file, or a unit that can no longer be read: the reader gets "RET" and the
        // input drops one level.
        blankMessages();
        Match.ALINE.assign("RET");
        if (!isTrue(GETGUISTOPPING())) {
            // A file that ends at a menu's prompt has done all it asked for; one that ends where
            // a reader was owed a line leaves that input cut short, and only then is input said
            // to be incomplete.
            std::fputs(" +++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++\n\n",
                       stdout);
            std::fflush(stdout);
            // Both lines of a file cut short go where errors go, together.
            if (!due.empty()) {
                luwrite(kErrors,
                        {"  +++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++",
                         "+++COMMAND FILE ENDED WHERE " + std::string(due) + " WAS DUE+++"});
            }
        }
        // The input goes back to where the file was called from (an outer file's SWITCH lines
        // after its CALL are read on the way), and the menus the ended file opened are left.
        luback();
        // (luback may have read on in an outer file.)
        lastLine.fromFile = true;
        lastLine.endOfFile = true;
        return;
    }
    Match.msglines[0] = Match.ALINE;
    if (!isTrue(GUIFOLLOWSPATH())) {
        if (console) writeTo(kReadLine, LuSys.LUMESS, Match.msglines[0]);
        if (isTrue(LuSys.LECHOIN)) writeTo(kReadLine, LuSys.LUECHOIN, Match.msglines[0]);
        if (isTrue(LuSys.LLOGON)) writeTo(kReadLine, LuSys.LULOG, Match.msglines[0]);
    }
    blankMessages();
    if (cut) {
        luwrite(kErrors,
                {"+++LINE LONGER THAN 80 CHARACTERS; CHARACTERS AFTER COLUMN 80 IGNORED+++"});
    }
}

void readLine(std::string_view due, PathLine pathLine = PathLine::kWalksBack) {
    // The words left unread on a withdrawn read's line are no one's either.
    lureportunread();
    silenced = false;
    readOneLine(due, pathLine);
    lastLine.text = Match.ALINE;
}

// At the prompt of a loop of whole elements: the path that enters the loop again, the running
// menu's own and the command line that began the loop, unless a path is fed (which is that path)
// or the menu keeps its parent's path. A command line that holds the path's separator is none.
void sendLoopPath() {
    if (runningMenus.empty() || isTrue(GUIFOLLOWSPATH())) return;
    const RunningMenu& menu = runningMenus.back();
    if (!menu.entryPath || menu.command.empty() || menu.command.find('#') != std::string::npos) {
        return;
    }
    const std::string path = *menu.entryPath + menu.command + "#";
    SETGUIENTRYPATH(path, static_cast<std::int32_t>(path.size()));
}

// The input unit's next line comes from a file, not from the console.
bool nextLineFromFile() {
    return !isTrue(lfluconname(unitio::nameOf(LuSys.LUINPUT)));
}

// The first word of the line read last begins with a letter (a menu's command), as split.
bool beginsWithLetter() {
    for (const char c : lastLine.text.view()) {
        if (isTrue(lfmatchseparator(c))) continue;
        return isTrue(lfmatchletter(c));
    }
    return false;
}

}  // namespace

std::int32_t lulineio(std::int32_t mode, std::int32_t count) {
    if (mode == kReadLine) {
        readLine("");
        return 1;
    }
    if (silenced) {
        blankMessages();
        return 1;
    }
    count = clampCount(count);
    if (mode == kMessages) {
        if (isTrue(GUIFOLLOWSPATH())) {
            // Menus that are only passed through stay silent: no unit, no echo, no log.
            blankMessages();
            return 1;
        }
        if (isTrue(LuSys.LMESSON)) {
            writeStream(mode, count, LuSys.LUMESS, LuSys.LECHOMESS, LuSys.LUECHOMESS);
        }
    } else if (mode == kErrors) {
        if (errorWrite(count)) countError();
        if (isTrue(LuSys.LERRON)) {
            bool dialog = isTrue(GETGUIDIALOGCOMMAND());
            if (dialog) gatheredErrors.blank();
            for (std::int32_t i = 0; i < count; ++i) {
                const Line& line = Match.msglines[static_cast<std::size_t>(i)];
                writeTo(mode, LuSys.LUERROR, line);
                if (isTrue(LuSys.LECHOERR)) writeTo(mode, LuSys.LUECHOERR, line);
                if (dialog) matchappendline(gatheredErrors.span(), line.view());
            }
            if (dialog) SHOWGUIERROR(gatheredErrors.view());
        }
    } else if (mode == kOutput) {
        luwritemsg(mode, count);
        return 1;
    }
    logCopy(mode, count);
    blankMessages();
    return 1;
}

void lulinegatereset() {
    leaveDownTo = -1;
    silenced = false;
    gatheredErrors.blank();
    errorsReported = 0;
    lastLine = {};
}

std::int64_t luerrorcount() {
    return errorsReported;
}

void lureadcommand(const PromptSite& site) {
    if (site.lines == PromptLines::kElements) sendLoopPath();
    readLine("", site.lines == PromptLines::kEntry ? PathLine::kWithdraws : PathLine::kWalksBack);
}

void lureaddue(const OwedSite& /*site*/, std::string_view due) {
    readLine(due, PathLine::kWithdraws);
}

bool lureadanswer(const QuestionSite& /*site*/, std::string_view due,
                  const std::function<std::vector<std::string>(std::string_view)>& unanswered) {
    for (;;) {
        readLine(due, PathLine::kWithdraws);
        matchsplit();
        // An answer is read whole; a line that is none is read again as a command.
        matchreadwhole();
        // The end of a file, or a withdrawn read, answers nothing.
        if (lastLine.endOfFile) break;
        if (!lastLine.fromFile) return true;
        // A comment line between a question and its answer is passed over, as menus pass it.
        if (isTrue(Match.LEMPTY)) continue;
        if (lulastline().empty()) return true;
        std::string word(matchword(1));
        for (char& c : word) c = matchupchar(c);
        if (word == "YES" || word == "Y" || word == "NO" || word == "N") return true;
        luwrite(kErrors, unanswered(lulastline()));
        break;
    }
    lastLine.again = true;
    return false;
}

void lureadline(const GoAheadSite& /*site*/) {
    // The line the next read gives: one left to be read again, else the input unit's next.
    const bool fromFile = lastLine.again ? lastLine.fromFile : nextLineFromFile();
    // While the console walks the engine back out, a go-ahead takes none of the path's lines, as
    // in a command file: a drawing that asks for one at every pen would use them all up.
    if (!fromFile && !isTrue(GUIFOLLOWSPATH())) readLine("");
}

bool luasksagain(const RetrySite& /*site*/) {
    return !lastLine.fromFile && !lastLine.withdrawn;
}

bool lureadretry(const RetrySite& site, std::string_view due) {
    if (!luasksagain(site)) return false;
    readLine(due, PathLine::kWithdraws);
    // A withdrawn read ends the command as a command file's refused line does.
    return !lastLine.withdrawn;
}

std::int32_t lupassowed(const OwedSite& /*site*/, std::int32_t count, OwedLines owed) {
    std::int32_t passed = 0;
    while (passed < count && !lastLine.again && !leaving() && nextLineFromFile()) {
        readLine("");
        if (lastLine.endOfFile || (owed == OwedLines::kUpToACommand && beginsWithLetter())) {
            lastLine.again = true;
            break;
        }
        ++passed;
    }
    return passed;
}

void lumenuenter() {
    ++menuDepth;
    runningMenus.emplace_back();
}

void lumenuleave() {
    --menuDepth;
    if (!runningMenus.empty()) runningMenus.pop_back();
    if (!leaving()) leaveDownTo = -1;
}

void lumenucommand(std::optional<std::string_view> entryPath) {
    if (runningMenus.empty()) return;
    RunningMenu& menu = runningMenus.back();
    menu.entryPath = entryPath ? std::optional<std::string>(*entryPath) : std::nullopt;
    menu.command = std::string(lulastline());
}

std::int32_t lumenudepth() {
    return menuDepth;
}

bool luleavingmenus() {
    return leaving();
}

void luleavemenusdownto(std::int32_t depth) {
    leaveMenusDownTo(depth);
}

void lustopleavingmenus() {
    leaveDownTo = -1;
}

bool luendstayshere() {
    return lastLine.endOfFile && !leaving();
}

bool lulastreadfromfile() {
    return lastLine.fromFile;
}

bool lulastreadendedfile() {
    return lastLine.endOfFile;
}

bool lulastreadwithdrawn() {
    return lastLine.withdrawn;
}

std::string_view lulastline() {
    return lastLine.text.trimmed();
}

void luwritemsg(std::int32_t mode, std::int32_t count) {
    if (silenced) {
        blankMessages();
        return;
    }
    count = clampCount(count);
    if (isTrue(LuSys.LOUTON)) {
        writeStream(mode, count, LuSys.LUOUTPUT, LuSys.LECHOOUT, LuSys.LUECHOOUT);
    }
    logCopy(mode, count);
    blankMessages();
}

void lupagewait() {}

namespace {
template <typename Lines>
void writeLines(std::int32_t mode, const Lines& lines) {
    std::int32_t count = 0;
    for (const auto& line : lines) {
        if (count == kMessageLines) break;
        Match.msglines[static_cast<std::size_t>(count++)].assign(line);
    }
    lulineio(mode, count);
}
}  // namespace

void luwrite(std::int32_t mode, std::initializer_list<std::string_view> lines) {
    writeLines(mode, lines);
}

void luwrite(std::int32_t mode, std::span<const std::string> lines) {
    writeLines(mode, lines);
}

std::vector<std::string> luwordlines(std::string text, std::string_view indent) {
    const auto width = static_cast<std::size_t>(kWrittenColumns);
    std::vector<std::string> lines;
    while (text.size() > width) {
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string::npos || cut <= indent.size()) cut = width;
        std::string line = text.substr(0, cut);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        text.erase(0, std::min(text.find_first_not_of(' ', cut), text.size()));
        text.insert(0, indent);
    }
    lines.push_back(text);
    return lines;
}

void lurefuse(std::int32_t mode, std::initializer_list<std::string_view> lines) {
    const std::vector<std::string> copy(lines.begin(), lines.end());
    lurefuse(mode, copy);
}

void lurefuse(std::int32_t mode, std::span<const std::string> lines) {
    writeLines(mode, lines);
    if (mode != kErrors && !silenced) countError();
}

std::array<std::string, 4> lunamepieces(std::string_view name) {
    FileName padded(name);
    std::string_view all = padded.view();
    return {std::string(all.substr(0, 70)), std::string(all.substr(70, 80)),
            std::string(all.substr(150, 80)), std::string(all.substr(230, 26))};
}

std::vector<std::string> lufilelines(std::string_view name, std::int32_t width,
                                     std::string_view tail, std::string_view longTail) {
    FileName padded(name);
    if (matchlentrim(kFileNameLength, padded.view()) <= width) {
        return {"FILE " + std::string(padded.view().substr(0, static_cast<std::size_t>(width))) +
                std::string(tail)};
    }
    auto pieces = lunamepieces(padded.view());
    return {"FILE " + pieces[0], pieces[1], pieces[2], pieces[3] + std::string(longTail)};
}

std::vector<std::string> lunamemessage(std::string_view head, std::string_view name,
                                       std::int32_t width, std::string_view tail) {
    FileName padded(name);
    std::string start(head);
    if (matchlentrim(kFileNameLength, padded.view()) <= width) {
        return {start + std::string(padded.view().substr(0, static_cast<std::size_t>(width))) +
                std::string(tail)};
    }
    auto pieces = lunamepieces(padded.view());
    return {start, pieces[0], pieces[1], pieces[2], pieces[3] + std::string(tail)};
}

}  // namespace zyfon
