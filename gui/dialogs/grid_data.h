// What the grid and plot dialogs share: the grid quantities with their labels, engine codes and
// places, one grid's record, and the buttons that end both dialogs.
#pragma once

#include <functional>
#include <string>

namespace aem {

// The source a failed check's report names, with the line given at each check: a fixed name for
// the check, not where its code sits, so that a report of one check reads the same through any
// move or edit of the code and can be matched with earlier ones.
inline constexpr const char* kGridSource = "gui/GridDialog";

// The quantity of a grid; the values index the table of labels and engine codes.
enum class GridType : int {
    Head = 0,
    Potential,
    StreamFunction,
    PhreaticSurface,
    BaseElevation,
    Leakage,
    RResistance,
    LResistance,
    FiStar,
    LeakageError,
    MeasuredHead,
    HeadError,
    Qx,
    Qy,
    Qz,
    WaterDensity,
    FreshwaterHead,
    MultiResistance,
    MultiHead,
    None
};

// The kind of place a grid quantity refers to.
enum class GridPlace { Layer, SeparatingBed, LayerAndBoundary };

// One grid: its quantity, size and place, and its store file once saved.
struct GridData {
    GridType m_type = GridType::Head;
    int m_gridSize = 100;
    int m_layer = 1;
    int m_boundary = 1;
    std::string m_fileIdentifier;

    // The store file's name, preceded by prefix and "_" for a non-empty prefix.
    std::string GetFileName(const std::string& prefix) const;
};

// The engine's grid-quantity code of a type (1 to 19).
int GetICode(GridType type);
// The type of an engine code; GridType::None for a code outside 1 to 19.
GridType GridTypeOfCode(int code);
const char* GridTypeLabel(GridType type);
GridPlace PlaceOfGridType(GridType type);
bool IsGridTypeForAquifer(GridType type);
// Same quantity, and the same layer, boundary or both as the quantity refers to.
bool IsSameGrid(const GridData& a, const GridData& b);
// The place text of a grid: "(layer 2)", "(separating bed 1)" or "(layer 2, top)".
std::string GridPlaceText(const GridData& data);
void ImGuiShowTypeInformation(const GridData& data);

// The dialog's last row: Apply applies; OK applies and closes the dialog (clears *open) when that
// went through; Close, or Escape while the dialog has focus, closes it.
void ShowApplyOkClose(bool* open, const std::function<bool()>& apply);

}  // namespace aem
