// The aquifer and reference-point tools of the Input palette: "+AQ" opens the current layer's
// global aquifer or adds an inhomogeneity to a polygon, "AQ" drags an inhomogeneity inside its
// polygon, "+RF" places the current layer's reference point and opens its dialog, "RF" drags a
// reference point of the current layer.
#pragma once

#include <complex>

#include "gui/tools/family_tools.h"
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

// The "Aquifer Inhomogeneity" item of Settings, disabled until the "+AQ" tool exists.
void ShowAquiferToolSettings();

// The aquifer tools: "+AQ" and "AQ" first of the palette's buttons, and the "Aquifer
// Inhomogeneity" item after the wells' Settings menu.
inline constexpr MakeTool kAquiferToolList[] = {makeTool<AddPolyAQTool_c>,
                                                makeTool<MovePolyAQTool_c>};
inline constexpr FamilyTools kAquiferTools{.paletteRank = 10,
                                           .tools = kAquiferToolList,
                                           .settingsRank = 20,
                                           .settings = ShowAquiferToolSettings};
// The reference-point tools, kept with the aquifer tools whose layer choice they share: "+RF"
// and "RF" after "AQ".
inline constexpr MakeTool kReferenceToolList[] = {makeTool<AddRPTool_c>, makeTool<MoveRPTool_c>};
inline constexpr FamilyTools kReferenceTools{.paletteRank = 20, .tools = kReferenceToolList};

}  // namespace aem
