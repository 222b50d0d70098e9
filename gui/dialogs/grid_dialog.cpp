/*
 * Keeps the current grid record, m_current, in step with the engine and with a store of grids
 * already computed. When the quantity or place changes to that of another grid, by an engine
 * notice or a radio button, LoadDataFromStore reads the stored grid's file back or starts a new
 * record. A computed grid arrives through StoreGrid, which writes its file and records it for
 * later lookups. The plot dialog is handed the record after these steps, so it must exist before
 * this dialog does.
 */
#include "gui/dialogs/grid_dialog.h"

#include <imgui.h>

#include <array>
#include <cfloat>

#include "gui/bridge/draw_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/dialog_host.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/plot_dialog.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace {

constexpr float kGridDialogWidth = 60.0f;
constexpr float kGridDialogLeft = 53.5f;
constexpr float kGridSizeFieldWidth = 11.1f;
// The engine's name of a grid while it holds none.
constexpr const char* kNoGridName = "No Grid";

// The tabs with their types in the order listed.
struct GridTab {
    const char* name;
    // GridType values, not engine codes: 12 in the VD tab is Qx, whose engine code is 15.
    std::vector<int> types;
};

const std::array<GridTab, 5>& gridTabs() {
    static const std::array<GridTab, 5> tabs{{
        {"General", {0, 1, 2, 3, 4}},
        {"Leakage", {5, 9, 7, 8, 6}},
        {"Meas. Head", {10, 11}},
        {"M-Res", {17, 18}},
        {"VD", {15, 16, 12, 13, 14}},
    }};
    return tabs;
}

}  // namespace

GridDialog::GridDialog(std::shared_ptr<PlotDialog> plotDialog, const int& layer,
                       const int& boundary) {
    Check(plotDialog != nullptr, "plotDialog != nullptr", "GridDialog::GridDialog", kGridSource,
          95);
    m_plotDialog = std::move(plotDialog);
    // The two values are copied here; later moves arrive through SetLayerAndBoundary.
    m_current.m_layer = layer;
    m_current.m_boundary = boundary;
    m_plotDialog->LoadData(m_current);
}

bool GridDialog::Apply() {
    ConsolePort* console = gui().console;
    if (console != nullptr && console->InSectionMode()) {
        UserMessage("Cannot create a grid while in section mode.", "Error");
        return false;
    }
    // Tracing is entered again below only when ExitTrace returned true here. That needs a console,
    // so the later call does without a null test.
    const bool leftTrace = console != nullptr && console->ExitTrace();
    int code = GetICode(m_current.m_type);
    ENGNgrsetkind(&code);
    if (gui().dialogHost != nullptr) {
        gui().dialogHost->StoreZYFONCommand("grid " + std::to_string(m_current.m_gridSize));
    }
    if (leftTrace) console->EnterTrace();
    return true;
}

void GridDialog::SetGridType(int code) {
    const GridType type = GridTypeOfCode(code);
    if (type == GridType::None) return;
    const GridType before = m_current.m_type;
    m_current.m_type = type;
    // Set even when the quantity is unchanged, so that the next Draw brings its tab to the front.
    m_requestedType = type;
    if (type != before) LoadDataFromStore("");
}

void GridDialog::StoreGrid(int size) {
    m_current.m_gridSize = size;
    SaveAndRecord();
    m_plotDialog->LoadData(m_current);
}

// A grid is stored only while the engine holds one: a notice without a grid has nothing to save.
void GridDialog::SaveAndRecord() {
    if (ENGNgetgridstring() == kNoGridName) return;
    for (GridData& stored : m_store) {
        if (IsSameGrid(stored, m_current)) {
            // The file is written before the record is copied because SaveGridFile sets the file
            // name in m_current, and the stored copy must carry it.
            SaveGridFile("");
            stored = m_current;
            return;
        }
    }
    SaveGridFile("");
    m_store.push_back(m_current);
}

// Hydraulic Head on layer 2 with boundary 3 is named "C1L2B3.grd". A prefix goes into the name of
// the written file but not into m_fileIdentifier, so loading that file needs the same prefix
// again.
void GridDialog::SaveGridFile(const std::string& prefix) {
    m_current.m_fileIdentifier = "C" + std::to_string(GetICode(m_current.m_type)) + "L" +
                                 std::to_string(m_current.m_layer) + "B" +
                                 std::to_string(m_current.m_boundary) + ".grd";
    ENGNmngridwritefile(m_current.GetFileName(prefix));
}

