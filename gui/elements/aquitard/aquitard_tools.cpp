/*
 * Turns canvas clicks into new, moved, selected or opened aquitard data points. Adding runs from
 * the click through the delta check, the polygon search and the container's limit test to a shared
 * template that fills the next list slot; the layer or side is set after that, and then the dialog
 * opens. Dragging and the edit functions search the kinds' layer or selected lists, so a point has
 * to be listed there to be found. The options window writes straight into the static defaults of
 * the point class, and the add tool keeps the last accepted delta to fall back on.
 */
#include "gui/elements/aquitard/aquitard_tools.h"

#include <imgui.h>

#include <complex>
#include <string>

#include "gui/elements/aquitard/aquitard_container.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/Log.h"

namespace aem {

namespace {

// Screen pixels, converted to model units when a click is handled, so that the reach around the
// cursor looks the same at any zoom.
constexpr int kAtardToolPickPixels = 10;
constexpr const char* kArelAtardRefused = "AREL polygons may not contain aquitard (AT) points.";
constexpr const char* kNoLeakyBoundary =
    "Resistivity points for leaky elements cannot be added to the current aquifer boundary.";

// Takes the kind's next slot (reusing an object left there), binds it to the polygon at the
// place with the next label and lists it on the current layer; null when the slot cannot be
// filled.
template <typename T>
T* newToolAtard(AquitardContainer_c& atards, AtardKind<T>& kind,
                bool (AquitardContainer_c::*allocate)(int, int), Polygon_c* polygon,
                std::complex<double> at) {
    // The count is also the index of the next free slot. With three points, slot 3 is tested and,
    // if null, requested with 3 as both arguments. A failed request returns before the label
    // counter, the layer list and the count are touched.
    const int n = kind.all.count;
    if (kind.all[n] == nullptr && !(atards.*allocate)(n, n)) return nullptr;
    // A reference into the container, so the increment outlasts this call and the next point,
    // whatever its kind, gets another number.
    int& counter = atards.AtardLabelCounter();
    ++counter;
    T* point = kind.all[n];
    // The slot may hold a reused object, so its polygon, place and label are set again here.
    point->PutPolygon(polygon);
    point->Move(at);
    point->SetLabelNumber(&counter);
    // Both steps are needed: the drag and edit searches go through the layer list, while the next
    // call takes its slot from the count.
    kind.layer.Append(point);
    ++kind.all.count;
    return point;
}

// The right click of the aquitard tools: the selection of the point near the click toggles;
// without one there, the polygon at the click is highlighted.
bool toggleAtardSelectionByTool(AquitardContainer_c& atards, float x, float y) {
    const std::complex<double> at(x, y);
    const double tolerance = PixelsToUnits(*atards.Host().GetCanvas(), kAtardToolPickPixels);
    // The chain stops at the first kind that reports a hit, so points of different kinds lying
    // together are not toggled by one click. The polygon is highlighted only when the five kinds
    // all answer 0. The order differs from the pick for dragging, where head points come before
    // leaky ones.
    if (atards.SelectResistanceATAt(at, tolerance) == 0 &&
        atards.SelectLeakyATAt(at, tolerance) == 0 && atards.SelectHeadATAt(at, tolerance) == 0 &&
        atards.SelectMResATAt(at, tolerance) == 0 && atards.SelectMHeadATAt(at, tolerance) == 0) {
        atards.Polygons().HighlightPolygonAt(at);
    }
    return true;
}

// The first point of the current layer and side near the click, in the kinds' order.
AT_c* firstAtardNear(AquitardContainer_c& atards, std::complex<double> at, double tolerance) {
    // The order of the kinds decides, not the distance: a resistance point within the tolerance is
    // taken even if a head point lies nearer. Null when no list has a point in reach.
    AT_c* found = atards.ResistanceATs().layer.FirstNear(at, tolerance);
    if (found == nullptr) found = atards.HeadATs().layer.FirstNear(at, tolerance);
    if (found == nullptr) found = atards.LeakyATs().layer.FirstNear(at, tolerance);
    if (found == nullptr) found = atards.MResATs().layer.FirstNear(at, tolerance);
    if (found == nullptr) found = atards.MHeadATs().layer.FirstNear(at, tolerance);
    return found;
}

}  // namespace

// Head points are added until a radio button, an edited default value or SetKindToAdd chooses
// another kind.
AddATTool_c::AddATTool_c(Toolkit_c* toolkit, AquitardContainer_c& atards)
    : AddTool_c("+AT", "addat", toolkit), m_atards(atards), m_kindToAdd(kinds::kAtHead.kind) {
    m_tooltip =
        "Add an aquitard (ATARD/AT) data point to a polygon\n - The data point may be outside "
        "the polygon\n - Right-click when active for dialog";
}

bool AddATTool_c::GainCurToolFocus() {
    m_showOptions = true;
    return true;
}

// The point lands on the side the options window names: the current layer's top or bottom, and
// a leaky point on the separating bed there.
bool AddATTool_c::Add(std::complex<double> at) {
    // A click while the field holds a refused delta adds nothing.
    if (!AcceptDefaultDelta()) return false;
    m_hitTolerance = PixelsToUnits(kAtardToolPickPixels);
    FamilyHost& host = m_atards.Host();
    ModelValues* values = host.GetValues();
    Polygon_c* polygon = nullptr;
    // Without a polygon nothing is added, but the call still goes on to the recheck below and
    // returns true. The early returns of false skip the recheck.
    if (m_atards.Polygons().FindPolygonForNewElement(&polygon, at, 0, 1) && polygon != nullptr) {
        if (polygon->IsAREL()) {
            UserMessage(kArelAtardRefused, "Error");
            return false;
        }
        const int bed = values->CurrentSBed();
        const int top = values->LBoundaryTop() ? 1 : 0;
        // Bed 0 means that the current boundary has no separating bed. A leaky point is tied to a
        // bed number, so there is nothing to put it on.
        if (m_kindToAdd == kinds::kAtLeaky.kind && bed == 0) {
            UserMessage(kNoLeakyBoundary, "Error");
        } else if (m_kindToAdd == kinds::kAtLeaky.kind) {
            // Asked before newToolAtard, so that a refusal uses up neither a slot nor a label
            // number.
            if (!m_atards.CanAddAtard(kinds::kAtLeaky.name, polygon, 1)) return false;
            ATLeaky_c* point = newToolAtard(m_atards, m_atards.LeakyATs(),
                                            &AquitardContainer_c::AllocateLeakyATs, polygon, at);
            if (point == nullptr) return false;
            // A leaky point carries the bed number as its layer: on bed 2 it gets layer 2. The
            // other two kinds are given a top or bottom side instead.
            point->SetLayer(bed);
            point->OpenDialog();
        } else if (m_kindToAdd == kinds::kAtRes.kind) {
            if (!m_atards.CanAddAtard(kinds::kAtRes.name, polygon, 1)) return false;
            ATRes_c* point = newToolAtard(m_atards, m_atards.ResistanceATs(),
                                          &AquitardContainer_c::AllocateResistanceATs, polygon, at);
            if (point == nullptr) return false;
            point->SetTop(top);
            point->OpenDialog();
        } else {
            // Any kind code other than the leaky and resistance ones ends up here and adds a head
            // point.
            if (!m_atards.CanAddAtard(kinds::kAtHead.name, polygon, 1)) return false;
            ATHead_c* point = newToolAtard(m_atards, m_atards.HeadATs(),
                                           &AquitardContainer_c::AllocateHeadATs, polygon, at);
            if (point == nullptr) return false;
            point->SetTop(top);
            point->OpenDialog();
        }
    }
    // A new point may supply the aquitard data that VARELs and well-area sequences wait for.
    host.GetViewPort()->BeginUpdate();
    // Keep this between BeginUpdate and EndUpdate, and put no return between the two, or the pair
    // would be left unbalanced.
    host.RecheckAfterEdit(FamilyId::Aquitards);
    host.GetViewPort()->EndUpdate();
    return true;
}

bool AddATTool_c::RightMouseDown(float x, float y) {
    return toggleAtardSelectionByTool(m_atards, x, y);
}

// The input field has already written the typed number into the shared default, so a refusal must
// overwrite it. With 0.5 accepted and -1 typed, the default goes back to 0.5 and the result is
// false; with 2 typed, 2 becomes the value to go back to.
bool AddATTool_c::AcceptDefaultDelta() {
    if (!IsValidAtardDelta(static_cast<double>(AT_c::s_defaultDelta))) {
        AT_c::s_defaultDelta = m_acceptedDelta;
        UserMessage(kAtardDeltaRefused, "Error");
        return false;
    }
    m_acceptedDelta = AT_c::s_defaultDelta;
    return true;
}

void AddATTool_c::ShowOptionsDialog() {
    ModelValues* values = m_atards.Host().GetValues();
    CenterNextWindow(&m_recenterOptions);
    if (ImGui::Begin("Add Aquitard Elements", &m_showOptions, ImGuiWindowFlags_AlwaysAutoResize)) {
        CenteredLabelWithInt("All Aquitards will be added in Layer ", values->Layer());
        CenteredLabel(std::string("on the ") + (values->LBoundaryTop() ? "Top" : "Bottom") +
                      " of the aquifer");
        ImGui::PushItemWidth(InputFieldWidth());
        FocusFirstFieldOnAppear();
        InputFloatField("Default Delta", &AT_c::s_defaultDelta, "%.3f");
        // This asks about the item submitted last, so it must directly follow the delta field.
        // Waiting until the field is left keeps a half-typed number from being refused.
        if (ImGui::IsItemDeactivatedAfterEdit()) AcceptDefaultDelta();
        ImGui::Separator();
        // Ties a radio button to its input field and kind code. The value pointer leads to the
        // shared default itself, so the field edits it in place and nothing has to be copied back.
        struct Choice {
            const char* radio;
            const char* field;
            float* value;
            int kind;
        };
        const Choice choices[] = {
            {"Add Head Data Point for Surface Leakage", "Default Head", &AT_c::s_defaultHead,
             kinds::kAtHead.kind},
            {"Add Resistance Data Point for Surface Leakage", "Default R-Resistance",
             &AT_c::s_defaultRResistance, kinds::kAtRes.kind},
            {"Add Resistance Data Point Layer Leakage", "Default L-Resistance",
             &AT_c::s_defaultLResistance, kinds::kAtLeaky.kind},
        };
        for (const Choice& choice : choices) {
            ImGui::RadioButton(choice.radio, &m_kindToAdd, choice.kind);
            ImGui::Indent();
            // Editing a default also selects its kind: typing an L-Resistance while head points
            // are chosen switches the tool to leaky points.
            if (InputFloatField(choice.field, choice.value, "%.3f")) {
                m_kindToAdd = choice.kind;
            }
            ImGui::Unindent();
        }
        ImGui::PopItemWidth();
        ImGui::Separator();
        if (ImGui::Button("Close", ImGuiButtonSize(3))) m_showOptions = false;
        CloseOnEscape(&m_showOptions);
    }
    // ImGui requires End after Begin even when Begin returned false, so this stays outside the if.
    ImGui::End();
}

MoveATTool_c::MoveATTool_c(Toolkit_c* toolkit, AquitardContainer_c& atards)
    : DragTool_c("AT", "circle", toolkit), m_atards(atards) {
    m_tooltip = "Move an aquitard (ATARD/AT) data point";
}

// When no point is in reach nothing is held. What is held must be an AT_c, because Drag asks for
// it back as that type.
void MoveATTool_c::Pick(std::complex<double> point) {
    if (AT_c* aquitard = firstAtardNear(m_atards, point, m_hitTolerance)) Hold(aquitard);
}

// There is no containment test: a point may be dragged out of its polygon.
bool MoveATTool_c::Drag(std::complex<double> point) {
    Held<AT_c>()->Move(point);
    return true;
}

bool MoveATTool_c::RightMouseDown(float x, float y) {
    return toggleAtardSelectionByTool(m_atards, x, y);
}

bool EditSelectedAquitards(AquitardContainer_c& atards, const EditPress& press) {
    // The first list with a hit ends the chain, which keeps one press from opening dialogs of
    // several kinds.
    return OpenFirstNear(atards.ResistanceATs().selected, press.point, press.tolerance) ||
           OpenFirstNear(atards.HeadATs().selected, press.point, press.tolerance) ||
           OpenFirstNear(atards.LeakyATs().selected, press.point, press.tolerance) ||
           atards.MResATs().selected.FirstNear(press.point, press.tolerance) != nullptr ||
           atards.MHeadATs().selected.FirstNear(press.point, press.tolerance) != nullptr;
}

bool EditAquitardsAt(AquitardContainer_c& atards, const EditPress& press) {
    // The three results are stored before they are combined. Joined directly with ||, a hit on a
    // resistance point would keep the head and leaky points at the same place from opening.
    const bool resistance =
        OpenEveryNear(atards.ResistanceATs().layer, press.point, press.tolerance);
    const bool head = OpenEveryNear(atards.HeadATs().layer, press.point, press.tolerance);
    const bool leaky = OpenEveryNear(atards.LeakyATs().layer, press.point, press.tolerance);
    return resistance || head || leaky ||
           atards.MResATs().layer.FirstNear(press.point, press.tolerance) != nullptr ||
           atards.MHeadATs().layer.FirstNear(press.point, press.tolerance) != nullptr;
}

}  // namespace aem
