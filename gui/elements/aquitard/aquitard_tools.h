// The aquitard tools of the Input palette: "+AT" adds a head, resistance or leaky data point to
// the polygon at the click (the point may lie outside it) with the defaults of its "Add Aquitard
// Elements" window and opens the new point's dialog; "AT" drags a point of the current layer and
// side. With either, a right click selects or deselects the point under the cursor, else
// highlights the polygon there.
#pragma once

#include <complex>

#include "gui/elements/aquitard/aquitard_container.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/tool.h"

namespace aem {

class AT_c;

class AddATTool_c : public AddTool_c {
  public:
    AddATTool_c(Toolkit_c* toolkit, AquitardContainer_c& atards);
    // Opens the options window.
    bool GainCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;
    // The "Add Aquitard Elements" window.
    void ShowOptionsDialog() override;

    // The kind code of the next point: Head AT (21), Resistance AT (19) or Leaky AT (20).
    void SetKindToAdd(int kind) { m_kindToAdd = kind; }
    // The "Default Delta" field left after an edit: a negative delta is refused with its message
    // and the field takes back the last one accepted. Whether it was accepted.
    bool AcceptDefaultDelta();

  private:
    bool Add(std::complex<double> point) override;
    AquitardContainer_c& m_atards;
    int m_kindToAdd;
    float m_acceptedDelta = AT_c::s_defaultDelta;
};

class MoveATTool_c : public DragTool_c {
  public:
    MoveATTool_c(Toolkit_c* toolkit, AquitardContainer_c& atards);
    bool RightMouseDown(float x, float y) override;

  private:
    AquitardContainer_c& m_atards;

    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;
};

// The edit tool's press on the aquitard points: the first selected one near the point opens its
// dialog and ends the press, a multi point ending it without one (the multi kinds have no dialog
// and are not queued, so that the queue holds no entry that never closes); then every point of the
// current layer near the point opens its dialog, a multi point counting as hit.
bool EditSelectedAquitards(AquitardContainer_c& atards, const EditPress& press);
bool EditAquitardsAt(AquitardContainer_c& atards, const EditPress& press);

// The aquitard tools: "+AT" and "AT" after the polygons' buttons; the aquitard points after the
// VARELs in the edit tool's passes.
inline constexpr MakeTool kAquitardToolList[] = {makeTool<AquitardContainer_c, AddATTool_c>,
                                                 makeTool<AquitardContainer_c, MoveATTool_c>};
inline constexpr FamilyTools kAquitardTools{.paletteRank = 50,
                                            .tools = kAquitardToolList,
                                            .editSelected = {30, editHook<EditSelectedAquitards>},
                                            .editAt = {30, editHook<EditAquitardsAt>}};

}  // namespace aem
