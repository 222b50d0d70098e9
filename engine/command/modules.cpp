#include "engine/command/modules.h"

#include <string>

#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"

namespace zyfon {

namespace {

// A line of a module that is not available, skipped whole.
void readLine() {
    lulineio(kReadLine, 1);
    matchsplit();
    matchreadwhole();
}

// The first word of the current line matches the keyword list.
std::int32_t firstWord(std::string_view keywords) {
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    std::int32_t result = 0;
    matchkey(keywords, 1, result);
    return isTrue(Match.LERROR) || isTrue(Match.LEMPTY) ? 0 : result;
}

void skipMenu() {
    do {
        readLine();
    } while (firstWord("RETU $") != 1);
}

MenuStep skipHandBack() {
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
    matchreadfirstchar(answer, "THE SKIPPED MODULE'S ANSWER");
    if (answer != 'R' && answer != 'r') readLine();
}

}  // namespace

MenuStep moduleNotAvailable(std::string_view name, ModuleInput input) {
    if (input == ModuleInput::Silent) return MenuStep::Stay;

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
            readLine();
            break;
        case ModuleInput::LineUnlessWord2:
            if (!word2) readLine();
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
