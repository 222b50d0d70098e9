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

// The edit tool's press on the aquifers: a selected inhomogeneity of the current layer near the
// point opens its dialog and ends the press; then every inhomogeneity of the layer near it opens
// its dialog; on a press that hit nothing, the layer's global aquifer opens its dialog.
bool EditSelectedAquifers(const EditPress& press);
bool EditAquifersAt(const EditPress& press);
bool EditGlobalAquifer(const EditPress& press);
// The edit tool's press on the reference points: the current layer's point near the point opens
// its dialog.
bool EditReferencePointsAt(const EditPress& press);

// The aquifer tools: "+AQ" and "AQ" first of the palette's buttons, the "Aquifer Inhomogeneity"
// item after the wells' Settings menu, the inhomogeneities after the curvilinear elements and the
// reference points in the edit tool's passes, and the global aquifer last on a press that hit
// nothing.
inline constexpr MakeTool kAquiferToolList[] = {makeTool<AddPolyAQTool_c>,
                                                makeTool<MovePolyAQTool_c>};
inline constexpr FamilyTools kAquiferTools{.paletteRank = 10,
                                           .tools = kAquiferToolList,
                                           .settingsRank = 20,
                                           .settings = ShowAquiferToolSettings,
                                           .editSelected = {50, EditSelectedAquifers},
                                           .editAt = {60, EditAquifersAt},
                                           .editNothingHit = {20, EditGlobalAquifer}};
// The reference-point tools, kept with the aquifer tools whose layer choice they share: "+RF"
// and "RF" after "AQ"; the reference points after the curvilinear elements in the edit tool's
// pass over the current layer.
inline constexpr MakeTool kReferenceToolList[] = {makeTool<AddRPTool_c>, makeTool<MoveRPTool_c>};
inline constexpr FamilyTools kReferenceTools{
    .paletteRank = 20, .tools = kReferenceToolList, .editAt = {50, EditReferencePointsAt}};

}  // namespace aem
