#include "engine/command/menu.h"

#include <optional>
#include <string_view>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/help.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/command/wordcheck.h"

namespace zyfon {

MenuMessages MenuMessages::tight(std::string_view name) {
    std::string n(name);
    return {"+++ILLEGAL COMMAND IN " + n + "+++",
            "+++ILLEGAL OR MISSING PARAMETERS IN " + n + "+++"};
}

MenuMessages MenuMessages::spaced(std::string_view name) {
    std::string n(name);
    return {"+++ ILLEGAL COMMAND IN " + n + " +++",
            "+++ ILLEGAL OR MISSING PARAMETERS IN " + n + " +++"};
}

Menu::Menu(MenuDefinition definition) : definition_(std::move(definition)) {
    for (const MenuCommand& command : definition_.commands) {
        keywords_.append(command.keyword);
        keywords_.push_back(' ');
    }
    keywords_.push_back('$');
}

std::int32_t Menu::match() const {
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    Match.LEMPTY = kFalse;
    std::int32_t result = 0;
    matchkey(keywords_, 1, result);
    if (isTrue(Match.LERROR) || isTrue(Match.LMISSING) || isTrue(Match.LEMPTY)) return 0;
    return result;
}

MenuStep Menu::dispatch() const {
    // A loop of whole elements that the command begins is entered again by the menu's path and
    // the command's line.
    lumenucommand(definition_.keepsParentPath
                      ? std::nullopt
                      : std::optional<std::string_view>(definition_.entryPath));
    if (definition_.dataLine) {
        char first = matchchar(1);
        if (isTrue(Match.LEMPTY) || isTrue(Match.LMISSING)) {
            Match.LMISSING = kFalse;
            return MenuStep::Stay;
        }
        if (!isTrue(lfmatchletter(first))) return definition_.dataLine();
    }
    std::int32_t number = match();
    if (number == 0) {
        bool noMatch = isTrue(Match.LERROR) && !isTrue(Match.LMISSING);
        if (noMatch && definition_.noMatch) return definition_.noMatch();
        return MenuStep::Stay;
    }
    return definition_.commands[static_cast<std::size_t>(number - 1)].run();
}

void reportMenuFlags(const MenuMessages& messages) {
    if (isTrue(Match.LMISSING)) {
        if (!messages.missingParameters.empty()) luwrite(kErrors, {messages.missingParameters});
    } else if (isTrue(Match.LERROR)) {
        luwrite(kErrors, {messages.illegalCommand});
    }
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

namespace {
// A menu's run counts among the menus running while it lasts, however it ends.
struct MenuRunning {
    MenuRunning() { lumenuenter(); }
    ~MenuRunning() { lumenuleave(); }
    MenuRunning(const MenuRunning&) = delete;
    MenuRunning& operator=(const MenuRunning&) = delete;
};
}  // namespace

void Menu::run() const {
    const MenuRunning running;
    for (;;) {
        if (!definition_.keepsParentPath && !isTrue(GUIFOLLOWSPATH())) {
            auto length = static_cast<std::int32_t>(definition_.entryPath.size());
            SETGUIENTRYPATH(definition_.entryPath, length);
        }
        if (definition_.beforePass) definition_.beforePass();
        // The line the last pass ran (or the one that entered the menu) is judged once its
        // refusals, which the pass hook and the flags report, are known.
        lureportunread();
        reportMenuFlags(definition_.messages);
        if (definition_.header) definition_.header();
        lureadcommand(kSiteMenuCommand);
        // The end of a file, met at this prompt or given again while the menus it opened are left.
        const bool endAtPrompt = lulastreadendedfile();
        if (definition_.afterRead && definition_.afterRead()) return;
        matchsplit();
        // The end of a file called from this menu (met here, or by a reader below that handed
        // it back) leaves nothing here: the menu goes on with the caller's next line.
        if (luendstayshere()) {
            matchreadwhole();
            continue;
        }
        MenuStep step = dispatch();
        while (step == MenuStep::Rematch && !luendstayshere()) step = dispatch();
        if (luendstayshere()) matchreadwhole();
        if (step == MenuStep::Leave) return;
        // A menu the ended file opened takes the end at its own prompt (the next pass reads it),
        // which leaves it as RETURN does. A menu that stays then refuses to be left (the main
        // menu; AQUIFER with layers that do not fit): it holds, and the input goes on there.
        if (endAtPrompt && luleavingmenus()) lustopleavingmenus();
    }
}

MenuStep showHelp(std::string_view helpFile) {
    matchreadwhole();
    Match.AFILE.assign(helpFile);
    lushowhelp(1);
    return MenuStep::Stay;
}

MenuStep commentCommand() {
    matchreadwhole();
    return MenuStep::Stay;
}

bool closingLine(std::string_view keywords, std::int32_t closing) {
    const Logical missing = Match.LMISSING;
    const Logical error = Match.LERROR;
    std::int32_t found = 0;
    matchkey(keywords, 1, found);
    const bool closes = !isTrue(Match.LERROR) && !isTrue(Match.LEMPTY) && found == closing;
    Match.LMISSING = missing;
    Match.LERROR = error;
    return closes;
}

void passOwedLinesTo(const OwedSite& site, std::string_view keywords, std::int32_t closing) {
    while (lupassowed(site) == 1) {
        matchsplit();
        matchreadwhole();
        if (closingLine(keywords, closing)) return;
    }
}

LineStart dataLineStart() {
    const char first = matchchar(1);
    if (isTrue(Match.LERROR)) return LineStart::Refused;
    return isTrue(lfmatchletter(first)) ? LineStart::Command : LineStart::Data;
}

bool dataLineAside(std::string_view helpFile) {
    if (isTrue(Match.LEMPTY)) return true;
    // A single letter stands for the first keyword of the prompt's own list that begins with it
    // (C is CU among a string's records, CURVE in MAP): an aside is spelled with two letters at
    // least. Only a word that can be HELP or COMMENT is matched, since the matcher acts on STOP and
    // the function-key words, which the prompt itself takes.
    if (!matchhasword(1) || matchword(1).size() < 2) return false;
    const char first = matchupchar(matchword(1).front());
    if (first != 'H' && first != 'C') return false;
    const Logical missing = Match.LMISSING;
    const Logical error = Match.LERROR;
    std::int32_t which = 0;
    matchkey("HELP COMM $", 1, which);
    const bool aside = !isTrue(Match.LERROR);
    Match.LMISSING = missing;
    Match.LERROR = error;
    if (!aside) return false;
    if (which == 1) {
        showHelp(helpFile);
    } else {
        commentCommand();
    }
    return true;
}

}  // namespace zyfon
