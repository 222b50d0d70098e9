/*
 * Turns a main menu choice into a call. A ModuleId indexes a constant table whose row holds the
 * name, the kind of input and either a command's own entry or the family that owns the menu.
 * runModule follows the row to one of the two and returns the step it gives; where neither can
 * run, it answers with the not-available message. The rows are found by position alone, so a row
 * inserted, removed or moved must be matched in ModuleId.
 */
#include "engine/families/module_table.h"

#include <array>

#include "engine/check/check_menu.h"
#include "engine/commands/model_modules.h"
#include "engine/commands/output_commands.h"
#include "engine/commands/solve_commands.h"
#include "engine/families/family_table.h"
#include "engine/trace/section_command.h"

namespace zyfon {

namespace {

using F = FamilyId;

// One row per module, in the order of ModuleId. A family's row names the family: its menu is the
// family's `menu` hook. A command that is not built yet is kNoHook until its entry is written.
constexpr std::array<Module, static_cast<std::size_t>(ModuleId::Count)> kModules = {{
    {"AQUIFER", ModuleInput::Menu, kNoHook, F::kAquifer},
    {"GIVEN", ModuleInput::Menu, kNoHook, F::kGiven},
    {"WELL", ModuleInput::Menu, kNoHook, F::kWell},
    {"AREA ELEMENT", ModuleInput::Menu, kNoHook, F::kAreaSink},
    {"IO", ModuleInput::Answer, iosavecommand},
    {"IO", ModuleInput::Answer, ioreadcommand},
    {"WINDOW", ModuleInput::None, grwindowcommand},
    {"GRID", ModuleInput::MenuUnlessWord2, grgridcommand},
    {"PLOT", ModuleInput::OneLine, grplotcommand},
    {"SOLVER", ModuleInput::None, somodulesolve},
    {"SOLVER", ModuleInput::LineUnlessWord2, somoduleiterate},
    {"VIEWPORT", ModuleInput::None, grviewportcommand},
    {"LAYOUT", ModuleInput::GoAhead, grlayoutcommand},
    {"CHECK", ModuleInput::Menu, mncheckmodule},
    {"REFERENCE", ModuleInput::HandBack, kNoHook, F::kReference},
    {"TITLE", ModuleInput::None, grtitlecommand},
    {"LINE-SINK", ModuleInput::Menu, kNoHook, F::kLineSink},
    {"PAGE", ModuleInput::None, dwpagecommand},
    {"FIPLOT", ModuleInput::Menu, fiplotcommand},
    {"TRACE", ModuleInput::Menu, kNoHook, F::kTrace},
    {"MAP", ModuleInput::Menu, mapcommand},
    {"LAYER", ModuleInput::None, mnlayermodule},
    {"DOUBLE-ROOT", ModuleInput::Menu, kNoHook, F::kDoubleRoot},
    {"DOUBLET", ModuleInput::Menu, kNoHook, F::kDoublet},
    {"PLOT SETTINGS", ModuleInput::Menu, drawsetcommand},
    {"SECTION", ModuleInput::Menu, secinput},
    {"COINCIDE", ModuleInput::None, somodulecoincide},
    {"RESET", ModuleInput::None, mnresetmodule},
    {"SD/CUREL", ModuleInput::Menu, kNoHook, F::kCurvilinear},
    {"WELL-AREL", ModuleInput::Menu, kNoHook, F::kWellArea},
    {"SUPERBLOCK", ModuleInput::Menu, kNoHook, F::kSuperblock},
    {"BOXES", ModuleInput::None, sbboxesmodule},
    {"VAREL ELEMENT", ModuleInput::Menu, kNoHook, F::kVarel},
    {"POLYGON", ModuleInput::Menu, kNoHook, F::kPolygon},
    {"AQUITARD", ModuleInput::Menu, kNoHook, F::kAquitard},
    {"STRING", ModuleInput::Menu, kNoHook, F::kString},
    {"VARDENS", ModuleInput::Menu, kNoHook, F::kDensity},
    {"FIT WINDOW", ModuleInput::None, grfitcommand},
    {"GRID SET-UP", ModuleInput::Silent, grsetupcommand},
    {"MODEL SET-UP", ModuleInput::Silent, aqsetupmodule},
    {"STRING SET-UP", ModuleInput::Silent, stsetupmodule},
    {"FIPLOT STOP", ModuleInput::Silent, fiplotstopcommand},
}};

// Stops the build when a family gains a menu hook but no row leads to it. Families without a menu,
// such as the solver entry with kNoHook, need no row.
static_assert(everyFamilyHasARow(kModules,
                                 [](const FamilyEntry& entry) { return entry.menu.present(); }),
              "a family has a menu that no module row enters");

}  // namespace

const Module& moduleOf(ModuleId id) {
    // The index is not checked, so the id must lie below ModuleId::Count, which is itself no row.
    return kModules[static_cast<std::size_t>(id)];
}

MenuStep runModule(ModuleId id, MainContext& context) {
    const Module& module = moduleOf(id);
    // The family decides first: once a row names one, its own entry is not tried, even if the
    // family has no menu.
    if (module.family) {
        const FamilyEntry* entry = family(*module.family);
        // Both a family without a registry entry and an entry without a menu fall through to the
        // message below.
        if (entry != nullptr && entry->menu.present()) return entry->menu(context);
    } else if (module.entry.present()) {
        return module.entry(context);
    }
    // Reached also by a command row whose entry is kNoHook. Rows may share a name, as the two "IO"
    // rows do, so the name alone does not identify the module.
    return moduleNotAvailable(module.name, module.input);
}

}  // namespace zyfon
