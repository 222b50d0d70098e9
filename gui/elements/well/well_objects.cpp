/*
 * Draws the four kinds of wells, edits them in a modal dialog, writes their script lines and moves
 * them to and from the engine. Well_c does the shared steps, and the kinds add their own values
 * around them. A dialog edit runs from Show, which fills edit copies common to both dialogs, to
 * PressOk, which applies them through the setters; those copies serve one open dialog at a time. A
 * read-back runs ResetForRead, then ReadWellFromZYFON, which ends in FinishRead. The put routines
 * and FinishRead clear m_modified, while the setters raise it.
 */
#include "gui/elements/well/well_objects.h"
#include "gui/model/family_host.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "engine/bridge/numbers.h"
#include "gui/bridge/well_routines.h"
#include "gui/model/engine_answer.h"
#include "gui/model/error_set.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"

namespace aem {

namespace {

constexpr int kWellMarkerPixels = 4;
constexpr int kHeadWellPenOnWhite = 18;
constexpr int kHeadWellPenOnDark = 1;
constexpr int kWhiteBackground = 6;
constexpr int kDarkBackgrounds[] = {9, 17};

// The engine keeps a well's position, radius, discharge, head and start time in single
// precision: they are written as that single-precision value to 9 significant digits (and a
// second save of the model read back writes the same digits). The specific yield is kept in
// double precision and written to 17 digits.

// The edit copies both well dialogs share: the position as the dialog found it, the label and
// the radius.
std::complex<double> s_dialogSavedPosition;
char s_dialogLabel[kLabelTextLength + 1] = "";
double s_dialogRadius = 0.0;

}  // namespace

// Background 6 gives pen 18, and 9 or 17 gives pen 1; on another background, such as 3, the pen
// set before the call stays in force.
void SetHeadWellPen(Canvas& canvas) {
    const int background = canvas.GetBackgroundColor();
    if (background == kWhiteBackground) {
        canvas.SetPenColor(kHeadWellPenOnWhite);
    } else if (std::ranges::find(kDarkBackgrounds, background) != std::end(kDarkBackgrounds)) {
        canvas.SetPenColor(kHeadWellPenOnDark);
    }
}

// Well_c.

void Well_c::LeaveModel() {
    // Runs from the destructors of the kinds, not from a base destructor, where virtual calls
    // would no longer reach the kind. A well without a host skips the error set.
    SetChanged();
    LeaveRegion();
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) {
        m_host->RemoveFromErrorSet(this);
    }
}

void Well_c::DrawShape() {
    DrawFilledSquareMarker(DrawCanvas(), m_position, kWellMarkerPixels);
}

// Sets no pen, so the marker takes the one the caller left on the canvas.
void Well_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void Well_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

// The order of the tests is the priority: a well both selected and in error shows as selected. A
// multi-aquifer well derives from GivenWell_c but has kind 30, not 11, so it does not take the
// given wells' pen.
void Well_c::DrawWithStatusPen() {
    if (IsSelected() != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
    } else if (HasError()) {
        DrawCanvas().SetPenColor(pen::kError);
    } else if (GetKind() == kinds::kGivenWell.kind) {
        DrawCanvas().SetPenColor(kGivenWellPen);
    } else if (GetKind() == kinds::kHeadWell.kind) {
        SetHeadWellPen(DrawCanvas());
    }
    DrawShape();
}

void Well_c::SetRadius(double radius) {
    // Single-precision noise is no edit: 0.3 against 0.30000001 returns here and leaves m_modified
    // alone, while 0.3 against 0.31 is stored.
    if (zyfon::sameTo5Digits(radius, m_radius)) return;
    m_radius = radius;
    m_modified = 1;
}

void Well_c::ResetWellForRead() {
    // Pairs with UpdateRegion in FinishRead, which enters the well again once its new position is
    // known.
    LeaveRegion();
    m_layer = 1;
    m_radius = 0.01;
}

void Well_c::FinishRead(const int* label, int labelLength) {
    SetLabelFromZYFON(label, labelLength);
    UpdateRegion();
    // Cleared last, so that whatever the label and region steps do to the flag, a well just read
    // does not count as edited.
    m_modified = 0;
}

// The dialog of given and head wells.

template <typename Setter>
bool WellDialog_c::PressOk(Well_c& well, Setter setValue) {
    // Tested before anything is applied: a refusal leaves the label, radius, value and error mark
    // as they were. Only m_position already holds the typed place.
    if (!IsValidWellRadius(s_dialogRadius)) {
        RefuseDialogFields(kWellRadiusRefused, {"Radius"});
        return false;
    }
    well.ClearError();
    // The fields edited the position itself: it goes back to where the dialog found it and
    // moves to the edited place through Move, so that the move counts as an edit.
    std::swap(well.m_position, s_dialogSavedPosition);
    // For a well found at x = 10 and typed to 12, the swap leaves m_position at 10 and the saved
    // slot at 12, so the slot now carries the target.
    well.Move(s_dialogSavedPosition);
    well.SetLabel(s_dialogLabel);
    well.SetRadius(s_dialogRadius);
    setValue(m_value);
    // Placed after position, label, radius and value, so that one call covers all four.
    well.NotifyIfChanged();
    well.SetDialogOpen(false);
    well.UpdateRegion();
    return true;
}

