/*
 * Builds the View, Utilities, Help and Testing menus from state read anew on each frame, and sends
 * clicks to the shell host, the basemap, the canvas or a dialog's open flag. The View items are
 * shared by the menu bar and the right-click popup. One test question is asked while the menus are
 * drawn and its answer polled on later frames; the other is only noted by the click, and Update
 * asks it outside the drawing.
 */
#include "gui/shell/window_menus.h"

#include <imgui.h>

#include "gui/bridge/external.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/layer_dialog.h"
#include "gui/shell/basemap.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/shell_host.h"
#include "gui/tools/menu_hooks.h"
#include "gui/tools/tool.h"
#include "gui/tools/tool_host.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/Log.h"

namespace aem {

namespace {

const char* kViewContextMenu = "View context menu";
// The two titles also tell the questions apart: the answer to the inside one is looked up by its
// title, so they must differ.
const char* kTestQuestionInside = "Test YesNo Inside";
const char* kTestQuestionOutside = "Test YesNo Outside";
const char* kTestQuestionText = "Please press a button...";

// A toggle of a dialog's open flag; disabled while the dialog has not registered its flag.
void dialogToggle(const char* label, bool* open) {
    if (open == nullptr) {
        ImGui::MenuItem(label, nullptr, false, false);
        return;
    }
    // Given a pointer, ImGui flips the flag itself on a click, so the dialog needs no further
    // call.
    ImGui::MenuItem(label, nullptr, open);
}

}  // namespace

void WindowMenus::Draw() {
    ShowUtilitiesMenu();
    ShowHelpMenu();
    if (m_host.IsTesting()) ShowTestingMenu();
}

void WindowMenus::Update() {
    if (m_testYesNoOutside) AskTestQuestionOutside();
}

void WindowMenus::ShowViewMenu() {
    if (!ImGui::BeginMenu("View")) return;
    ShowWindowItems();
    ImGui::EndMenu();
}

void WindowMenus::ShowViewContextMenu() {
    if (!m_contextMenuAllowed) return;
    // ImGui opens this popup on a right click over no ImGui window. EndPopup may follow only when
    // this returns true, hence the early return.
    if (!ImGui::BeginPopupContextVoid(kViewContextMenu)) return;
    ShowWindowItems();
    ImGui::EndPopup();
}

// Opens no menu itself: the caller must have a menu or popup begun, and must end it. The check
// marks are passed by value, so a click changes nothing until the host or basemap acts on it.
void WindowMenus::ShowWindowItems() {
    if (ImGui::MenuItem("Input Tools (F1)", nullptr, m_host.ShowsInputTools())) {
        m_host.ToInputMode();
    }
    if (ImGui::MenuItem("Results Tools (F2)", nullptr, m_host.ShowsResultsTools())) {
        m_host.ToResultsMode();
    }
    if (ImGui::MenuItem("Layer Dialog (F3)", nullptr, LayerDialogOpen())) {
        m_host.ToggleLayerDialog();
    }
    if (ImGui::MenuItem("ZYFON Console (F5)", nullptr, m_host.ShowConsole())) {
        m_host.ToggleConsole();
    }
    if (ImGui::MenuItem("Shortcuts (F6)", nullptr, m_host.ShowsShortcuts())) {
        m_host.ToggleShortcuts();
    }
    ImGui::Separator();
    // The last argument greys the item out while no basemap is loaded, so it cannot be toggled
    // then.
    if (ImGui::MenuItem("Show Basemap (F7)", nullptr, m_basemap.IsShown(), m_basemap.IsLoaded())) {
        m_basemap.ToggleBasemap();
    }
    if (ImGui::MenuItem("Clear Contour Plot")) g_graphicsWindow->ClearContours(false);
    if (ImGui::MenuItem("Clear Results Activity")) g_graphicsWindow->ClearTraceLines();
}

void WindowMenus::ShowUtilitiesMenu() {
    if (!ImGui::BeginMenu("Utilities")) return;
    const MenuHooks& hooks = GetMenuHooks();
    dialogToggle("Solve Dialog", hooks.solveDialogOpen);
    dialogToggle("Grid Dialog", hooks.gridDialogOpen);
    dialogToggle("Plot Dialog", hooks.plotDialogOpen);
    // A local copy, because the change has to go through the basemap's setter and not straight
    // into a flag.
    bool transform = TransformBasemapDialogOpen();
    if (ImGui::MenuItem("Transform Basemap", nullptr, &transform)) {
        m_basemap.SetTransformBasemapOpen(transform);
    }
    ImGui::EndMenu();
}

void WindowMenus::ShowHelpMenu() {
    if (!ImGui::BeginMenu("Help")) return;
    ImGui::MenuItem("Help menu is under construction", nullptr, false, false);
    ImGui::EndMenu();
}

void WindowMenus::ShowTestingMenu() {
    if (ImGui::BeginMenu("Testing")) {
        if (ImGui::MenuItem("Test Yes/No Question inside render loop")) {
            // The return value is not used here; the answer is fetched by title at the end of this
            // method.
            gui().viewPort->AskUserQuestion(kTestQuestionText, kTestQuestionInside);
        }
        if (ImGui::MenuItem("Test Yes/No Question outside render loop")) {
            // Only noted here, because the menu is being drawn; the next Update asks the question.
            m_testYesNoOutside = true;
        }
        if (ImGui::MenuItem("Test Edit Tool")) {
            gui().toolHost->GetToolkit()->SelectToolByLabel("E");
        }
        const MenuHooks& hooks = GetMenuHooks();
        // The item is enabled only when the hook is set, so a click cannot call an empty one.
        if (ImGui::MenuItem("Test Aquifer Settings", nullptr, false,
                            static_cast<bool>(hooks.openAquiferSettings))) {
            hooks.openAquiferSettings();
        }
        if (ImGui::MenuItem("Test ImGui Demo", nullptr, m_host.ShowsImGuiDemo())) {
            m_host.ToggleImGuiDemo();
        }
        if (ImGui::MenuItem("Test Zyfon Assert")) SRE_LOG_ASSERT(false && "Testing ZYFON_ASSERT");
        if (ImGui::MenuItem("Test Dump Model")) {
            m_testingDumpModel = true;
            eDumpModelAndStop("Testing Dump Model");
        }
        ImGui::EndMenu();
    }
    // Polled outside the menu block, since a click closes the menu and the answer may come when it
    // is no longer open. A value other than 0 (Yes) or 1 (No) shows nothing.
    const int answer = gui().viewPort->GetQuestionAnswer(kTestQuestionInside);
    if (answer == 0)
        UserMessage("The 'Yes' button was pressed (inside render loop).", "Information");
    if (answer == 1)
        UserMessage("The 'No' button was pressed (inside render loop).", "Information");
}

void WindowMenus::AskTestQuestionOutside() {
    // Cleared before asking, so that an Update running while the question is open does not ask it
    // again.
    m_testYesNoOutside = false;
    const int answer = gui().viewPort->AskUserQuestion(kTestQuestionText, kTestQuestionOutside);
    const char* text = answer == 0   ? "The 'Yes' button was pressed (outside render loop)."
                       : answer == 1 ? "The 'No' button was pressed (outside render loop)."
                                     : "Question not answered -- this should not happen!";
    gui().viewPort->ShowUserMessage(text, "Information", false, true, true, nullptr);
}

}  // namespace aem
