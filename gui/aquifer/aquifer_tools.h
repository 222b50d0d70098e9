// The aquifer tools of the Input palette: "+AQ" opens the current layer's global aquifer or adds
// an inhomogeneity to a polygon, "AQ" drags an inhomogeneity inside its polygon.
#pragma once

#include <complex>

#include "gui/aquifer/aquifer_container.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/tool.h"

namespace aem {

class AddPolyAQTool_c : public AddTool_c {
  public:
    AddPolyAQTool_c(Toolkit_c* toolkit, AquiferContainer_c& aquifers);
    // Selects an inhomogeneity of the current layer, else cycles the polygon highlight.
    bool RightMouseDown(float x, float y) override;

  private:
    bool Add(std::complex<double> point) override;

    AquiferContainer_c& m_aquifers;
};

class MovePolyAQTool_c : public DragTool_c {
  public:
    MovePolyAQTool_c(Toolkit_c* toolkit, AquiferContainer_c& aquifers);
    bool GainCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;

  private:
    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;

    AquiferContainer_c& m_aquifers;
};

// The "Aquifer Inhomogeneity" item of Settings, disabled until the "+AQ" tool exists.
void ShowAquiferToolSettings();

// The edit tool's press on the aquifers: a selected inhomogeneity of the current layer near the
// point opens its dialog and ends the press; then every inhomogeneity of the layer near it opens
// its dialog; on a press that hit nothing, the layer's global aquifer opens its dialog.
bool EditSelectedAquifers(AquiferContainer_c& aquifers, const EditPress& press);
bool EditAquifersAt(AquiferContainer_c& aquifers, const EditPress& press);
bool EditGlobalAquifer(AquiferContainer_c& aquifers, const EditPress& press);

// The aquifer tools: "+AQ" and "AQ" first of the palette's buttons, the "Aquifer Inhomogeneity"
// item after the wells' Settings menu, the inhomogeneities after the curvilinear elements and the
// reference points in the edit tool's passes, and the global aquifer last on a press that hit
// nothing.
inline constexpr MakeTool kAquiferToolList[] = {makeTool<AquiferContainer_c, AddPolyAQTool_c>,
                                                makeTool<AquiferContainer_c, MovePolyAQTool_c>};
inline constexpr FamilyTools kAquiferTools{.paletteRank = 10,
                                           .tools = kAquiferToolList,
                                           .settingsRank = 20,
                                           .settings = ShowAquiferToolSettings,
                                           .editSelected = {50, editHook<EditSelectedAquifers>},
                                           .editAt = {60, editHook<EditAquifersAt>},
                                           .editNothingHit = {20, editHook<EditGlobalAquifer>}};

}  // namespace aem
