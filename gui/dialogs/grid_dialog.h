// The grid dialog "Grid Size and Type": which quantity the engine grids and how finely. Its Apply
// sets the engine's grid quantity and stores the command "grid n" on the view. Every grid the
// engine computes is kept in a grid file, one per quantity, layer and boundary, so that returning
// to an earlier choice reloads that grid instead of computing it again.
#pragma once

#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/grid_data.h"

namespace aem {

class PlotDialog;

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
