// The view's two modes and their tool palettes: Input mode edits the model with the "Input"
// palette, Results mode queries the solved model with the "Result" palette. The window title
// names the mode and the model file.
#include <filesystem>

#include "gui/app/zyfon_view.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/families/container_families.h"
#include "gui/families/edit_tool.h"
#include "gui/model/family_id.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/zyfon_console.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/general_tools.h"
#include "gui/tools/tool.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

constexpr int kInputModeBackground = 3;
constexpr int kResultsModeBackground = 0;
const char* kInputModeTitle = "ZYFON (Input Mode)";
const char* kResultsModeTitle = "ZYFON (Results Mode)";

}  // namespace

// Needs the model container and the canvas, so Init calls it after both exist. m_tools keeps the
// tools of both palettes, while each tool is told at its making which palette it belongs to; the
// family tools are also given their family's part of the container.
void ZyfonView::CreateToolPalettes() {
    // The families' tools in their button order, then the zoom and edit tools.
    m_modes.m_inputToolkit = std::make_unique<Toolkit_c>("Input", gui());
    Toolkit_c* input = m_modes.m_inputToolkit.get();
    ArrayContainer_c& container = *gui().arrays;
    for (FamilyId id : orders::kPalette) {
        for (MakeTool make : familyOf(id).tools->tools) {
            m_modes.m_tools.push_back(make(input, container.PartOf(id)));
        }
    }
    m_modes.m_tools.push_back(std::make_unique<ZoomTool>(input));
    m_modes.m_tools.push_back(std::make_unique<EditTool_c>(input, container));

    m_modes.m_resultsToolkit = std::make_unique<Toolkit_c>("Result", gui());
    Toolkit_c* results = m_modes.m_resultsToolkit.get();
    m_modes.m_tools.push_back(std::make_unique<CrossTool_c>(results));
    // In an ImGui label the text after "##" is not shown but still counts for the ID, so the
    // different numbers keep the blank places apart.
    m_modes.m_tools.push_back(std::make_unique<BlankTool_c>("##8", results));
    m_modes.m_tools.push_back(std::make_unique<TraceTool_c>(results));
    m_modes.m_tools.push_back(std::make_unique<BlankTool_c>("##9", results));
    m_modes.m_tools.push_back(std::make_unique<ZoomTool>(results));
    m_modes.m_tools.push_back(std::make_unique<BlankTool_c>("##10", results));

    // Set before the title is made, because SetModeTitle picks its text by the current palette.
    m_modes.m_currentToolkit = input;
    SetModeTitle();
    g_graphicsWindow->SetBackgroundColor(kInputModeBackground);
}

// The mode is not stored: it follows from the current palette's name. Before CreateToolPalettes
// has run there is no palette, and neither this nor IsResultsMode is true.
bool ZyfonView::IsInputMode() const {
    return m_modes.m_currentToolkit != nullptr && m_modes.m_currentToolkit->Name() == "Input";
}

bool ZyfonView::IsResultsMode() const {
    return m_modes.m_currentToolkit != nullptr && m_modes.m_currentToolkit->Name() == "Result";
}

void ZyfonView::SetWindowTitle(std::string title) {
    m_modes.m_windowTitle = std::move(title);
    m_renderer.setWindowTitle(m_modes.m_windowTitle);
}

void ZyfonView::SetModeTitle() {
    // Only the last part of the path is shown: "models/a.dat" in Input mode gives "ZYFON (Input
    // Mode) -- a.dat".
    const std::string file =
        m_modes.m_modelFileName.empty()
            ? std::string("New File")
            : std::filesystem::path(m_modes.m_modelFileName).filename().string();
    SetWindowTitle(std::string(IsResultsMode() ? kResultsModeTitle : kInputModeTitle) + " -- " +
                   file);
}

// Does nothing when Input mode is already on. The tool of the palette being left is cleared first,
// so that it is not still current when the user comes back to that palette.
void ZyfonView::SwitchToInputMode() {
    if (m_modes.m_currentToolkit == m_modes.m_inputToolkit.get()) return;
    BeginUpdate();
    m_modes.m_resultsToolkit->ClearCurrentTool();
    m_modes.m_currentToolkit = m_modes.m_inputToolkit.get();
    g_graphicsWindow->SetBackgroundColor(kInputModeBackground);
    SetModeTitle();
    // Contours and traces are hidden here only if the setting asks for it, while
    // SwitchToResultsMode shows both in any case.
    if (m_settingsMenu.AutoToggleResultsActivity()) {
        g_graphicsWindow->SetShowContours(false);
        g_graphicsWindow->SetShowTraces(false);
    }
    m_basemap.FollowMode();
    EndUpdate();
}

