/*
 * Prints that a module is not available, then reads and drops the input lines its command would
 * have used. moduleNotAvailable picks a helper by ModuleInput, and the helpers judge the lines
 * they read by the shared Match flags. Those flags are therefore cleared before the skipping and,
 * except for HandBack, after it.
 */
#include "engine/command/modules.h"

#include <string>

#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"

namespace zyfon {

namespace {

// The next line of the input a missing module would have read: a line of its menu, skipped whole.
void readLine() {
    lureadcommand(kSiteMissingModuleLine);
    matchsplit();
    matchreadwhole();
}

// The first word of the current line matches the keyword list.
std::int32_t firstWord(std::string_view keywords) {
    // Old flags must go first, since the return below turns a set LERROR into 0, the value for no
    // keyword.
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    std::int32_t result = 0;
    matchkey(keywords, 1, result);
    return isTrue(Match.LERROR) || isTrue(Match.LEMPTY) ? 0 : result;
}

// The one line a missing module's command would have been owed.
void skipOwedLine() {
    lureaddue(kSiteMissingModuleOwed, "THE SKIPPED MODULE'S LINE");
    matchsplit();
}

void skipMenu() {
    do {
        readLine();
    } while (firstWord("RETU $") != 1);
}

MenuStep skipHandBack() {
    // Empty lines and lines that start with a non-letter are dropped. LAYE gives 1 and meets
    // neither test below, so reading goes on; RETU gives 2 and ends the skipping; another word
    // gives 0 and stays the current line for the main menu to match.
    for (;;) {
        readLine();
        if (isTrue(Match.LEMPTY)) continue;
        if (!isTrue(lfmatchletter(matchchar(1)))) continue;
        std::int32_t result = firstWord("LAYE RETU $");
        if (result == 2) return MenuStep::Stay;
        if (result == 0 && !isTrue(Match.LEMPTY)) {
            Match.LERROR = kFalse;
            return MenuStep::Rematch;
        }
    }
}

void skipAnswer() {
    char answer = ' ';
    matchreadfirstchar(kSiteMissingModuleChoice, kSiteMissingModuleChoiceAgain, answer,
                       "THE SKIPPED MODULE'S ANSWER");
    if (answer == 'R' || answer == 'r') return;
    lureaddue(kSiteMissingModuleFileName, "THE SKIPPED MODULE'S FILE NAME");
    matchsplit();
}

}  // namespace

MenuStep moduleNotAvailable(std::string_view name, ModuleInput input) {
    if (input == ModuleInput::Silent) return MenuStep::Stay;

    // Asked while the command is still the current line, because the helpers split later lines
    // over it. Under MenuUnlessWord2 a second word makes menu false, so the message announces no
    // skipping and none is done.
    bool word2 = matchhasword(2);
    bool menu = input == ModuleInput::Menu || input == ModuleInput::HandBack ||
                (input == ModuleInput::MenuUnlessWord2 && !word2);
    std::string message = "+++MODULE " + std::string(name) + " IS NOT AVAILABLE";
    message += menu ? "; INPUT SKIPPED TO RETURN+++" : "+++";
    luwrite(kErrors, {message});
    // The command's own flags are not the module's to report.
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;

    switch (input) {
        case ModuleInput::OneLine:
            skipOwedLine();
            break;
        case ModuleInput::GoAhead:
            lureadline(kSiteMissingLayoutGoAhead);
            break;
        case ModuleInput::LineUnlessWord2:
            if (!word2) skipOwedLine();
            break;
        case ModuleInput::Answer:
            skipAnswer();
            break;
        case ModuleInput::Menu:
            skipMenu();
            break;
        case ModuleInput::MenuUnlessWord2:
            if (!word2) skipMenu();
            break;
        case ModuleInput::HandBack:
            // Returns past the clearing below, so a handed-back line keeps its match state.
            return skipHandBack();
        default:
            break;
    }
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    Match.LEMPTY = kFalse;
    return MenuStep::Stay;
}

}  // namespace zyfon
