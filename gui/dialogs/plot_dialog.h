// The plot dialog "Plot Contours": contour lines of the engine's current grid on the canvas. For
// every grid the grid dialog has stored it remembers the contour settings and the contour line set
// last drawn, so that returning to a grid shows its contours again. The view runs its plot action
// after every new grid while "Automatically Plot After Grid" is on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/grid_data.h"

namespace sre {
class LineContainer;
}

namespace aem {

// A plot record: the grid it belongs to and its contour settings.
struct PlotData : GridData {
    int m_levelMode = 0;  // 0 use default levels, 1 specify contour values
    int m_numContours = 50;
    float m_startValue = 0.0f;
    bool m_useIncrement = false;
    float m_increment = 0.0f;
    bool m_useEndValue = false;
    float m_endValue = 0.0f;
    std::shared_ptr<sre::LineContainer> m_contourSet;
};

// What the engine used in the last plot.
struct ContourResult {
    int numContours = 0;
    double lowest = 0.0;
    double highest = 0.0;
};

class PlotDialog {
  public:
    void ShowPlotContoursDialog(bool* open);
    // Plots and reports the levels in the console.
    bool Apply();
    // Plots the contours of the engine's current grid; false, after an "Error" message, when
    // nothing could be plotted (section mode, fewer than one contour, no grid). More than 2000
    // levels are first put to the user ("Plot N contour levels?"): false while the answer is
    // awaited, and nothing plotted after "No".
    bool PlotContours();
    // Once a frame: the awaited answer to the question of a plot of many levels, when it has
    // come, plots them (and reports them when the plot was an Apply) or drops the plot.
    void TakeLevelsAnswer();
    bool LevelsQuestionAsked() const { return m_levelsAsked; }

    void LoadData(const GridData& grid);
    void LoadPlotFromStore();
    void UpdateGridInfo();
    void SetContours(int useDefaults, int count, float minimum, float increment, float maximum);
    void Reset();

    PlotData& Current() { return m_current; }
    const std::vector<PlotData>& Store() const { return m_store; }
    const ContourResult& LastContourResult() const { return m_result; }
    float GridMinimum() const { return m_gridMinimum; }
    float GridMaximum() const { return m_gridMaximum; }
    const std::string& GridName() const { return m_gridName; }
    void RequestPlacement() { m_placeAgain = true; }

  private:
    // What the engine's contouring takes for the current record.
    struct LevelRequest {
        int useDefaults = 1;
        int count = 0;
        double start = 0.0;
        double increment = 0.0;
        double end = 0.0;
        int given = 0;  // with given values: start only 1, with increment 2, with end value 3
    };
    // The request of the current record; false, after its "Error" message, in section mode or
    // with fewer than one default level.
    bool PrepareLevels(LevelRequest& request) const;
    bool Plot(bool report);
    // The engine plots the request; the record keeps the contours, and a report goes to the
    // console when asked.
    bool DrawContours(LevelRequest request, bool report);
    void StoreCurrent();
    void ShowLevelChoices();

    std::vector<PlotData> m_store;
    PlotData m_current;
    float m_gridMinimum = 0.0f;
    float m_gridMaximum = 0.0f;
    std::string m_gridName;
    ContourResult m_result;
    bool m_placeAgain = false;
    // A plot of many levels waiting for the answer to its question, under this popup name.
    bool m_levelsAsked = false;
    std::string m_levelsQuestion;
    bool m_reportAfterAnswer = false;
};

}  // namespace aem
