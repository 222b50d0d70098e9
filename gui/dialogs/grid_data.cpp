/*
 * Looks up a grid quantity's label, engine code and kind of place in one table, and uses the kind
 * of place to compare grid records and to word their place text. The grid dialog finds its stored
 * grids through that comparison. The button row at the end is drawn into the caller's window and
 * runs the apply function the caller hands in.
 */
#include "gui/dialogs/grid_data.h"

#include <imgui.h>

#include <array>
#include <cstddef>
#include <string>

#include "gui/model/model_values.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

struct GridTypeInfo {
    const char* label;
    int code;
    GridPlace place;
};

// Rows stand in the order of GridType, since the enum value is the row index; the engine codes do
// not follow that order. Qx is row 12 with code 15, while WaterDensity is row 15 with code 13.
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

// at() checks the index, so GridType::None, value 19 in a table of 19 rows, throws
// std::out_of_range instead of reading past the end.
const GridTypeInfo& gridInfo(GridType type) {
    return kGridTypes.at(static_cast<std::size_t>(type));
}

}  // namespace

std::string GridData::GetFileName(const std::string& prefix) const {
    // The identifier is empty until the grid dialog saves the record. With "C1L2B2.grd" in it, the
    // prefix "a" gives "a_C1L2B2.grd".
    Check(m_fileIdentifier.size() > 0, "m_fileIdentifier.size() > 0", "GridData::GetFileName",
          kGridSource, 83);
    return prefix.empty() ? m_fileIdentifier : prefix + "_" + m_fileIdentifier;
}

int GetICode(GridType type) {
    Check(type != GridType::None, "gridType != GridType::None", "GetICode", kGridSource, 368);
    return gridInfo(type).code;
}

// Searches the codes because they are not row indexes: code 13 is found in row 15 and gives
// WaterDensity.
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
    // None is tested first because PlaceOfGridType would throw for it.
    return type != GridType::None && PlaceOfGridType(type) == GridPlace::Layer;
}

// Grid size and file name take no part. Two Layer records on layer 2 match even when their
// boundaries are 2 and 3, and two records of type None match whatever their places.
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

void ShowApplyOkClose(bool* open, const std::function<bool()>& apply) {
    const ImVec2 button = ImGuiButtonSize(3);
    if (ImGui::Button("Apply", button)) apply();
    ImGui::SameLine();
    // The button comes first in the condition, so apply() runs only on a click; when it returns
    // false the dialog stays open.
    if (ImGui::Button("OK", button) && apply()) *open = false;
    ImGui::SameLine();
    if (ImGui::Button("Close", button)) *open = false;
    CloseOnEscape(open);
}

}  // namespace aem
