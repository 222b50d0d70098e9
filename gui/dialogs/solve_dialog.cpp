/*
 * Draws the solve dialog and turns its fields into a command text for the engine. The Apply and OK
 * buttons both call StartSolve, which refuses while a layer is not ready and otherwise stores the
 * command, then lets the grid dialog and the results tools follow as the host's settings ask.
 */
#include "gui/dialogs/solve_dialog.h"

#include <imgui.h>

#include <cfloat>
#include <sstream>

#include "gui/bridge/model_routines.h"
#include "gui/dialogs/dialog_host.h"
#include "gui/dialogs/grid_dialog.h"
#include "gui/dialogs/gui.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace {

constexpr float kSolveDialogWidth = 42.4f;
constexpr float kSolveDialogLeft = 12.0f;
constexpr float kSolveFieldShare = 0.27f;

}  // namespace

// The check comes before the move, which leaves the parameter empty.
SolveDialog::SolveDialog(std::shared_ptr<GridDialog> gridDialog) {
    // Source and line as this check's reports have always named them, wherever it sits now.
    Check(gridDialog != nullptr, "gridDialog != nullptr", "SolveDialog::SolveDialog",
          "gui/SolveDialog", 13);
    m_gridDialog = std::move(gridDialog);
}

bool SolveDialog::StartSolve() {
    if (!ENGNlfmnlayersready(false)) {
        UserMessage("Global Aquifer properties and/or reference point for layer " +
                        std::to_string(ENGNmnfirstunreadylayer()) +
                        " are not set.\n\nUse the +AQ and/or +RP and/or Layer tools to set "
                        "before solving.",
                    "Error");
        return false;
    }
    std::ostringstream command;
    // The defaults give "iterate 0.05 3"; with the matrix reset ticked it is "zsolve 0.05 3".
    command << (m_resetMatrix ? "zsolve " : "iterate ") << m_accuracy << " " << m_maxIterations;
    gui().dialogHost->StoreZYFONCommand(command.str());
    DialogHost& host = *gui().dialogHost;
    // The grid dialog applies only after the solve command is stored, so that its command stands
    // behind the solve.
    if (host.GridsAfterSolve()) m_gridDialog->Apply();
    if (host.TogglesResultsModeAfterSolve() && gui().viewPort->IsInputMode()) {
        host.ShowResultsTools();
    }
    return true;
}

void SolveDialog::Draw(bool* open) {
    if (!BeginDialogBelowMenu("Solve Equations", open, kSolveDialogWidth, kSolveDialogLeft,
                              &m_placeAgain))
        return;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The width holds for both fields until the pop: a window 420 pixels wide with padding of 10
    // gives 108.
    ImGui::PushItemWidth(kSolveFieldShare *
                         (ImGui::GetWindowWidth() - 2.0f * style.WindowPadding.x));
    InputFloatField("Solution Accuracy", &m_accuracy, "%9.3le");
    InputIntField("Maximum Number of Iterations", &m_maxIterations, 1, 100);
    // Corrected ahead of the buttons, so a click in this frame already sends at least 1.
    if (m_maxIterations <= 0) m_maxIterations = 1;
    ImGui::PopItemWidth();
    ImGui::Separator();
    ImGui::Checkbox("Reset Matrix Before Solving", &m_resetMatrix);
    ImGui::Separator();
    const ImVec2 button = ImGuiButtonSize(3);
    if (ImGui::Button("Apply", button)) StartSolve();
    ImGui::SameLine();
    // The button must be tested first, or StartSolve would run every frame. The dialog stays open
    // when the solve is refused.
    if (ImGui::Button("OK", button) && StartSolve()) *open = false;
    ImGui::SameLine();
    if (ImGui::Button("Close", button)) *open = false;
    CloseOnEscape(open);
    ImGui::End();
}

}  // namespace aem