// The value argument is read only in the frame that opens the dialog; later frames keep what was
// typed in m_value. The position is the exception among the fields: it is edited in the well
// itself, hence the copy saved at opening.
template <typename Setter>
void WellDialog_c::Show(Well_c& well, double value, Setter setValue) {
    if (well.IsPopupToOpen()) {
        well.SetPopupToOpen(false);
        well.MarkError();
        s_dialogSavedPosition = well.m_position;
        std::string label;
        well.CopyLabelToBuffer(&label);
        // A label longer than the buffer is cut to kLabelTextLength characters and still ends in a
        // null.
        std::snprintf(s_dialogLabel, sizeof s_dialogLabel, "%s", label.c_str());
        s_dialogRadius = well.m_radius;
        m_value = value;
        ImGui::OpenPopup(m_title);
    }
    // Another modal (a message) closes the popup under it: it opens again when it is served next.
    if (well.IsDialogOpen() && !ImGui::IsPopupOpen(m_title)) ImGui::OpenPopup(m_title);
    CenterNextWindow(&m_recentre);
    // ImGui wants EndPopup only after BeginPopupModal returned true, so this return skips it and
    // the later ones do not.
    if (!ImGui::BeginPopupModal(m_title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (!well.IsDialogOpen()) {
        // Closed by PressOk outside the button.
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    CenteredLabelWithInt("Layer ", well.m_layer);
    const float width = InputCoordinates(&well.m_position, "");
    ImGui::Separator();
    ImGui::PushItemWidth(InputFieldWidth());
    FocusFirstFieldOnAppear();
    ImGui::InputText("Label", s_dialogLabel, sizeof s_dialogLabel);
    InputDoubleField("Radius", &s_dialogRadius, "%.3f", 0, lines::kGivenWell.Field("RADIUS").kept);
    InputDoubleField(m_valueLabel, &m_value, "%.3f", 0, m_valueField.kept);
    ImGui::PopItemWidth();
    ImGui::Separator();
    // PressOk runs only on a click, and the popup closes only if it accepts the radius.
    if (ImGui::Button("OK", ImGuiButtonSize(1, width)) && PressOk(well, setValue)) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// Leaves s_dialogSavedPosition alone, so Show must have opened the dialog for this same well
// before; PressOk takes the starting place from there.
void WellDialog_c::EditFields(Well_c& well, std::complex<double> position, const char* label,
                              double radius, double value) {
    well.m_position = position;
    std::snprintf(s_dialogLabel, sizeof s_dialogLabel, "%s", label);
    s_dialogRadius = radius;
    m_value = value;
}

void Well_c::WriteValueLine(std::FILE* file, const LineKind& line, double value) const {
    WriteLine(file, line, {m_position.real(), m_position.imag(), value, m_radius},
              GetScriptLabel());
}

// The engine routine takes addresses, so it gets local copies and cannot reach the well's own
// fields.
void Well_c::PutWithValue(zyfon::WellKind kind, int layers, double value) {
    int code = static_cast<int>(kind);
    int layer = m_layer;
    std::complex<double> position = m_position;
    double radius = m_radius;
    int label[kLabelLength];
    std::copy(std::begin(m_zyfonLabel), std::end(m_zyfonLabel), label);
    const EngineAnswer answer(m_host);
    answer.Take(this, ENGNlfwlput(&layer, &layers, &code, &position, &radius, &value, label));
    m_modified = 0;
}

// GivenWell_c.

WellDialog_c GivenWell_c::s_dialog("Given-Strength Well", "Strength", lines::kGivenWell.Field("Q"));

GivenWell_c::~GivenWell_c() {
    DeleteWarelSequence();
    LeaveModel();
}

void GivenWell_c::WriteInput(std::FILE* file) {
    WriteValueLine(file, lines::kGivenWell, m_strength);
}

void GivenWell_c::PopupModal() {
    s_dialog.Show(*this, m_strength, [this](double strength) { SetStrength(strength); });
}

void GivenWell_c::PutInZYFON() {
    PutWithValue(zyfon::WellKind::kGiven, 1, m_strength);
}

void GivenWell_c::ReadWellFromZYFON(int n) {
    int label[kLabelLength];
    int labelLength = 0;
    // The engine fills the members directly, past SetStrength; label and length stay local because
    // FinishRead converts them.
    ENGNwlsendgiven(&m_layer, &n, &m_position, &m_radius, &m_strength, label, &labelLength);
    FinishRead(label, labelLength);
}

void GivenWell_c::ResetForRead() {
    DeleteWarelSequence();
    ResetWellForRead();
    m_strength = 0.0;
    m_selected = 0;
    SetChanged();
}

void GivenWell_c::SetStrength(double strength) {
    if (zyfon::sameTo5Digits(strength, m_strength)) return;
    m_strength = strength;
    m_modified = 1;
}

void GivenWell_c::EditDialogFields(std::complex<double> position, const char* label, double radius,
                                   double strength) {
    s_dialog.EditFields(*this, position, label, radius, strength);
}

void GivenWell_c::PressDialogOk() {
    // The result is dropped; after a refused radius the dialog simply stays open.
    s_dialog.PressOk(*this, [this](double strength) { SetStrength(strength); });
}

// HeadWell_c.

WellDialog_c HeadWell_c::s_dialog("Head-Specified Well", "Head", lines::kHeadWell.Field("HEAD"));

HeadWell_c::~HeadWell_c() {
    LeaveModel();
}

void HeadWell_c::WriteInput(std::FILE* file) {
    WriteValueLine(file, lines::kHeadWell, m_head);
}

void HeadWell_c::PopupModal() {
    s_dialog.Show(*this, m_head, [this](double head) { SetHead(head); });
}

void HeadWell_c::PutInZYFON() {
    PutWithValue(zyfon::WellKind::kHead, 1, m_head);
}

void HeadWell_c::ReadWellFromZYFON(int n) {
    int label[kLabelLength];
    int labelLength = 0;
    ENGNwlsendhead(&m_layer, &n, &m_position, &m_radius, &m_head, label, &labelLength);
    FinishRead(label, labelLength);
}

void HeadWell_c::ResetForRead() {
    ResetWellForRead();
    m_head = 0.0;
    SetChanged();
}

void HeadWell_c::SetHead(double head) {
    // Significant digits count, not decimals: at a head of 12345 a change of 0.01 is ignored.
    if (zyfon::sameTo5Digits(head, m_head)) return;
    m_head = head;
    m_modified = 1;
}

void HeadWell_c::EditDialogFields(std::complex<double> position, const char* label, double radius,
                                  double head) {
    s_dialog.EditFields(*this, position, label, radius, head);
}

void HeadWell_c::PressDialogOk() {
    s_dialog.PressOk(*this, [this](double head) { SetHead(head); });
}

// MWell_c.

MWell_c::~MWell_c() {
    // ~GivenWell_c follows and calls LeaveModel again, so its steps must bear a second run.
    LeaveModel();
}

void MWell_c::WriteInput(std::FILE* file) {
    WriteLine(file, lines::kMultiWellLayers, {static_cast<double>(m_numberOfLayers)});
    WriteValueLine(file, lines::kMultiWell, m_strength);
}

void MWell_c::PutInZYFON() {
    // With m_layer 2 and three layers, the discharge is shared by layers 2, 3 and 4.
    PutWithValue(zyfon::WellKind::kMultiAquifer, m_numberOfLayers, m_strength);
}

void MWell_c::ReadWellFromZYFON(int n) {
    int label[kLabelLength];
    int labelLength = 0;
    ENGNwlsendmulti(&m_layer, &m_numberOfLayers, &n, &m_position, &m_radius, &m_strength, label,
                    &labelLength);
    FinishRead(label, labelLength);
}

void MWell_c::ResetForRead() {
    ResetWellForRead();
    // With layer 1 and count 0, ScreensLayer asks for a layer from 1 to 0, so it answers false
    // until the read fills both.
    m_numberOfLayers = 0;
    m_strength = 0.0;
    m_selected = 0;
    SetChanged();
}

// TheissWell_c.

TheissWell_c::~TheissWell_c() {
    LeaveModel();
}

void TheissWell_c::WriteInput(std::FILE* file) {
    WriteLine(file, lines::kTransientWell, {m_position.real(), m_position.imag()},
              GetScriptLabel());
    WriteLine(file, lines::kTransientWellValues,
              {m_discharge, m_radius, m_startTime, m_specificYield});
}

void TheissWell_c::PutInZYFON() {
    int layer = m_layer;
    std::complex<double> position = m_position;
    double radius = m_radius;
    double discharge = m_discharge;
    double startTime = m_startTime;
    double specificYield = m_specificYield;
    int label[kLabelLength];
    std::copy(std::begin(m_zyfonLabel), std::end(m_zyfonLabel), label);
    const EngineAnswer answer(m_host);
    // Radius comes before discharge here, but after it in the script line of WriteInput. Both are
    // doubles, so the compiler would not catch a swap.
    answer.Take(this, ENGNlfwlputtransient(&layer, &position, &radius, &discharge, &startTime,
                                           &specificYield, label));
    m_modified = 0;
}

void TheissWell_c::ReadWellFromZYFON(int n) {
    int label[kLabelLength];
    int labelLength = 0;
    ENGNwlsendtransient(&m_layer, &n, &m_position, &m_radius, &m_discharge, &m_startTime,
                        &m_specificYield, label, &labelLength);
    FinishRead(label, labelLength);
}

void TheissWell_c::ResetForRead() {
    ResetWellForRead();
    m_discharge = 0.0;
    m_startTime = 0.0;
    m_specificYield = 0.0;
    SetChanged();
}

}  // namespace aem