void ZyfonView::SwitchToResultsMode() {
    if (m_modes.m_currentToolkit == m_modes.m_resultsToolkit.get()) return;
    BeginUpdate();
    m_modes.m_inputToolkit->ClearCurrentTool();
    m_modes.m_currentToolkit = m_modes.m_resultsToolkit.get();
    g_graphicsWindow->SetBackgroundColor(kResultsModeBackground);
    SetModeTitle();
    g_graphicsWindow->SetShowContours(true);
    g_graphicsWindow->SetShowTraces(true);
    m_basemap.FollowMode();
    EndUpdate();
}

// F1 has two effects. In Input mode it shows or hides the palette. From Results mode it switches
// first, and as ToResultsMode and ShowResultsTools both leave m_showInputTools false, the toggle
// at the end then opens the Input palette.
void ZyfonView::ToInputMode() {
    if (zyfon->InSectionMode() || zyfon->InSectionInput()) {
        UserMessage("Cannot toggle to Input Mode while in Section Mode.", "Error");
        return;
    }
    if (IsResultsMode()) SwitchToInputMode();
    m_modes.m_showResultsTools = false;
    m_modes.m_showInputTools = !m_modes.m_showInputTools;
}

// The mirror of ToInputMode, without its section test: the first call from Input mode switches and
// opens the palette, a second one hides it while the mode stays.
void ZyfonView::ToResultsMode() {
    if (IsInputMode()) SwitchToResultsMode();
    m_modes.m_showInputTools = false;
    m_modes.m_showResultsTools = !m_modes.m_showResultsTools;
}

void ZyfonView::AutoToggleResultsMode() {
    if (s_autoToggleResultsMode) ShowResultsTools();
}

// Sets the palette's flag to true instead of toggling it and returns outside Input mode, so
// repeated calls do not close a palette the user has open, nor reopen one the user closed.
void ZyfonView::ShowResultsTools() {
    if (!IsInputMode()) return;
    SwitchToResultsMode();
    m_modes.m_showInputTools = false;
    m_modes.m_showResultsTools = true;
}

void ZyfonView::DeactivateCurrentTool() {
    if (zyfon->InSectionMode()) {
        UserMessage("The current tool cannot be deactivated while in section mode.", "Error");
        return;
    }
    m_modes.m_currentToolkit->ClearCurrentTool();
}

// The two null tests allow the question before the palettes are made and while no tool is chosen;
// the answer is then false.
bool ZyfonView::IsInputToolCurrent(std::string_view label) const {
    return m_modes.m_inputToolkit != nullptr &&
           m_modes.m_inputToolkit->GetCurrentTool() != nullptr &&
           m_modes.m_inputToolkit->GetCurrentTool()->Label() == label;
}

void ZyfonView::DrawToolOverlay() {
    if (m_modes.m_currentToolkit != nullptr) m_modes.m_currentToolkit->DrawCurrentTool();
}

// Needs a current palette. ToolHasCoordinate can be asked first, as it answers false when there is
// none.
std::complex<double> ZyfonView::ToolCoordinate() {
    return m_modes.m_currentToolkit->GetCoordinate();
}

bool ZyfonView::ToolHasCoordinate() {
    return m_modes.m_currentToolkit != nullptr && m_modes.m_currentToolkit->HasCoordinate();
}

void ZyfonView::ResetToolCoordinate() {
    if (m_modes.m_currentToolkit != nullptr) m_modes.m_currentToolkit->SetHasCoordinate(false);
}

// The palette is handed the address of its own show flag, so closing it from within takes effect
// on the next frame.
void ZyfonView::ShowInputPalette() {
    if (m_modes.m_inputToolkit && m_modes.m_showInputTools)
        m_modes.m_inputToolkit->ShowPalette(&m_modes.m_showInputTools);
}

void ZyfonView::ShowResultsPalette() {
    if (m_modes.m_resultsToolkit && m_modes.m_showResultsTools) {
        m_modes.m_resultsToolkit->ShowPalette(&m_modes.m_showResultsTools);
    }
}

void ZyfonView::SetModelFileName(const std::string& name) {
    m_modes.m_modelFileName = name;
    SetModeTitle();
}

}  // namespace aem
