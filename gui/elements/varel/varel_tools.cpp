/*
 * Two mouse tools and two edit hooks for the VAREL kinds. An add click finds the polygon under the
 * point, reads layer, boundary and defaults from ModelValues, takes the kind's next free slot,
 * sets the element up and lists it before its dialog opens. A drag starts from the first near
 * element in the kinds' layer lists, follows the cursor only inside that element's polygon, and
 * refreshes the polygon's storages when it ends. Both tools answer a right click through one
 * helper. The edit hooks open dialogs, first for selected elements and then for the current layer
 * side.
 */
#include "gui/elements/varel/varel_tools.h"

#include <imgui.h>

#include <complex>

#include "gui/elements/varel/varel_container.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"

namespace aem {

namespace {

// A reach on the screen, turned into model units by PixelsToUnits at each press, so it stays the
// same to the eye while the view's scale changes.
constexpr int kVarelToolPickPixels = 10;

// Fills the kind's next slot when it is empty; the element there, or null when refused.
template <typename T>
T* nextToolVarel(VarelContainer_c& varels, VarelContainer_c::VarelKind<T>& kind,
                 bool (VarelContainer_c::*allocate)(int, int)) {
    // With three elements listed in slots 0 to 2, n is 3, the first slot past them. The count is
    // not raised here: a slot filled but never listed is found non-null and used again by the next
    // add.
    const int n = kind.all.count;
    if (kind.all[n] == nullptr && !(varels.*allocate)(n, n)) return nullptr;
    return kind.all[n];
}

// The end of an add: the element is listed and counted, and its dialog opens.
template <typename T>
void listToolVarel(VarelContainer_c::VarelKind<T>& kind, T* element) {
    // The element was made for the current layer side, so it joins the layer list without a new
    // collection. The dialog opens last, on an element that is already listed and counted.
    kind.layer.Append(element);
    ++kind.all.count;
    element->OpenDialog();
}

// With the flag set and an ordinary polygon, the element uses the aquitard data when there are
// any (else the user is told what is missing); on an "AREL" polygon never, which the user is
// told when the flag is set.
template <typename HasData>
int toolAquitardFlag(bool flag, const Polygon_c* polygon, HasData hasData) {
    if (!flag) return 0;
    if (polygon->IsAREL()) {
        UserMessage(
            "AREL polygons may not use Aquitard (AT) values.\n\nThe 'Use Aquitard Data' "
            "option has been disabled for this element.",
            "Information");
        return 0;
    }
    // The lookup comes as a callable so that it, and the message it may show, runs only for a set
    // flag on an ordinary polygon.
    return hasData() ? 1 : 0;
}

// The right click of the VAREL tools.
bool toggleVarelSelectionByTool(VarelContainer_c& varels, float x, float y, double tolerance,
                                bool phreatic) {
    const std::complex<double> point(x, y);
    // The first kind that takes the click ends the chain, so of two overlapping elements of
    // different kinds only the earlier kind's is toggled.
    if (varels.SelectResistanceVAAt(point, tolerance) || varels.SelectLeakyVAAt(point, tolerance) ||
        varels.SelectGivenVAAt(point, tolerance) || varels.SelectMResVAAt(point, tolerance) ||
        (phreatic && varels.SelectPhreaticVAAt(point, tolerance))) {
        return true;
    }
    varels.Polygons().HighlightPolygonAt(point);
    return true;
}

// Returns the common base pointer, so lists of different element types can be tried one after
// another in a single variable; null when nothing is near.
template <typename T>
QV_c* firstVarelNear(VarelContainer_c::VarelKind<T>& kind, std::complex<double> point,
                     double tolerance) {
    return kind.layer.FirstNear(point, tolerance);
}

}  // namespace

// Both flags belong to the class, not to a tool object. The options window writes them directly
// and Add reads them at the next click, so elements already made keep their setting.
bool AddQVTool_c::s_useSurfaceLeakageAquitardData = true;
bool AddQVTool_c::s_useLayerLeakageAquitardData = true;

AddQVTool_c::AddQVTool_c(Toolkit_c* toolkit, VarelContainer_c& varels)
    : AddTool_c("+VA", "addqv", toolkit), m_varels(varels) {
    m_tooltip =
        "Add an variable strength area element (VAREL)\nto a polygon\n - Right-click when "
        "active for dialog";
}

// Taking up the tool shows the options window again even if it was closed during an earlier use.
bool AddQVTool_c::GainCurToolFocus() {
    m_showOptions = true;
    return true;
}

// All refusals come before the label counter is raised, so a refused click uses up no number. A
// click for which no polygon is found returns true with nothing added, while a refused element
// returns false.
bool AddQVTool_c::Add(std::complex<double> at) {
    m_hitTolerance = PixelsToUnits(kVarelToolPickPixels);
    Polygon_c* polygon = nullptr;
    if (!m_varels.Polygons().FindPolygonForNewElement(&polygon, at, 1, 1)) return true;
    if (polygon->IsAREL() && polygon->CheckArelConcavity(&at, 1) == 0) return false;
    ModelValues* values = m_varels.Host().GetValues();
    const int layer = values->Layer();
    const int top = values->LBoundaryTop() ? 1 : 0;
    int bed = 0;
    if (m_kindToAdd == kinds::kQvLeaky.kind) {
        // Only leaky elements need a bed. Bed 0 and beds from the maximum number of layers upwards
        // are refused: with a maximum of 4, beds 1 to 3 pass.
        bed = values->CurrentSBed();
        if (bed == 0 || bed >= values->IMaxNumOfLayers()) {
            UserMessage("Leaky elements cannot be added to the current aquifer boundary.", "Error");
            return false;
        }
    }
    // A reference to the container's own counter: raising it in a branch below numbers the new
    // element and moves the numbering on for the next one.
    int& counter = m_varels.VarelLabelCounter();
    if (m_kindToAdd == kinds::kQvRes.kind) {
        if (!m_varels.CanAddVarel("Resistance VA", polygon, 1)) return false;
        auto& kind = m_varels.ResistanceVAs();
        QVRes_c* element = nextToolVarel(m_varels, kind, &VarelContainer_c::AllocateResistanceVAs);
        if (element == nullptr) return false;
        ++counter;
        element->PutPolygon(polygon);
        element->SetLayer(layer);
        element->SetTop(top);
        element->Move(at);
        element->SetLabelNumber(&counter);
        element->SetThickness(values->ResVarelThickness());
        element->SetResistance(values->ResVarelResistance());
        element->SetHead(values->ResVarelHead());
        element->MarkError();
        element->SetOverspecification(0);
        // The lambda runs inside this call, so it may capture the locals by reference. It asks the
        // element itself, which by now has its polygon, layer, side and position.
        element->SetUseAquitardData(toolAquitardFlag(s_useSurfaceLeakageAquitardData, polygon, [&] {
            return element->HasAquitardDataAt(at, layer, top, 1);
        }));
        listToolVarel(kind, element);
    } else if (m_kindToAdd == kinds::kQvLeaky.kind) {
        if (!m_varels.CanAddVarel("Leaky VA", polygon, 1)) return false;
        auto& kind = m_varels.LeakyVAs();
        QVLeaky_c* element = nextToolVarel(m_varels, kind, &VarelContainer_c::AllocateLeakyVAs);
        if (element == nullptr) return false;
        ++counter;
        element->PutPolygon(polygon);
        // A leaky element is placed by its separating bed alone, where the other two kinds take a
        // layer and a top or bottom side.
        element->SetSeparatingBed(bed);
        element->Move(at);
        element->SetLabelNumber(&counter);
        element->SetPorosity(values->LeakyVarelPorosity());
        element->SetResistance(values->LeakyVarelResistance());
        element->MarkError();
        element->SetOverspecification(0);
        element->SetUseAquitardData(toolAquitardFlag(s_useLayerLeakageAquitardData, polygon, [&] {
            return element->HasAquitardDataAt(at, bed, 1);
        }));
        listToolVarel(kind, element);
    } else if (m_kindToAdd == kinds::kQvGiven.kind) {
        if (!m_varels.CanAddVarel("Given VA", polygon, 1)) return false;
        auto& kind = m_varels.GivenVAs();
        QVGiven_c* element = nextToolVarel(m_varels, kind, &VarelContainer_c::AllocateGivenVAs);
        if (element == nullptr) return false;
        ++counter;
        element->PutPolygon(polygon);
        element->SetLayer(layer);
        element->SetTop(top);
        // The strength is given rather than solved for, so this branch sets no error mark and no
        // aquitard flag.
        element->SetStrength(values->GivenVarelStrength());
        element->Move(at);
        element->SetLabelNumber(&counter);
        element->SetOverspecification(0);
        listToolVarel(kind, element);
    }
    // A kind that matches none of the three branches also ends here, with nothing added and the
    // counter unchanged.
    return true;
}

bool AddQVTool_c::RightMouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kVarelToolPickPixels);
    // With false, phreatic elements are passed over, and a click on one falls through to the
    // polygon highlight; the move tool passes true.
    return toggleVarelSelectionByTool(m_varels, x, y, m_hitTolerance, false);
}

