// The plot dialog's plot action: contour lines of the engine's current grid on the canvas, with
// the contour settings of the dialog's current plot record. The view runs it after every new grid
// while "Automatically Plot After Grid" is on. The "Plot Contours" window and the store of plots
// per grid come with the dialogs.
#pragma once

namespace aem {

// The contour settings of a plot record.
struct ContourSettings {
    int levelMode = 0;  // 0 use default levels, 1 specify contour values
    int numContours = 50;
    float startValue = 0.0f;
    bool useIncrement = false;
    float increment = 0.0f;
    bool useEndValue = false;
    float endValue = 0.0f;
};

// The settings of the current plot record.
ContourSettings& CurrentContourSettings();

// What the engine used in the last plot.
struct ContourResult {
    int numContours = 0;
    double lowest = 0.0;
    double highest = 0.0;
};
const ContourResult& LastContourResult();

// Plots the contours of the engine's current grid; false, after an "Error" message, when nothing
// could be plotted (section mode, fewer than one contour, no grid).
bool PlotContours();

}  // namespace aem
