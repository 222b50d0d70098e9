// The menu runner: one loop for every command menu of the engine.
//
// A menu is a table of {keyword, handler} plus its texts. Each pass of the loop
//   1. hands the front end the path that re-enters the menu (SETGUIENTRYPATH), unless the front
//      end is feeding a path itself or the menu keeps its parent's path;
//   2. runs the menu's per-pass hook, if any;
//   3. reports the flags the previous line left: the missing-parameters text when LMISSING is
//      set, otherwise the illegal-command text when LERROR is set (ERROR stream); clears both;
//   4. writes the header (MESSAGES stream: silent while a path is fed or input comes from a file);
//   5. reads one line, splits it and matches its first word against the keywords (in table
//      order; the first keyword a word abbreviates or extends wins);
//   6. runs the handler of the keyword; a line that matched nothing, or was empty, a comment, STOP
//      or a function key, just starts the next pass (its flags are reported there).
// A handler returns what happens next: stay in the menu, leave it, or match the current line
// again without reading a new one (a submenu handing a line back).
//
// A family's menu is written like this (its entry is the `menu` hook of the family's registry
// entry, which the main menu's module table enters):
//
//     const Menu& wellMenu() {
//         static const Menu menu({
//             .messages = MenuMessages::tight("WELL"),
//             .entryPath = "well#",
//             .header = [] { luwrite(kMessages, {"\\\\\\  Module=WELL ...///", "<...>"}); },
//             .commands = {{"HELP", [] { return showHelp("QvWlIn.hlp"); }},
//                          {"RETU", leaveMenu},
//                          ...},
//         });
//         return menu;
//     }
//     MenuStep wlinput(MainContext&) {
//         wellMenu().run();
//         return MenuStep::Stay;
//     }
//
// Menus whose lines may hold data instead of a keyword (points, values) give a dataLine handler:
// it runs for every line whose first word does not begin with a letter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/command/reader_sites.h"

namespace zyfon {

enum class MenuStep {
    Stay,     // next pass of this menu
    Leave,    // leave the menu
    Rematch,  // match the current line again (it was handed back by a submenu)
};

// The two texts a menu reports bad lines with.
struct MenuMessages {
    std::string illegalCommand;     // LERROR alone
    std::string missingParameters;  // LMISSING; empty when the menu reports none

    // "+++ILLEGAL COMMAND IN <name>+++", "+++ILLEGAL OR MISSING PARAMETERS IN <name>+++".
    static MenuMessages tight(std::string_view name);
    // "+++ ILLEGAL COMMAND IN <name> +++", "+++ ILLEGAL OR MISSING PARAMETERS IN <name> +++".
    static MenuMessages spaced(std::string_view name);
};

struct MenuCommand {
    std::string_view keyword;  // 1 to 4 capitals, as in the syntax line
    std::function<MenuStep()> run;
};

struct MenuDefinition {
    MenuMessages messages{};
    std::string entryPath{};               // e.g. "switch#"; sent with its own length
    bool keepsParentPath = false;          // a submenu without a path of its own sends none
    std::function<void()> beforePass{};    // optional, before the flags are reported
    std::function<void()> header{};        // writes the header and prompt lines
    std::function<bool()> afterRead{};     // optional; true leaves the menu at once
    std::function<MenuStep()> dataLine{};  // optional; lines not starting with a letter
    std::function<MenuStep()> noMatch{};   // optional; a first word that matches no keyword
    std::vector<MenuCommand> commands{};
};

class Menu {
  public:
    explicit Menu(MenuDefinition definition);

    // Runs the loop until a handler leaves the menu.
    void run() const;

    // The keyword list built from the table ("K1 K2 ... $").
    const std::string& keywords() const { return keywords_; }

    // Matches word 1 of the current line (flags cleared first); 0 when nothing ran (flags set,
    // or the line was empty).
    std::int32_t match() const;

  private:
    // Runs the command of the current (split) line; Stay when nothing matched.
    MenuStep dispatch() const;

