// The view's side of the solve, grid and plot dialogs: the engine's notices passed on to them and
// the "Shortcuts" window, whose buttons run the dialogs' Apply.
#include <imgui.h>

#include "gui/app/zyfon_view.h"
#include "gui/dialogs/grid_dialog.h"
#include "gui/dialogs/plot_dialog.h"
#include "gui/dialogs/solve_dialog.h"
#include "gui/shell/zyfon_console.h"
#include "gui/widgets/hover_tooltip.h"
#include "gui/widgets/misc.h"

namespace aem {

// The dialog exists from Init until the destructor resets it; a notice that comes outside that
// time is dropped.
void ZyfonView::StoreGrid(int intervals) {
    if (m_dialogs.m_gridDialog) m_dialogs.m_gridDialog->StoreGrid(intervals);
}

void ZyfonView::SetGridType(int code) {
    if (m_dialogs.m_gridDialog) m_dialogs.m_gridDialog->SetGridType(code);
}

void ZyfonView::SetContours(int useDefaults, int count, float minimum, float increment,
                            float maximum) {
    if (m_dialogs.m_plotDialog)
        m_dialogs.m_plotDialog->SetContours(useDefaults, count, minimum, increment, maximum);
}

void ZyfonView::ShowShortcutsWindow(bool* open) {
    const ImVec2 corner(static_cast<float>(m_map.m_windowSize.x), MenuBarHeight());
    // After the "Plot" button comes or goes, the auto-sized window needs a frame at its new size
    // before its right edge can be aligned. Step 2 lets that frame pass, step 1 pins the top right
    // corner under the menu bar and step 0 goes back to normal placement.
    if (m_shortcuts.m_shortcutsPlacementStep == 2) {
        m_shortcuts.m_shortcutsPlacementStep = 1;
    } else if (m_shortcuts.m_shortcutsPlacementStep == 1) {
        ImGui::SetNextWindowPos(corner, ImGuiCond_Always, ImVec2(1.0f, 0.0f));
        m_shortcuts.m_shortcutsPlacementStep = 0;
    } else {
        PlaceNextWindowOnce(corner, &m_shortcuts.m_placeShortcuts, ImVec2(1.0f, 0.0f));
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
    // Keeps the keyboard focus in the console, so that typing there is not interrupted when this
    // window appears.
    if (zyfon->HasFocus()) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("Shortcuts", open, flags)) {
        if (ImGui::Button("Solve")) m_dialogs.m_solveDialog->StartSolve();
        TooltipAfterDelay("Solve",
                          "Solve the system of equations\n(equivalent to Solve Dialog Apply)");
        ImGui::SameLine();
        if (ImGui::Button("Grid")) m_dialogs.m_gridDialog->Apply();
        TooltipAfterDelay("Grid", "Create a grid (equivalent\nto Grid Dialog Apply)");
        // With automatic plotting on, FrameRender plots once new contours are due, so the button
        // is left out.
        if (!s_autoPlotAfterGrid) {
            ImGui::SameLine();
            if (ImGui::Button("Plot")) m_dialogs.m_plotDialog->Apply();
            TooltipAfterDelay("Plot", "Plot contours (equivalent\nto Plot Dialog Apply)");
        }
        CloseOnEscape(open);
    }
    // ImGui wants End for every Begin, even one that returned false.
    ImGui::End();
}

}  // namespace aem
