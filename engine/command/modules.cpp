#include "engine/command/modules.h"

#include <array>
#include <string>

#include "engine/check/check_menu.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/elements/given/given_menu.h"
#include "engine/elements/linesink/linesink_menu.h"
#include "engine/elements/well/well_menu.h"
#include "engine/model/model_modules.h"
#include "engine/model/polygon_menu.h"
#include "engine/output/output_commands.h"
#include "engine/solver/solve_commands.h"

namespace zyfon {

namespace {

// One row per module, in the order of ModuleId. A module that is built puts its entry in place
// of nullptr (and includes its header above).
constexpr std::array<Module, static_cast<std::size_t>(ModuleId::Count)> kModules = {{
    {"AQUIFER", ModuleInput::Menu, aqmodule},
    {"GIVEN", ModuleInput::Menu, gvinput},
    {"WELL", ModuleInput::Menu, wlinput},
    {"AREA ELEMENT", ModuleInput::Menu, nullptr},
    {"IO", ModuleInput::Answer, iosavecommand},
    {"IO", ModuleInput::Answer, ioreadcommand},
    {"WINDOW", ModuleInput::None, grwindowcommand},
    {"GRID", ModuleInput::MenuUnlessWord2, grgridcommand},
    {"PLOT", ModuleInput::OneLine, grplotcommand},
    {"SOLVER", ModuleInput::None, somodulesolve},
    {"SOLVER", ModuleInput::LineUnlessWord2, somoduleiterate},
    {"VIEWPORT", ModuleInput::None, grviewportcommand},
    {"LAYOUT", ModuleInput::OneLine, grlayoutcommand},
    {"CHECK", ModuleInput::Menu, mncheckmodule},
    {"REFERENCE", ModuleInput::HandBack, rfmodule},
    {"TITLE", ModuleInput::None, grtitlecommand},
    {"LINE-SINK", ModuleInput::Menu, lsinput},
    {"PAGE", ModuleInput::None, dwpagecommand},
    {"FIPLOT", ModuleInput::Menu, fiplotcommand},
    {"TRACE", ModuleInput::Menu, nullptr},
    {"MAP", ModuleInput::Menu, mapcommand},
    {"LAYER", ModuleInput::None, mnlayermodule},
    {"DOUBLE-ROOT", ModuleInput::Menu, nullptr},
    {"DOUBLET", ModuleInput::Menu, nullptr},
    {"PLOT SETTINGS", ModuleInput::Menu, drawsetcommand},
    {"SECTION", ModuleInput::Menu, nullptr},
    {"COINCIDE", ModuleInput::None, somodulecoincide},
    {"RESET", ModuleInput::None, mnresetmodule},
    {"SD/CUREL", ModuleInput::Menu, nullptr},
    {"WELL-AREL", ModuleInput::Menu, nullptr},
    {"SUPERBLOCK", ModuleInput::Menu, sbmodule},
    {"BOXES", ModuleInput::None, sbboxesmodule},
    {"VAREL ELEMENT", ModuleInput::Menu, nullptr},
    {"POLYGON", ModuleInput::Menu, bnmainmenu},
    {"AQUITARD", ModuleInput::Menu, nullptr},
    {"STRING", ModuleInput::Menu, nullptr},
    {"VARDENS", ModuleInput::Menu, nullptr},
    {"FIT WINDOW", ModuleInput::None, grfitcommand},
    {"GRID SET-UP", ModuleInput::Silent, grsetupcommand},
    {"MODEL SET-UP", ModuleInput::Silent, aqsetupmodule},
    {"STRING SET-UP", ModuleInput::Silent, nullptr},
    {"FIPLOT STOP", ModuleInput::Silent, fiplotstopcommand},
}};

void readLine() {
    lulineio(kReadLine, 1);
    matchsplit();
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
    matchreadfirstchar(answer);
    if (answer != 'R' && answer != 'r') readLine();
}

}  // namespace

const Module& moduleOf(ModuleId id) {
    return kModules[static_cast<std::size_t>(id)];
}

MenuStep runModule(ModuleId id, MainContext& context) {
    const Module& module = moduleOf(id);
    if (module.entry != nullptr) return module.entry(context);
    return moduleNotAvailable(module.name, module.input);
}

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