void GridDialog::SetLayerAndBoundary(int layer, int boundary) {
    const GridData before = m_current;
    m_current.m_layer = layer;
    m_current.m_boundary = boundary;
    // Loads only when the place the quantity refers to has changed. Going from boundary 2 to 3 on
    // one layer keeps a Hydraulic Head grid, but means another grid for Leakage.
    if (!IsSameGrid(before, m_current)) LoadDataFromStore("");
}

// The quantity, layer and boundary in m_current are the search key and must be set before the
// call. A match brings back the stored size and file name; without one the record starts again at
// size 100 with no file name.
void GridDialog::LoadDataFromStore(const std::string& prefix) {
    bool found = false;
    for (const GridData& stored : m_store) {
        if (IsSameGrid(stored, m_current)) {
            m_current = stored;
            found = true;
            break;
        }
    }
    if (found) {
        ENGNmngridreadfile(m_current.GetFileName(prefix));
    } else {
        GridData fresh;
        fresh.m_type = m_current.m_type;
        fresh.m_layer = m_current.m_layer;
        fresh.m_boundary = m_current.m_boundary;
        m_current = fresh;
        if (gui().viewPort != nullptr && gui().viewPort->IsInitialized()) ENGNgrcleargrid();
    }
    Check(m_plotDialog != nullptr, "s_plotDialog != nullptr", "GridDialog::LoadDataFromStore",
          kGridSource, 502);
    m_plotDialog->LoadData(m_current);
    m_plotDialog->LoadPlotFromStore();
}

// The quantity stays: it is the engine's grid quantity, which a model change leaves as it is, so
// that the next grid the engine computes is recorded under the quantity it holds.
void GridDialog::Reset() {
    m_current.m_gridSize = 100;
    m_current.m_fileIdentifier.clear();
    m_requestedType = m_current.m_type;
    Check(m_plotDialog != nullptr, "s_plotDialog != nullptr", "GridDialog::Reset", kGridSource,
          514);
    m_plotDialog->LoadData(m_current);
    // With the list empty, lookups miss until new grids are stored. The grid files already written
    // are not deleted here.
    m_store.clear();
}

void GridDialog::Draw(bool* open) {
    if (!BeginDialogBelowMenu("Grid Size and Type", open, kGridDialogWidth, kGridDialogLeft,
                              &m_placeAgain))
        return;
    ImGui::SetNextItemWidth(CharsToPixelsX(kGridSizeFieldWidth));
    FocusFirstFieldOnAppear();
    InputIntField("Grid Size", &m_current.m_gridSize, 1, 100);
    // A size of 0 or below becomes 1 in the same frame, before Apply can send it.
    if (m_current.m_gridSize <= 0) m_current.m_gridSize = 1;
    ImGui::SameLine();
    ImGuiShowTypeInformation(m_current);
    ImGui::Separator();

    const GridType before = m_current.m_type;
    if (ImGui::BeginTabBar("Grid Types")) {
        for (std::size_t t = 0; t < gridTabs().size(); ++t) {
            const GridTab& tab = gridTabs()[t];
            ImGuiTabItemFlags flags = ImGuiTabItemFlags_None;
            if (m_requestedType != GridType::None) {
                for (int type : tab.types) {
                    if (static_cast<GridType>(type) == m_requestedType) {
                        flags = ImGuiTabItemFlags_SetSelected;
                    }
                }
            }
            // The request lasts one frame; if it were kept, its tab would be selected again on
            // each frame and the user could not switch to another.
            if (flags == ImGuiTabItemFlags_SetSelected) m_requestedType = GridType::None;
            if (!ImGui::BeginTabItem(tab.name, nullptr, flags)) continue;
            int chosen = static_cast<int>(m_current.m_type);
            for (int type : tab.types) {
                ImGui::RadioButton(GridTypeLabel(static_cast<GridType>(type)), &chosen, type);
            }
            m_current.m_type = static_cast<GridType>(chosen);
            // The Leakage, Meas. Head and M-Res lists end where the General list ends, so that
            // the rows below stay in place.
            if (t == 0) {
                m_belowGeneralTab = ImGui::GetCursorPos();
            } else if (t < 4) {
                ImGui::SetCursorPos(m_belowGeneralTab);
            }
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    // One load after the tab bar serves a click in whichever tab is shown, and it precedes the
    // buttons so that Apply works on the loaded record.
    if (m_current.m_type != before) LoadDataFromStore("");

    ImGui::Separator();
    ShowApplyOkClose(open, [this] { return Apply(); });
    ImGui::End();
}

}  // namespace aem
