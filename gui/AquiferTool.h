// The reference-point tools of the Input palette: "+RF" places the current layer's reference
// point and opens its dialog, "RF" drags a reference point of the current layer.
#pragma once

#include "gui/Tool.h"

namespace aem {

class ReferencePoint;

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
