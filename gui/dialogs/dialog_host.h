// What the solve, grid, plot and layer dialogs need of the view beyond the view port: the
// commands they store for the engine, the notice of a layer change, the plot outside TRACE, the
// results palette and the settings for what follows a solve. The view implements it; the dialogs
// reach it through gui().dialogHost.
#pragma once

#include <functional>
#include <string>

namespace aem {

class DialogHost {
  public:
    virtual ~DialogHost() = default;

    virtual void StoreZYFONCommand(std::string command) = 0;
    virtual void LayerChanged() = 0;
    // Contours are drawn from the engine's grid file, which the pathline recording of an open
    // TRACE input keeps the engine from reading: TRACE is left for the plot and entered again.
    virtual void PlotOutsideTrace(const std::function<void()>& plot) = 0;
    virtual void ShowResultsTools() = 0;
    // The settings "Automatically Grid After Solve" and "Auto-Toggle Results Mode".
    virtual bool GridsAfterSolve() const = 0;
    virtual bool TogglesResultsModeAfterSolve() const = 0;
};

}  // namespace aem
