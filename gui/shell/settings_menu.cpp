/*
 * Draws the Settings menu while it is open and hands each choice to its owner. A control edits a
 * member, a file-level flag or a local copy read just before it; a local copy takes effect only
 * once it is written back to the canvas, layer dialog, basemap or engine. The typed layer count is
 * first corrected against the engine's limits. The three flags below are edited in place, so their
 * readers see a click without any call.
 */
#include "gui/shell/settings_menu.h"

#include <imgui.h>

#include <array>
#include <string>
#include <utility>

#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/layer_dialog.h"
#include "gui/families/container_families.h"
#include "gui/model/family_id.h"
#include "gui/shell/basemap.h"
#include "gui/shell/graphics_window.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/menu_hooks.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/hover_tooltip.h"
#include "gui/widgets/misc.h"
#include "sre/ImGuiAddOn.h"
#include "sre/Log.h"

namespace aem {

bool s_autoGridAfterSolve = true;
bool s_autoPlotAfterGrid = true;
bool s_autoToggleResultsMode = true;

namespace {

// Field widths in character widths.
constexpr float kLineWidthComboChars = 10.4f;
constexpr float kLayersFieldChars = 8.8f;
constexpr float kBrightnessFieldChars = 11.1f;
constexpr int kSettingsFieldStep = 1;
constexpr int kSettingsFieldFastStep = 100;
// The canvas's pen width modifier of each "Line Width" choice.
constexpr std::array<int, 3> kPenWidthModifiers = {2, 3, 4};

}  // namespace

// The starting index 1, "Medium", gives modifier 3. An index outside 0 to 2 returns before the
// array is read, so the canvas keeps the modifier it had.
void SettingsMenu::SetPenWidthIndex(int index) {
    m_penWidthIndex = index;
    if (index < 0 || index >= static_cast<int>(kPenWidthModifiers.size())) {
        SRE_LOG_ASSERT(false && "Invalid value of penWidthModifier");
        return;
    }
    g_graphicsWindow->SetWidthModifier(kPenWidthModifiers[static_cast<std::size_t>(index)]);
}

void SettingsMenu::Draw() {
    if (!ImGui::BeginMenu("Settings")) return;
    const char* widths[] = {"Thin", "Medium", "Thick"};
    int index = m_penWidthIndex;
    ImGui::SetNextItemWidth(CharsToPixelsX(kLineWidthComboChars));
    ImGui::Combo("Line Width", &index, widths, IM_ARRAYSIZE(widths));
    // Runs on every frame the menu is open, changed or not, so the canvas is given the same
    // modifier repeatedly.
    SetPenWidthIndex(index);
    StayOpenToggle("Auto-Toggle Results Mode", &s_autoToggleResultsMode);
    StayOpenToggle("Auto-Toggle Results Activity", &m_autoToggleResultsActivity);
    if (StayOpenToggle("Show Tool Tips", &m_showToolTips)) {
        SetTooltipDelay(m_showToolTips ? kTooltipDelayOn : kTooltipDelayOff);
    }
    ImGui::Separator();
    // The tools add their own items, in the order of this list. A family listed there must have
    // its tools set, since the pointer is followed directly.
    for (FamilyId id : orders::kSettings) familyOf(id).tools->settings();
    if (ImGui::BeginMenu("Layers")) {
        ShowLayerSettings();
        ImGui::EndMenu();
    }
    ImGui::Separator();
    if (ImGui::BeginMenu("Advanced")) {
        ShowBasemapSettings();
        ImGui::EndMenu();
    }
    ImGui::EndMenu();
}

// With a maximum of 10 and 4 layers in use, 25 becomes 10 and 0 becomes first 1, then 4, each with
// one message; 7 passes unchanged. Raising to 1 shows no message of its own. The layers in use are
// compared last, so that bound decides the result.
int SettingsMenu::TakeLayersToShow(int typed) {
    int count = typed < 1 ? 1 : typed;
    const int maximum = ENGNaqmaxlayers();
    if (count > maximum) {
        count = maximum;
        UserMessage("The maximum number of layers in this version of ZYFON is " +
                        std::to_string(maximum) + ".\n\nThe layer tool has been set to show " +
                        std::to_string(maximum) + " layers.",
                    "Error");
    }
    const int inUse = ENGNaqnlayers();
    if (count < inUse) {
        count = inUse;
        UserMessage(
            "The Layer tool cannot be set to display fewer layers than contained in the "
            "model, which is " +
                std::to_string(inUse) + ".\n\nThe layer tool has been set to show " +
                std::to_string(inUse) + " layers.",
            "Error");
    }
    return count;
}

void SettingsMenu::ShowLayerSettings() {
    int count = LayersShown();
    ImGui::SetNextItemWidth(CharsToPixelsX(kLayersFieldChars));
    if (InputIntField("Number of Layers to Show", &count, kSettingsFieldStep,
                      kSettingsFieldFastStep)) {
        // Only a count the field reports as entered is corrected, which keeps the messages from
        // appearing on every frame.
        count = TakeLayersToShow(count);
    }
    SetLayersShown(count);
    bool bottom = ShowBottomBoundary();
    StayOpenToggle("Show Bottom Boundary", &bottom);
    SetShowBottomBoundary(bottom);
}

void SettingsMenu::ShowBasemapSettings() {
    const std::array<std::pair<const char*, bool>, 2> fields = {
        std::pair{"Input Mode Basemap Brigthness", false},
        std::pair{"Results Mode Basemap Brigthness", true}};
    for (const auto& [label, resultsMode] : fields) {
        int percent = BasemapBrightness(resultsMode);
        ImGui::SetNextItemWidth(CharsToPixelsX(kBrightnessFieldChars));
        if (InputIntField(label, &percent, kSettingsFieldStep, kSettingsFieldFastStep)) {
            m_basemap.SetBasemapBrightness(resultsMode, percent);
        }
    }
    StayOpenToggle("Auto-Hide Basemap for Results Mode", &m_basemap.AutoHide());
    ImGui::Separator();
    // Set only on switching on; the flag then stays until ClearSkipBlitOnce is called.
    if (StayOpenToggle("Smooth Lines", &m_smoothLines) && m_smoothLines) m_skipBlitOnce = true;
    // The engine holds this setting, so it is read afresh for each frame and written only after a
    // click.
    bool overwrite = ENGNlfluoverwrite();
    if (StayOpenToggle("Overwrite Files without Asking", &overwrite)) {
        ENGNlusetoverwrite(overwrite);
    }
    ImGui::Separator();
    StayOpenToggle("Automatically Grid After Solve", &s_autoGridAfterSolve);
    if (StayOpenToggle("Automatically Plot After Grid", &s_autoPlotAfterGrid)) {
        const MenuHooks& hooks = GetMenuHooks();
        // Runs when the toggle goes either way; the hook may be empty, hence the test.
        if (hooks.recentreShortcuts) hooks.recentreShortcuts();
    }
}

}  // namespace aem
