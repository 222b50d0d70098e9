// The aquifer and reference-point tools of the Input palette: "+AQ" opens the current layer's
// global aquifer or adds an inhomogeneity to a polygon, "AQ" drags an inhomogeneity inside its
// polygon, "+RF" places the current layer's reference point and opens its dialog, "RF" drags a
// reference point of the current layer.
#pragma once

#include <complex>

#include "gui/tools/tool.h"

namespace aem {

class AddPolyAQTool_c : public AddTool_c {
  public:
    explicit AddPolyAQTool_c(Toolkit_c* toolkit);
    // Selects an inhomogeneity of the current layer, else cycles the polygon highlight.
    bool RightMouseDown(float x, float y) override;

  private:
    bool Add(std::complex<double> point) override;
};

class MovePolyAQTool_c : public DragTool_c {
  public:
    explicit MovePolyAQTool_c(Toolkit_c* toolkit);
    bool GainCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;

  private:
    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;
};

class AddRPTool_c : public AddTool_c {
  public:
    explicit AddRPTool_c(Toolkit_c* toolkit);

  private:
    bool Add(std::complex<double> point) override;
};

class MoveRPTool_c : public DragTool_c {
  public:
    explicit MoveRPTool_c(Toolkit_c* toolkit);

  private:
    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;
};

}  // namespace aem