void AddQVTool_c::ShowOptionsDialog() {
    // Applies to the next window begun, so it has to come before Begin.
    CenterNextWindow(&m_recenterOptions);
    if (ImGui::Begin("Add VARELs", &m_showOptions, ImGuiWindowFlags_AlwaysAutoResize)) {
        ModelValues* values = m_varels.Host().GetValues();
        CenteredLabelWithInt("All VARELs will be added in Layer ", values->Layer());
        CenteredLabel(values->LBoundaryTop() ? "on the Top of the aquifer"
                                             : "on the Bottom of the aquifer");
        ImGui::Separator();
        FocusFirstFieldOnAppear();
        // RadioButton returns true only in the frame it is pressed. Its lit state is worked out
        // from m_kindToAdd, so at most one of the three buttons is lit.
        if (ImGui::RadioButton("Add Surface-Leakage (Resistance) VARELs",
                               m_kindToAdd == kinds::kQvRes.kind)) {
            m_kindToAdd = kinds::kQvRes.kind;
        }
        ImGui::Indent();
        ImGui::Checkbox("Use Surface-Leakage Aquitard Data", &s_useSurfaceLeakageAquitardData);
        ImGui::Unindent();
        if (ImGui::RadioButton("Add Given-Strength VARELs", m_kindToAdd == kinds::kQvGiven.kind)) {
            m_kindToAdd = kinds::kQvGiven.kind;
        }
        if (ImGui::RadioButton("Add Layer-Leakage (Leaky) VARELs ",
                               m_kindToAdd == kinds::kQvLeaky.kind)) {
            m_kindToAdd = kinds::kQvLeaky.kind;
        }
        ImGui::Indent();
        ImGui::Checkbox("Use Layer-Leakage Aquitard Data", &s_useLayerLeakageAquitardData);
        ImGui::Unindent();
        ImGui::Separator();
        if (ImGui::Button("Close", ImGuiButtonSize(3))) m_showOptions = false;
        CloseOnEscape(&m_showOptions);
    }
    // ImGui requires End for every Begin, even when Begin returns false for a collapsed window, so
    // this stays outside the if.
    ImGui::End();
}

