// The VAREL tools of the Input palette: "+VA" adds a resistance, leaky or given-strength element
// to the polygon at the click (on an "AREL" polygon: the area element) with the defaults of
// ModelValues and opens its dialog; "VA" drags an element of the current layer side inside its
// polygon (an area element's control point stays). With either, a right click selects or
// deselects the element under the cursor, or else highlights the polygon there.
#pragma once

#include <complex>
#include <vector>

#include "gui/elements/varel/varel_container.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/tool.h"

namespace aem {

class AddQVTool_c : public AddTool_c {
  public:
    AddQVTool_c(Toolkit_c* toolkit, VarelContainer_c& varels);
    bool GainCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;
    // The "Add VARELs" window.
    void ShowOptionsDialog() override;

    // The kind the next click adds: that of Resistance VA (13), Leaky VA (14) or Given VA (15).
    void SetKindToAdd(int kind) { m_kindToAdd = kind; }

    // Whether new resistance and leaky VARELs use the aquitard data (for the run).
    static bool s_useSurfaceLeakageAquitardData;
    static bool s_useLayerLeakageAquitardData;

  private:
    bool Add(std::complex<double> point) override;
    VarelContainer_c& m_varels;
    int m_kindToAdd = kinds::kQvRes.kind;
};

class MoveQVTool_c : public DragTool_c {
  public:
    MoveQVTool_c(Toolkit_c* toolkit, VarelContainer_c& varels);
    bool RightMouseDown(float x, float y) override;

  private:
    VarelContainer_c& m_varels;

    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;
    void Drop(std::complex<double> point) override;
    // The node storages of the element's polygon are refreshed.
    void DragEnded(const std::vector<AEMObject_c*>& held) override;
    // The aquitard defaults of the VARELs are checked after every release.
    bool Released(bool endedDrag) override;
};

// The edit tool's press on the VARELs: the first selected one with a dialog near the point opens
// it and ends the press; then every element of the current layer side near the point opens its
// dialog, multi-resistance and phreatic-storage elements counting as hit without one (they have
// no dialog and are not queued).
bool EditSelectedVarels(VarelContainer_c& varels, const EditPress& press);
bool EditVarelsAt(VarelContainer_c& varels, const EditPress& press);

// The VAREL tools: "+VA" and "VA" after the aquitards' buttons; the VARELs after the wells in the
// edit tool's passes.
inline constexpr MakeTool kVarelToolList[] = {makeTool<VarelContainer_c, AddQVTool_c>,
                                              makeTool<VarelContainer_c, MoveQVTool_c>};
inline constexpr FamilyTools kVarelTools{.paletteRank = 60,
                                         .tools = kVarelToolList,
                                         .editSelected = {20, editHook<EditSelectedVarels>},
                                         .editAt = {20, editHook<EditVarelsAt>}};

}  // namespace aem
