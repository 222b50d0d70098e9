// The canvas: a pen plotter on top of the render kit's line containers. The engine's drawing calls
// and the model objects move and draw a pen whose segments go into the main lines (rebuilt every
// frame) or, while the engine records them, into contour sets, trace lines or section lines that
// persist until cleared. CanvasCoordinates holds the world window shown and keeps it in step with
// the engine's plot window, in both directions.
#pragma once

#include <complex>
#include <list>
#include <memory>

#include "sre/Color.h"
#include "sre/Mesh.h"

#include "gui/widgets/canvas.h"

namespace sre {
class RenderPass;
}

namespace aem {

// A palette colour: index 0..16 with its RGB value and the engine colour number it stands for.
class RGB_Color {
  public:
    static constexpr int kPaletteSize = 17;

    RGB_Color() : RGB_Color(0) {}
    explicit RGB_Color(int paletteIndex);
    static RGB_Color FromEngine(int engineColor);
    // The palette index of an engine colour number.
    static int PaletteIndexOfEngineColor(int engineColor);

    bool operator==(const RGB_Color& rgb) const;
    sre::Color ToRGBA() const;

    int m_r = 0;
    int m_g = 0;
    int m_b = 0;
    int m_index = kPaletteSize;
    int m_iColor = -1;
};

class Pen {
  public:
    Pen() = default;
    Pen(RGB_Color color, int width, int depthLevel)
        : m_color(color), m_width(width), m_depthLevel(depthLevel) {}

    void SetColorFromEngine(int engineColor) { m_color = RGB_Color::FromEngine(engineColor); }
    sre::Color ColorRGBA() const { return m_color.ToRGBA(); }
    // Pixels, before the canvas's line scale.
    int LineWidth() const;
    int ModifierExtra() const;
    float DepthZ() const;

    RGB_Color m_color;
    int m_width = 3;
    int m_depthLevel = 2;
    int m_widthModifier = 3;
};

class CanvasCoordinates {
  public:
    virtual ~CanvasCoordinates() = default;

    // The engine's window (SETGUIWINDOW); ignored while the canvas sends its own.
    void SetByZYFON(float x1, float y1, float x2, float y2);
    // The canvas's own window; false (and nothing stored) for a degenerate window.
    bool Set(float x1, float y1, float x2, float y2);
    void GetWindow(float& x1, float& y1, float& x2, float& y2);
    void SendToEngine();
    void ReadEngineWindow();
    void SyncWithEngine();
    void SaveWindow();
    void RestoreWindow();
    void SaveSectionWindow();
    void RestoreSectionWindow();
    double HalfDiagonal() const;
    bool IsSetByEngine() const { return m_setByEngine; }
    void SetSetByEngine(bool value) { m_setByEngine = value; }
    // The engine's window does not follow the canvas.
    static bool EngineWindowFixed();

  private:
    bool m_setByEngine = false;
    bool m_windowSaved = false;
    bool m_sectionWindowSaved = false;
    bool m_sending = false;
    bool m_sectionMarginApplied = false;
    float m_xLL = 0.0f;
    float m_yLL = 0.0f;
    float m_xUR = 1.0f;
    float m_yUR = 1.0f;
    float m_savedWindow[4] = {};
    float m_sectionWindow[4] = {};
};

class GraphicsWindow : public Canvas {
  public:
    GraphicsWindow();

    // Pen.
    void SetPenColor(int engineColor) override { m_pen.SetColorFromEngine(engineColor); }
    void SetPenWidth(int width) override { m_pen.m_width = width; }
    int GetPenWidth() const override { return m_pen.m_width; }
    void SetPenDepthLevel(int level) override { m_pen.m_depthLevel = level; }
    void SetWidthModifier(int modifier) { m_pen.m_widthModifier = modifier; }
    int GetWidthModifier() const { return m_pen.m_widthModifier; }
    const Pen& GetPen() const { return m_pen; }

