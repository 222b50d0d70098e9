/*
 * Adds wells by a click, moves them by dragging, and opens their dialogs for the edit tool. The
 * add tool checks the default radius, takes a slot in the list of the chosen kind, sets the head
 * or strength, and only then places the well and opens its dialog. The defaults are static and
 * shared by the options window, the clicks and the Settings menu. Both tools treat a right click
 * alike, through one helper that toggles the well near the point. After a drag the host rechecks
 * the wells' family once, not at every step.
 */
#include "gui/elements/well/well_tools.h"

#include <imgui.h>

#include <complex>

#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"

namespace aem {

namespace {

constexpr int kWellToolPickPixels = 10;
constexpr const char* kWellAreasRefused =
    "Well-Area Elements are under construction and are not available yet in the GUI";

int wellToolLayer(const WellContainer_c& wells) {
    return wells.Host().GetValues()->Layer();
}

// Takes the kind's next slot (reusing an object left there), lists it on the current layer and
// gives it the place, the layer, the next label and the default radius.
template <typename T>
T* newToolWell(WellContainer_c& wells, WellKind<T>& kind,
               bool (WellContainer_c::*allocate)(int, int)) {
    // The count is also the index of the first free slot. With 4 wells in use, slot 4 is taken; an
    // object still lying there is used again, and only an empty slot is allocated.
    const int n = kind.all.count;
    if (kind.all[n] == nullptr) (wells.*allocate)(n, n);
    // A reference to the wells' shared counter, raised here so that placeToolWell, which must run
    // afterwards, labels the well with the new number.
    int& counter = wells.WellLabelCounter();
    ++counter;
    T* well = kind.all[n];
    kind.layer.Append(well);
    ++kind.all.count;
    return well;
}

// Expects a well fresh from newToolWell, with its head or strength already set. The dialog opens
// last, so that it comes up on a well that has all its values.
template <typename T>
void placeToolWell(WellContainer_c& wells, T* well, std::complex<double> at) {
    well->Move(at);
    well->SetLayer(wellToolLayer(wells));
    well->SetLabelNumber(&wells.WellLabelCounter());
    well->SetRadius(static_cast<double>(AddWellTool_c::s_defaultWellRadius));
    well->OpenDialog();
}

// The right click of the well tools: the selection of the well near the point toggles; without
// one there, the polygon at the point is highlighted.
bool toggleWellSelectionByTool(WellContainer_c& wells, float x, float y) {
    // The reach of 10 pixels is converted to model units at the moment of the click, so it stays
    // the same on the screen at any zoom.
    const std::complex<double> point(x, y);
    if (!wells.ToggleWellSelectionAt(
            point, PixelsToUnits(*wells.Host().GetCanvas(), kWellToolPickPixels))) {
        wells.Polygons().HighlightPolygonAt(point);
    }
    // The click counts as handled whether it met a well, a polygon or nothing.
    return true;
}

}  // namespace

namespace {
// The "Default Radius" taken last.
float s_acceptedWellRadius = 0.03f;
}  // namespace

// Starts at the same 0.03 as the radius taken last, so a refusal before any accepted edit has a
// valid value to return to.
float AddWellTool_c::s_defaultWellRadius = 0.03f;
float AddWellTool_c::s_defaultWellHead = 10.0f;
float AddWellTool_c::s_defaultWellStrength = 1.0f;
bool AddWellTool_c::s_showAddWellToolDialog = true;

namespace {

// The choice the Settings menu shows once the add-well tool exists.
bool* s_addWellDialogChoice = nullptr;

}  // namespace

// Constructing the tool also sets the pointer the Settings menu looks at; until then
// ShowWellToolSettings shows its item disabled.
AddWellTool_c::AddWellTool_c(Toolkit_c* toolkit, WellContainer_c& wells)
    : AddTool_c("+WL", "addwl", toolkit), m_wells(wells) {
    m_tooltip = "Create a new well\n - Right-click when active for dialog";
    s_addWellDialogChoice = &s_showAddWellToolDialog;
}

// The setting is read again whenever the tool becomes current, so a window closed with "Close"
// returns the next time while the setting is on.
bool AddWellTool_c::GainCurToolFocus() {
    m_showOptions = s_showAddWellToolDialog;
    return true;
}

// Keeps two values: the field's and the one accepted last. If 0.05 was accepted and -1 is typed,
// the field returns to 0.05 and the result is false; if 0.08 is typed, both become 0.08.
bool AddWellTool_c::AcceptDefaultRadius() {
    if (!IsValidWellRadius(static_cast<double>(s_defaultWellRadius))) {
        s_defaultWellRadius = s_acceptedWellRadius;
        UserMessage(kWellRadiusRefused, "Error");
        return false;
    }
    s_acceptedWellRadius = s_defaultWellRadius;
    return true;
}

bool AddWellTool_c::Add(std::complex<double> at) {
    // A click while the field still holds a refused radius adds nothing.
    if (!AcceptDefaultRadius()) return false;
    if (m_addMode == kAddHeadWells) {
        // Asked before newToolWell, as that call already raises the label counter and the list's
        // count.
        if (!m_wells.CanAddWell()) return false;
        HeadWell_c* well =
            newToolWell(m_wells, m_wells.HeadWells(), &WellContainer_c::AllocateHeadWells);
        // Set before placeToolWell, which opens the dialog.
        well->SetHead(static_cast<double>(s_defaultWellHead));
        placeToolWell(m_wells, well, at);
    } else if (m_addMode == kAddGivenWells) {
        if (!m_wells.CanAddWell()) return false;
        GivenWell_c* well =
            newToolWell(m_wells, m_wells.GivenWells(), &WellContainer_c::AllocateGivenWells);
        well->SetStrength(static_cast<double>(s_defaultWellStrength));
        placeToolWell(m_wells, well, at);
    }
    return true;
}

bool AddWellTool_c::RightMouseDown(float x, float y) {
    return toggleWellSelectionByTool(m_wells, x, y);
}

// The refused mode returns before the assignment, so m_addMode keeps its value and the radio
// button of well areas does not become the active one.
void AddWellTool_c::ChooseAddMode(int mode) {
    if (mode == kAddWellAreas) {
        UserMessage(kWellAreasRefused, "Error");
        return;
    }
    m_addMode = mode;
}

void AddWellTool_c::ShowOptionsDialog() {
    CenterNextWindow(&m_recenterOptions);
    if (ImGui::Begin("Add Wells", &m_showOptions, ImGuiWindowFlags_AlwaysAutoResize)) {
        CenteredLabelWithInt("All wells will be added in Layer ", wellToolLayer(m_wells));
        ImGui::PushItemWidth(InputFieldWidth());
        FocusFirstFieldOnAppear();
        InputFloatField("Default Radius", &s_defaultWellRadius, "%.3f");
        // Refers to the item drawn just before, so it has to follow the radius field directly. It
        // fires when the edit is finished, so a half-typed "0." on the way to 0.05 is not refused.
        if (ImGui::IsItemDeactivatedAfterEdit()) AcceptDefaultRadius();
        ImGui::Separator();
        if (ImGui::RadioButton("Add Head-Specified Wells", m_addMode == kAddHeadWells)) {
            ChooseAddMode(kAddHeadWells);
        }
        ImGui::Indent();
        // Editing the default head also chooses the head-specified mode, so the next click adds
        // the kind whose value was just changed; the strength field below does the same for its
        // kind.
        if (InputFloatField("Default Head", &s_defaultWellHead, "%.3f")) {
            ChooseAddMode(kAddHeadWells);
        }
        ImGui::Unindent();
        ImGui::Separator();
        if (ImGui::RadioButton("Add Given-Strength Wells", m_addMode == kAddGivenWells)) {
            ChooseAddMode(kAddGivenWells);
        }
        ImGui::Indent();
        if (InputFloatField("Default Strength", &s_defaultWellStrength, "%.3f")) {
            ChooseAddMode(kAddGivenWells);
        }
        ImGui::Unindent();
        ImGui::Separator();
        if (ImGui::RadioButton("Add Well-Area Elements", m_addMode == kAddWellAreas)) {
            ChooseAddMode(kAddWellAreas);
        }
        ImGui::PopItemWidth();
        ImGui::Separator();
        if (ImGui::Button("Close", ImGuiButtonSize(3))) m_showOptions = false;
        CloseOnEscape(&m_showOptions);
    }
    // ImGui wants End after every Begin, also when Begin returned false, so it stands outside the
    // block.
    ImGui::End();
}

MoveWellTool_c::MoveWellTool_c(Toolkit_c* toolkit, WellContainer_c& wells)
    : DragTool_c("WL", "circle", toolkit), m_wells(wells) {
    m_tooltip = "Move a well";
}

// The order decides between wells lying close together: given wells come before head wells and
// those before Theis wells. Only the current layer's lists are searched, and without a hit nothing
// is held.
void MoveWellTool_c::Pick(std::complex<double> point) {
    Well_c* well = m_wells.GivenWells().layer.FirstNear(point, m_hitTolerance);
    if (well == nullptr) well = m_wells.HeadWells().layer.FirstNear(point, m_hitTolerance);
    if (well == nullptr) well = m_wells.TheissWells().layer.FirstNear(point, m_hitTolerance);
    if (well != nullptr) Hold(well);
}

bool MoveWellTool_c::Drag(std::complex<double> point) {
    Held<Well_c>()->Move(point);
    return true;
}

void MoveWellTool_c::DragEnded(const std::vector<AEMObject_c*>&) {
    FamilyHost& host = m_wells.Host();
    // The recheck runs between BeginUpdate and EndUpdate, which must stay paired around it.
    host.GetViewPort()->BeginUpdate();
    host.RecheckAfterEdit(FamilyId::Wells);
    host.GetViewPort()->EndUpdate();
}

bool MoveWellTool_c::RightMouseDown(float x, float y) {
    return toggleWellSelectionByTool(m_wells, x, y);
}

void ShowWellToolSettings() {
    // EndMenu may only be called when BeginMenu returned true, hence the early return.
    if (!ImGui::BeginMenu("Wells")) return;
    if (s_addWellDialogChoice == nullptr) {
        ImGui::MenuItem("Show '+WL' Tool Dialog", nullptr, false, false);
    } else {
        StayOpenToggle("Show '+WL' Tool Dialog", s_addWellDialogChoice);
    }
    ImGui::EndMenu();
}

bool EditSelectedWells(WellContainer_c& wells, const EditPress& press) {
    // The || stops at the first hit: when a selected given well opens its dialog, the head wells
    // are not tried.
    return OpenFirstNear(wells.GivenWells().selected, press.point, press.tolerance) ||
           OpenFirstNear(wells.HeadWells().selected, press.point, press.tolerance);
}

bool EditWellsAt(WellContainer_c& wells, const EditPress& press) {
    // Both results are stored before they are combined; written directly into the ||, a hit among
    // the given wells would skip the dialogs of the head wells.
    const bool given = OpenEveryNear(wells.GivenWells().layer, press.point, press.tolerance);
    const bool head = OpenEveryNear(wells.HeadWells().layer, press.point, press.tolerance);
    return given || head ||
           wells.TheissWells().layer.FirstNear(press.point, press.tolerance) != nullptr;
}

}  // namespace aem
