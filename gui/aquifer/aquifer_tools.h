// The aquifer and reference-point tools of the Input palette: "+AQ" opens the current layer's
// global aquifer or adds an inhomogeneity to a polygon, "AQ" drags an inhomogeneity inside its
// polygon, "+RF" places the current layer's reference point and opens its dialog, "RF" drags a
// reference point of the current layer.
#pragma once

#include "gui/tools/tool.h"

namespace aem {

class PolyAquifer_c;
class ReferencePoint;

class AddPolyAQTool_c : public Tool_c {
  public:
    explicit AddPolyAQTool_c(Toolkit_c* toolkit);
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float, float) override { return true; }
    // Selects an inhomogeneity of the current layer, else cycles the polygon highlight.
    bool RightMouseDown(float x, float y) override;
};

class MovePolyAQTool_c : public Tool_c {
  public:
    explicit MovePolyAQTool_c(Toolkit_c* toolkit);
    bool GainCurToolFocus() override;
    // A drag whose release did not reach the tool ends when the tool loses the focus.
    bool LoseCurToolFocus() override;
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float x, float y, bool leftButtonDown) override;
    bool MouseUp(float x, float y) override;
    bool RightMouseDown(float x, float y) override;

  private:
    void EndDrag();

    int m_moving = 0;                        // a drag is in progress
    PolyAquifer_c* m_polyAquifer = nullptr;  // the inhomogeneity being dragged, not owned
};

class AddRPTool_c : public Tool_c {
  public:
    explicit AddRPTool_c(Toolkit_c* toolkit);
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float, float) override { return true; }
};

class MoveRPTool_c : public Tool_c {
  public:
    explicit MoveRPTool_c(Toolkit_c* toolkit);
    // A drag whose release did not reach the tool ends when the tool loses the focus.
    bool LoseCurToolFocus() override;
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float x, float y, bool leftButtonDown) override;
    bool MouseUp(float x, float y) override;

  private:
    void EndDrag();

    ReferencePoint* m_referencePoint = nullptr;  // the point being dragged, not owned
};

}  // namespace aem
