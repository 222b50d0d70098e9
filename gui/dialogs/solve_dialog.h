// The solve dialog "Solve Equations": the solution accuracy, the maximum number of iterations and
// the choice between solving afresh ("zsolve") and iterating on the current solution ("iterate").
// Its Apply checks that every layer has aquifer properties and a reference point, stores the
// solve command on the view and, as the settings ask, the grid command behind it.
#pragma once

#include <memory>
#include <string>

namespace aem {

class GridDialog;

class SolveDialog {
  public:
    explicit SolveDialog(std::shared_ptr<GridDialog> gridDialog);

    void Draw(bool* open);
    // The Apply action: true when a command was stored.
    bool StartSolve();

    float& Accuracy() { return m_accuracy; }
    int& MaxIterations() { return m_maxIterations; }
    bool& ResetMatrix() { return m_resetMatrix; }
    void RequestPlacement() { m_placeAgain = true; }

  private:
    std::shared_ptr<GridDialog> m_gridDialog;
    float m_accuracy = 0.05f;
    int m_maxIterations = 3;
    bool m_resetMatrix = false;
    bool m_placeAgain = false;
};

}  // namespace aem