MoveQVTool_c::MoveQVTool_c(Toolkit_c* toolkit, VarelContainer_c& varels)
    : DragTool_c("VA", "circle", toolkit), m_varels(varels) {
    m_tooltip = "Move a variable strength area element (VAREL)";
}

// The order of the kinds decides which of several overlapping elements is taken. At most one is
// held, and none when nothing lies within the tolerance.
void MoveQVTool_c::Pick(std::complex<double> point) {
    VarelContainer_c& varels = m_varels;
    QV_c* varel = firstVarelNear(varels.ResistanceVAs(), point, m_hitTolerance);
    if (varel == nullptr) varel = firstVarelNear(varels.LeakyVAs(), point, m_hitTolerance);
    if (varel == nullptr) varel = firstVarelNear(varels.GivenVAs(), point, m_hitTolerance);
    if (varel == nullptr) varel = firstVarelNear(varels.MResVAs(), point, m_hitTolerance);
    if (varel == nullptr) varel = firstVarelNear(varels.PhreaticVAs(), point, m_hitTolerance);
    if (varel != nullptr) Hold(varel);
}

// An element stays inside its polygon; an area element's control point does not move at all.
bool MoveQVTool_c::Drag(std::complex<double> point) {
    // Drag and Drop count on Pick having held an element: the pointer is used without a null test.
    QV_c* varel = Held<QV_c>();
    Polygon_c* polygon = varel->GetPolygon();
    if (polygon->IsAREL()) {
        UserMessage("The control points of ARELs cannot be moved.", "Error");
        // Ends the hold, so that further cursor movement does not bring the message up again.
        LetGo();
        return false;
    }
    // A point outside is skipped but the drag goes on: the element waits at its last inside
    // position and follows again once the cursor returns.
    if (polygon->IsPointInside(point)) varel->Move(point);
    return true;
}

