// The grid dialog "Grid Size and Type": which quantity the engine grids and how finely. Its Apply
// sets the engine's grid quantity and stores the command "grid n" on the view. Every grid the
// engine computes is kept in a grid file, one per quantity, layer and boundary, so that returning
// to an earlier choice reloads that grid instead of computing it again.
#pragma once

#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

namespace aem {

class PlotDialog;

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

class GridDialog {
  public:
    GridDialog(std::shared_ptr<PlotDialog> plotDialog, const int& layer, const int& boundary);

    void Draw(bool* open);
    // Sets the engine's grid quantity and stores the grid command; false in section mode.
    bool Apply();

    // The engine's notices: the quantity code of its grid, and the intervals of a computed grid.
    void SetGridType(int code);
    void StoreGrid(int size);
    void SetLayerAndBoundary(int layer, int boundary);
    void Reset();

    void LoadDataFromStore(const std::string& prefix);
    void SaveGridFile(const std::string& prefix);

    const GridData& Current() const { return m_current; }
    GridData& Current() { return m_current; }
    const std::vector<GridData>& Store() const { return m_store; }
    GridType RequestedType() const { return m_requestedType; }
    void RequestPlacement() { m_placeAgain = true; }

  private:
    void SaveAndRecord();

    std::shared_ptr<PlotDialog> m_plotDialog;
    std::vector<GridData> m_store;
    GridData m_current;
    GridType m_requestedType = GridType::None;
    bool m_placeAgain = false;
    ImVec2 m_belowGeneralTab{0.0f, 0.0f};
};

}  // namespace aem