    MenuDefinition definition_;
    std::string keywords_;
};

// Reports the flags the last line left (missing parameters before an illegal command; a menu
// with no missing-parameters text reports none) and clears them. The menu loop does this before
// every prompt; a handler that reads lines of its own does it before each of them.
void reportMenuFlags(const MenuMessages& messages);

// Common handlers: list a help file with the HELP prefix (words after HELP are the reader's own
// topic), a comment (COMMENT and the rest of its line do nothing), and leave the menu.
MenuStep showHelp(std::string_view helpFile);
MenuStep commentCommand();

// A line read at a prompt for the data of an element being entered (its further lines, points,
// corners, nodes or table rows), when it is no data but an aside: a comment line, a line whose
// first word is COMMENT, or HELP, which lists the help file (each of two letters at least, as
// "HE" or "CO"). The element keeps its place: true,
// and the prompt reads its line again. Any other line is the prompt's (the flags stay as they
// were). Where every line of a prompt is a whole element, a command line ends the prompt instead.
bool dataLineAside(std::string_view helpFile);

// How the line split last begins, at a prompt that takes data lines up to a command: a line
// whose first word did not read (LERROR set), a command (a letter) or a data line.
enum class LineStart { Refused, Command, Data };
LineStart dataLineStart();

// What a part of a data-line loop may end the loop with; nothing reads the next line.
using LoopEnd = std::optional<MenuStep>;

namespace detail {
template <class Part>
LoopEnd runLoopPart(Part& part) {
    if constexpr (std::is_void_v<std::invoke_result_t<Part&>>) {
        part();
        return std::nullopt;
    } else {
        return part();
    }
}
}  // namespace detail

// The loop of a menu whose command reads data lines (elements, points, table rows) until a
// command: each round `read` writes the prompt, reads a line and splits it; a line whose first
// word did not read ends the loop in the menu (Stay); a command goes to `command`, which ends the
// loop with the step it returns, and any other line to `data`. A part that returns nothing, or no
// step, lets the loop read the next line. The reading stays the menu's own code, which names the
// reader's site (engine/command/reader_sites.h) where the menu's prompt is written.
template <class Read, class Data, class Command>
MenuStep dataLineLoop(Read read, Data data, Command command) {
    for (;;) {
        if (LoopEnd end = detail::runLoopPart(read)) return *end;
        switch (dataLineStart()) {
            case LineStart::Refused:
                return MenuStep::Stay;
            case LineStart::Command:
                if (LoopEnd end = detail::runLoopPart(command)) return *end;
                break;
            case LineStart::Data:
                if (LoopEnd end = detail::runLoopPart(data)) return *end;
                break;
        }
    }
}
// The loop whose commands are all handed back to the menu.
template <class Read, class Data>
MenuStep dataLineLoop(Read read, Data data) {
    return dataLineLoop(read, data, [] { return MenuStep::Rematch; });
}

// Whether the line split last closes a block of lines: its first word matches keyword number
// closing of the list (a string's RETURN among its records). The parser flags stay as they were.
bool closingLine(std::string_view keywords, std::int32_t closing);
// A command refused before it read a block of lines it owns up to a closing line (a string's
// records up to its RETURN, a table's rows up to their RETU): in a command file they are passed
// over up to and including the closing line (lupassowed); typed, nothing is read.
void passOwedLinesTo(const OwedSite& site, std::string_view keywords, std::int32_t closing);
inline MenuStep leaveMenu() {
    return MenuStep::Leave;
}
// Runs a report or submenu and stays in the menu.
template <void (*Action)()>
MenuStep stay() {
    Action();
    return MenuStep::Stay;
}
// TOP and BOTT of a menu that addresses one boundary of its layer: keeps the choice in the menu's
// own form (a logical, a flag or a side code), lets a check menu fit its ranges to the boundary
// chosen, and stays in the menu.
template <class Side>
MenuStep chooseSide(Side& side, std::type_identity_t<Side> value, void (*then)() = nullptr) {
    side = value;
    if (then != nullptr) then();
    return MenuStep::Stay;
}

}  // namespace zyfon
