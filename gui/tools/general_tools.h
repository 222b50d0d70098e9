// The palettes' general tools: "Z" pans by dragging and zooms with the held buttons of its "Zoom"
// window; "CR" picks a point for the engine's TRACE commands (a right click repeats the last
// repeatable one there); "TR" starts a particle trace at the clicked point; the blank tools fill
// empty places of a palette.
#pragma once

#include <complex>

#include "gui/tools/tool.h"

namespace aem {

class ZoomTool : public Tool_c {
  public:
    explicit ZoomTool(Toolkit_c* toolkit);
    bool GainCurToolFocus() override;
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float x, float y, bool leftButtonDown) override;
    bool MouseUp(float x, float y) override;
    void ShowOptionsDialog() override;

  private:
    void Step(float amount);
};

// A tool that picks a point for the engine: the cross and trace tools.
class PointTool_c : public Tool_c {
  public:
    PointTool_c(const char* label, Toolkit_c* toolkit, const char* sectionInputMessage);
    bool GainCurToolFocus() override;
    bool LoseCurToolFocus() override;
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float, float) override { return true; }
    void DrawOverlay() override;
    std::complex<double> GetCoordinate() override { return m_point; }
    bool HasCoordinate() override { return m_hasCoordinate; }
    bool SetHasCoordinate(bool has) override;

  protected:
    // The refusals: section input pending, or the TRACE cursor off (the tool then gives up its
    // place in the palette). False when refused.
    bool Checks();
    // Checks, then keeps the point. False when refused.
    bool Pick(float x, float y);

    std::complex<double> m_point{0.0, 0.0};
    bool m_hasCoordinate = false;

  private:
    const char* m_sectionInputMessage;
};

class CrossTool_c : public PointTool_c {
  public:
    explicit CrossTool_c(Toolkit_c* toolkit);
    bool MouseDown(float x, float y) override;
    bool RightMouseDown(float x, float y) override;
};

class TraceTool_c : public PointTool_c {
  public:
    explicit TraceTool_c(Toolkit_c* toolkit);
    bool GainCurToolFocus() override;
    bool MouseDown(float x, float y) override;
    bool RightMouseDown(float x, float y) override { return MouseDown(x, y); }
    void ShowOptionsDialog() override;
    float Elevation() const { return m_elevation; }
    void SetElevation(float elevation) { m_elevation = elevation; }

  private:
    float m_elevation = 0.0f;
};

class BlankTool_c : public Tool_c {
  public:
    BlankTool_c(const char* label, Toolkit_c* toolkit);
    bool MouseDown(float, float) override { return true; }
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float, float) override { return true; }
};

}  // namespace aem