void MoveQVTool_c::Drop(std::complex<double> point) {
    QV_c* varel = Held<QV_c>();
    Polygon_c* polygon = varel->GetPolygon();
    // The same limits as in Drag, but without a message; a release outside the polygon leaves the
    // element where Drag last put it.
    if (!polygon->IsAREL() && polygon->IsPointInside(point)) varel->Move(point);
}

void MoveQVTool_c::DragEnded(const std::vector<AEMObject_c*>& held) {
    ViewPort* view = m_varels.Host().GetViewPort();
    view->BeginUpdate();
    // Pick holds a single QV_c, so the front entry is the whole list and the cast is valid.
    static_cast<QV_c*>(held.front())->GetPolygon()->UpdateStorages();
    view->EndUpdate();
}

bool MoveQVTool_c::Released(bool) {
    ViewPort* view = m_varels.Host().GetViewPort();
    view->BeginUpdate();
    m_varels.CheckVarelAquitardDefaults(1);
    view->EndUpdate();
    return true;
}

bool MoveQVTool_c::RightMouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kVarelToolPickPixels);
    return toggleVarelSelectionByTool(m_varels, x, y, m_hitTolerance, true);
}

bool EditSelectedVarels(VarelContainer_c& varels, const EditPress& press) {
    // Stops at the first dialog opened, in contrast to EditVarelsAt.
    return OpenFirstNear(varels.ResistanceVAs().selected, press.point, press.tolerance) ||
           OpenFirstNear(varels.LeakyVAs().selected, press.point, press.tolerance) ||
           OpenFirstNear(varels.GivenVAs().selected, press.point, press.tolerance);
}

bool EditVarelsAt(VarelContainer_c& varels, const EditPress& press) {
    // The three results are stored before they are combined; calling the functions inside the ||
    // chain would skip the leaky and given dialogs after a resistance hit.
    const bool resistance =
        OpenEveryNear(varels.ResistanceVAs().layer, press.point, press.tolerance);
    const bool leaky = OpenEveryNear(varels.LeakyVAs().layer, press.point, press.tolerance);
    const bool given = OpenEveryNear(varels.GivenVAs().layer, press.point, press.tolerance);
    return resistance || leaky || given ||
           varels.MResVAs().layer.FirstNear(press.point, press.tolerance) != nullptr ||
           varels.PhreaticVAs().layer.FirstNear(press.point, press.tolerance) != nullptr;
}

}  // namespace aem