    // Colours.
    void SetBackgroundColor(int code);
    int GetBackgroundColor() const override { return m_background.m_iColor; }
    int GetForegroundColor() const override { return m_foreground.m_iColor; }
    sre::Color GetBackgroundRGBA() const { return m_background.ToRGBA(); }
    bool BackgroundChanged() const { return m_backgroundChanged; }
    void SetBackgroundChanged(bool changed) { m_backgroundChanged = changed; }

    // Drawing in world coordinates.
    void MoveTo(std::complex<double> point) override;
    void DrawTo(std::complex<double> point) override;
    const float* CurrentPoint() const { return m_currentPoint; }

    // Line sets.
    void BeginContourLines(int style);
    void EndContourLines() { m_recordingContours = false; }
    void ClearContours(bool force) override;
    void AddContourSet(std::shared_ptr<sre::LineContainer> set) override;
    void BeginTraceLines(int style) override;
    void EndTraceLines() override { m_recordingTraces = false; }
    void ClearTraceLines() { m_traceLines.clear(); }
    void BeginSectionLines(int style) override;
    void EndSectionLines() override { m_recordingSection = false; }
    void ClearSectionLines() { m_sectionLines.clear(); }
    void SetShowContours(bool show) { m_showContours = show; }
    void SetShowTraces(bool show) { m_showTraces = show; }
    std::size_t ContourSetCount() const { return m_contourSets.size(); }
    // The set the engine's contour lines go into.
    std::shared_ptr<sre::LineContainer> CurrentContourSet() const override {
        return m_contourSets.back();
    }
    // The engine's layouts of the model elements: recorded afresh whenever the engine is free to
    // draw them, and shown in the frames that ask for them, also while a command runs.
    void BeginLayoutLines() override;
    void EndLayoutLines() override { m_recordingLayout = false; }
    void ShowLayoutLines() override { m_showLayoutLines = true; }

    // Hooks around the drawing of model objects; they have no effect.
    void BeginObjectDraw() override {}
    void EndObjectDraw() override {}
    // Before a full redraw of the model; the canvas lines are rebuilt every frame anyway.
    void ClearCanvas() override {}

    // Frame.
    void Draw(sre::RenderPass& renderPass);
    void SetRenderPass(sre::RenderPass* renderPass) { m_renderPass = renderPass; }
    bool IsInRender() const { return m_inRender; }
    void SetInRender(bool inRender) { m_inRender = inRender; }

    // Scale.
    void SetUnitsPerPixel(double unitsPerPixel);
    double GetUnitsPerPixel() const override { return m_unitsPerPixel; }
    void SetLineScale(float scale) { m_lineScale = scale; }
    float GetLineScale() const { return m_lineScale; }
    void SetDisplayScale(float scale) { m_displayScale = scale; }
    float GetDisplayScale() const { return m_displayScale; }

    void SyncWithEngine() { m_canvasCoordinates.SyncWithEngine(); }
    CanvasCoordinates& Coordinates() { return m_canvasCoordinates; }
    double HalfDiagonal() const override { return m_canvasCoordinates.HalfDiagonal(); }

  private:
    bool Drawing() const;

    Pen m_pen;
    RGB_Color m_background;
    RGB_Color m_foreground;
    bool m_backgroundChanged = true;
    bool m_showContours = true;
    bool m_recordingContours = false;
    bool m_showTraces = true;
    bool m_recordingTraces = false;
    bool m_recordingSection = false;
    bool m_recordingLayout = false;
    bool m_showLayoutLines = false;
    double m_unitsPerPixel = 1.0;
    float m_lineScale = 1.0f;
    float m_displayScale = 1.0f;
    float m_currentPoint[3] = {0.0f, 0.0f, 0.0f};
    sre::RenderPass* m_renderPass = nullptr;
    bool m_inRender = false;
    sre::LineContainer m_mainLines;
    std::list<std::shared_ptr<sre::LineContainer>> m_contourSets;
    sre::LineContainer m_traceLines;
    sre::LineContainer m_sectionLines;
    sre::LineContainer m_layoutLines;
    CanvasCoordinates m_canvasCoordinates;
};

extern GraphicsWindow* g_graphicsWindow;

}  // namespace aem
