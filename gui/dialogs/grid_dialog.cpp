#include "gui/dialogs/grid_dialog.h"

#include <imgui.h>

#include <array>
#include <cfloat>

#include "gui/bridge/draw_routines.h"
#include "gui/bridge/gui.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/dialog_host.h"
#include "gui/dialogs/plot_dialog.h"
#include "gui/model/model_values.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace {

// The source a failed check's report names, with the line given at each check: what its reports
// have always said, so a report matches earlier ones of the same check wherever it sits now.
constexpr const char* kGridSource = "gui/GridDialog";
constexpr float kGridDialogWidth = 60.0f;
constexpr float kGridDialogLeft = 53.5f;
constexpr float kGridSizeFieldWidth = 11.1f;
// The engine's name of a grid while it holds none.
constexpr const char* kNoGridName = "No Grid";

struct GridTypeInfo {
    const char* label;
    int code;
    GridPlace place;
};

constexpr std::array<GridTypeInfo, 19> kGridTypes{{
    {"Hydraulic Head (fi)", 1, GridPlace::Layer},
    {"Potential (Phi)", 2, GridPlace::Layer},
    {"Stream Function (Psi)", 3, GridPlace::Layer},
    {"Phreatic Surface", 4, GridPlace::Layer},
    {"Base Elevation", 5, GridPlace::Layer},
    {"Leakage", 6, GridPlace::SeparatingBed},
    {"Resistance for Surface Leakage (R-Resistance)", 7, GridPlace::LayerAndBoundary},
    {"Resistance between Layers (L-Resistance)", 8, GridPlace::SeparatingBed},
    {"Specified Head for Surface Leakage (fistar)", 9, GridPlace::LayerAndBoundary},
    {"Error in Leakage", 10, GridPlace::SeparatingBed},
    {"Measured Hydraulic Head", 11, GridPlace::Layer},
    {"Error In Hydraulic Head", 12, GridPlace::Layer},
    {"Specific discharge in x-direction (qx)", 15, GridPlace::Layer},
    {"Specific discharge in y-direction (qy)", 16, GridPlace::Layer},
    {"Specific discharge in z-direction (qz)", 17, GridPlace::Layer},
    {"Water Density", 13, GridPlace::Layer},
    {"Freshwater Head", 14, GridPlace::Layer},
    {"Multi-Resistance", 18, GridPlace::LayerAndBoundary},
    {"Multi-Head", 19, GridPlace::LayerAndBoundary},
}};

// The tabs with their types in the order listed.
struct GridTab {
    const char* name;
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

const GridTypeInfo& gridInfo(GridType type) {
    return kGridTypes.at(static_cast<std::size_t>(type));
}

}  // namespace

std::string GridData::GetFileName(const std::string& prefix) const {
    Check(m_fileIdentifier.size() > 0, "m_fileIdentifier.size() > 0", "GridData::GetFileName",
          kGridSource, 83);
    return prefix.empty() ? m_fileIdentifier : prefix + "_" + m_fileIdentifier;
}

int GetICode(GridType type) {
    Check(type != GridType::None, "gridType != GridType::None", "GetICode", kGridSource, 368);
    return gridInfo(type).code;
}

GridType GridTypeOfCode(int code) {
    for (std::size_t i = 0; i < kGridTypes.size(); ++i) {
        if (kGridTypes[i].code == code) return static_cast<GridType>(i);
    }
    return GridType::None;
}

const char* GridTypeLabel(GridType type) {
    return gridInfo(type).label;
}

GridPlace PlaceOfGridType(GridType type) {
    return gridInfo(type).place;
}

bool IsGridTypeForAquifer(GridType type) {
    return type != GridType::None && PlaceOfGridType(type) == GridPlace::Layer;
}

bool IsSameGrid(const GridData& a, const GridData& b) {
    if (a.m_type != b.m_type) return false;
    if (a.m_type == GridType::None) return true;
    switch (PlaceOfGridType(a.m_type)) {
        case GridPlace::Layer:
            return a.m_layer == b.m_layer;
        case GridPlace::SeparatingBed:
            return a.m_boundary == b.m_boundary;
        case GridPlace::LayerAndBoundary:
            return a.m_layer == b.m_layer && a.m_boundary == b.m_boundary;
    }
    return false;
}

std::string GridPlaceText(const GridData& data) {
    if (data.m_type != GridType::None) {
        if (PlaceOfGridType(data.m_type) == GridPlace::SeparatingBed) {
            const int bed = ModelValues::BoundaryToSBed(data.m_boundary);
            return bed > 0 ? "(separating bed " + std::to_string(bed) + ")"
                           : "(invalid leakage boundary)";
        }
        if (PlaceOfGridType(data.m_type) == GridPlace::LayerAndBoundary) {
            return "(layer " + std::to_string(data.m_layer) + ", " +
                   ModelValues::ATop(data.m_layer, data.m_boundary) + ")";
        }
    }
    Check(IsGridTypeForAquifer(data.m_type), "IsGridTypeForAquifer(data.m_type)",
          "ImGuiShowTypeInformation", kGridSource, 58);
    return "(layer " + std::to_string(data.m_layer) + ")";
}

void ImGuiShowTypeInformation(const GridData& data) {
    ImGui::TextUnformatted(GridPlaceText(data).c_str());
}

GridDialog::GridDialog(std::shared_ptr<PlotDialog> plotDialog, const int& layer,
                       const int& boundary) {
    Check(plotDialog != nullptr, "plotDialog != nullptr", "GridDialog::GridDialog", kGridSource,
          95);
    m_plotDialog = std::move(plotDialog);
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
            SaveGridFile("");
            stored = m_current;
            return;
        }
    }
    SaveGridFile("");
    m_store.push_back(m_current);
}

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
    if (!IsSameGrid(before, m_current)) LoadDataFromStore("");
}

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
    m_store.clear();
}

void GridDialog::Draw(bool* open) {
    if (!BeginDialogBelowMenu("Grid Size and Type", open, kGridDialogWidth, kGridDialogLeft,
                              &m_placeAgain))
        return;
    ImGui::SetNextItemWidth(CharsToPixelsX(kGridSizeFieldWidth));
    FocusFirstFieldOnAppear();
    InputIntField("Grid Size", &m_current.m_gridSize, 1, 100);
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
    if (m_current.m_type != before) LoadDataFromStore("");

    ImGui::Separator();
    const ImVec2 button = ImGuiButtonSize(3);
    if (ImGui::Button("Apply", button)) Apply();
    ImGui::SameLine();
    if (ImGui::Button("OK", button) && Apply()) *open = false;
    ImGui::SameLine();
    if (ImGui::Button("Close", button)) *open = false;
    CloseOnEscape(open);
    ImGui::End();
}

}  // namespace aem
