// The main menu bar's Settings menu: line width, the mode toggles, tool tips, the tools' option
// windows, the layer dialog's rows, and the Advanced submenu with the basemap's brightness,
// smooth lines, overwriting and the automatic grid and plot.
#pragma once

namespace aem {

class BasemapPart;

// Process-wide settings that other parts read.
extern bool s_autoGridAfterSolve;
extern bool s_autoPlotAfterGrid;
extern bool s_autoToggleResultsMode;

class SettingsMenu {
  public:
    explicit SettingsMenu(BasemapPart& basemap) : m_basemap(basemap) {}

    void Draw();
    void SetPenWidthIndex(int index);
    // The "Number of Layers to Show" typed: the count the layer dialog gets, corrected into the
    // engine's range with its message.
    int TakeLayersToShow(int typed);

    // "Auto-Toggle Results Activity": the contours and traces hide on the way to Input mode.
    bool AutoToggleResultsActivity() const { return m_autoToggleResultsActivity; }
    // "Smooth Lines": the frame is drawn multisampled and blitted to the window, but for the
    // first frame after the setting is switched on again.
    bool SmoothLines() const { return m_smoothLines; }
    void SetSmoothLines(bool smooth) { m_smoothLines = smooth; }
    bool SkipBlitOnce() const { return m_skipBlitOnce; }
    void ClearSkipBlitOnce() { m_skipBlitOnce = false; }

  private:
    void ShowLayerSettings();
    void ShowBasemapSettings();

    BasemapPart& m_basemap;
    int m_penWidthIndex = 1;
    bool m_autoToggleResultsActivity = true;
    bool m_showToolTips = true;
    bool m_smoothLines = true;
    bool m_skipBlitOnce = false;
};

}  // namespace aem
