// The well tools of the Input palette: "+WL" adds a head-specified or a given-strength well at the
// click with the defaults of its "Add Wells" window and opens the new well's dialog; "WL" drags a
// well of the current layer. With either, a right click selects or deselects the well under the
// cursor.
#pragma once

#include <complex>
#include <vector>

#include "gui/elements/well/well_container.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/tool.h"

namespace aem {

class AddWellTool_c : public AddTool_c {
  public:
    // What a click adds.
    enum AddMode { kAddHeadWells = 0, kAddGivenWells = 1, kAddWellAreas = 4 };

    AddWellTool_c(Toolkit_c* toolkit, WellContainer_c& wells);
    // Opens the options window while the Settings item asks for it.
    bool GainCurToolFocus() override;
    bool RightMouseDown(float x, float y) override;
    // The "Add Wells" window.
    void ShowOptionsDialog() override;

    int AddMode() const { return m_addMode; }
    // The radio buttons of the window; the well-area mode is refused with a message and the
    // mode stays as it was.
    void ChooseAddMode(int mode);

    // Takes the "Default Radius" when it is above 0; else refuses it with a message, and the
    // radius taken last comes back. False when refused.
    static bool AcceptDefaultRadius();

    // The run's defaults of new wells and whether the window opens with the tool.
    static float s_defaultWellRadius;
    static float s_defaultWellHead;
    static float s_defaultWellStrength;
    static bool s_showAddWellToolDialog;

  private:
    bool Add(std::complex<double> point) override;

    WellContainer_c& m_wells;
    int m_addMode = kAddHeadWells;
};

class MoveWellTool_c : public DragTool_c {
  public:
    MoveWellTool_c(Toolkit_c* toolkit, WellContainer_c& wells);
    bool RightMouseDown(float x, float y) override;

  private:
    WellContainer_c& m_wells;

    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;
    // The well-area sequences are tested again where the well now stands.
    void DragEnded(const std::vector<AEMObject_c*>& held) override;
};

// The "Wells" menu of Settings: "Show '+WL' Tool Dialog", disabled until the add-well tool exists.
void ShowWellToolSettings();

// The edit tool's press on the wells: the first selected given or head well near the point opens
// its dialog and ends the press; then every given and head well of the current layer near the
// point opens its dialog, a Theis well near it counting as hit without one (it has no dialog and
// is not queued, so that the queue holds no entry that never closes).
bool EditSelectedWells(WellContainer_c& wells, const EditPress& press);
bool EditWellsAt(WellContainer_c& wells, const EditPress& press);

// The wells' tools: "+WL" and "WL" after the aquifer and reference-point buttons, the "Wells" menu
// first among the families' Settings items, and the wells first in the edit tool's passes over
// the selected objects and the current layer.
inline constexpr MakeTool kWellToolList[] = {makeTool<WellContainer_c, AddWellTool_c>,
                                             makeTool<WellContainer_c, MoveWellTool_c>};
inline constexpr FamilyTools kWellTools{.paletteRank = 30,
                                        .tools = kWellToolList,
                                        .settingsRank = 10,
                                        .settings = ShowWellToolSettings,
                                        .editSelected = {10, editHook<EditSelectedWells>},
                                        .editAt = {10, editHook<EditWellsAt>}};

}  // namespace aem
