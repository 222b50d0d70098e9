/*
 * Edits, draws, saves and transfers the data points of an aquitard. The base class handles the
 * polygon binding, drawing and the end of a read-back, while the single and multi classes add the
 * script lines, the push to the engine and the reading. Setters raise m_modified, and a push or a
 * finished read clears it. A dialog works on file-wide buffers and the point's own position, and
 * PressDialogOk then applies them through the setters. Each concrete kind calls LeaveModel in its
 * own destructor, before the base destructor detaches the polygon.
 */
#include "gui/elements/aquitard/aquitard_objects.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/numbers.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/model/engine_answer.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

constexpr int kAtardMarkerPixels = 5;
constexpr int kAtardWhiteBackground = 6;
constexpr int kAtardDarkBackgrounds[] = {9, 17};
constexpr int kLeakyAtardPenOnDark = 3;
constexpr int kLeakyAtardPenOnWhite = 20;
constexpr int kHeadAtardPenOnDark = 1;
constexpr int kHeadAtardPenOnWhite = 18;

// The edit copies the three dialogs share: the position as the dialog found it, the label, the
// delta and the value.
std::complex<double> s_atardSavedPosition;
// One set of buffers serves whichever point's dialog is open, and PopupModal refills it on
// opening, so text typed for one point does not reach the next.
char s_atardDialogLabel[kLabelTextLength + 1] = "";
double s_atardDialogDelta = 0.0;
double s_atardDialogValue = 0.0;
bool s_recentreAtardDialog = false;

// The DELTA line before a point.
void writeAtardDelta(std::FILE* file, double delta) {
    WriteLine(file, lines::kAquitardDelta, {delta});
}

}  // namespace

float AT_c::s_defaultDelta = 0.0f;
float AT_c::s_defaultHead = 20.0f;
float AT_c::s_defaultRResistance = 1000.0f;
float AT_c::s_defaultLResistance = 1000.0f;

// AT_c.

AT_c::AT_c() : m_delta(static_cast<double>(s_defaultDelta)) {}

// The kind's destructor has already run LeaveModel. The polygon still lists the point here, and
// without the detach it would keep a pointer to a destroyed object.
AT_c::~AT_c() {
    if (m_polygon != nullptr) m_polygon->DetachElement(this);
}

// Has to run from the concrete kind's destructor: once ~AT_c is reached, virtual calls no longer
// arrive at the kind's overrides.
void AT_c::LeaveModel() {
    SetChanged();
    LeaveRegion();
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) {
        m_host->RemoveFromErrorSet(this);
    }
}

void AT_c::DrawShape() {
    DrawSquareMarker(DrawCanvas(), m_position, kAtardMarkerPixels);
}

void AT_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void AT_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

// Multi-resistance points share the foreground pen with resistance points, and multi-head points
// take the head pens. On background 9 a leaky point gets pen 3 and a head point pen 1; on
// background 6 they get 20 and 18.
void SetAtardPen(Canvas& canvas, int kind) {
    const int background = canvas.GetBackgroundColor();
    if (kind == kinds::kAtRes.kind || kind == kinds::kAtMRes.kind) {
        canvas.SetPenColor(canvas.GetForegroundColor());
        return;
    }
    const bool leaky = kind == kinds::kAtLeaky.kind;
    if (background == kAtardWhiteBackground) {
        canvas.SetPenColor(leaky ? kLeakyAtardPenOnWhite : kHeadAtardPenOnWhite);
    } else if (std::ranges::find(kAtardDarkBackgrounds, background) !=
               std::end(kAtardDarkBackgrounds)) {
        canvas.SetPenColor(leaky ? kLeakyAtardPenOnDark : kHeadAtardPenOnDark);
    }
}

void AT_c::DrawWithStatusPen() {
    // Selection is tested before the error state, so a selected point in the error set shows the
    // selection colour.
    if (IsSelected() != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
    } else if (HasError()) {
        DrawCanvas().SetPenColor(pen::kError);
    } else {
        SetAtardPen(DrawCanvas(), GetKind());
    }
    DrawShape();
}

int AT_c::IsOnLayer(int layer, int isTop) const {
    return layer == m_layer && isTop == m_topOrBoundary ? 1 : 0;
}

void AT_c::PutPolygon(Polygon_c* polygon) {
    // Binding again to the same polygon would attach the point twice and flag an unchanged point
    // as modified. A null polygon just detaches it.
    if (polygon == m_polygon) return;
    // A point filed with two polygons would be deleted twice.
    if (m_polygon != nullptr) m_polygon->DetachElement(this);
    m_polygon = polygon;
    if (polygon != nullptr) polygon->AttachElement(this);
    m_modified = 1;
}

int AT_c::PutPolygonInZYFON(int layer, int polygonNumber, int, int) {
    // The caller counts polygons from 0 and the engine from 1, so polygon 0 goes over as 1. The
    // engine takes its integers by address, hence the local.
    int engineNumber = polygonNumber + 1;
    return ENGNatputpolygon(&layer, &engineNumber);
}

void AT_c::SetDelta(double delta) {
    // A change below five significant digits is dropped: with 1000 stored, 1000.001 leaves both
    // the value and m_modified as they were.
    if (zyfon::sameTo5Digits(delta, m_delta)) return;
    m_delta = delta;
    m_modified = 1;
}

void AT_c::SetTop(int top) {
    if (top == m_topOrBoundary) return;
    m_topOrBoundary = top;
    m_modified = 1;
}

void AT_c::FinishRead(int polygonNumber, const int* label, int labelLength) {
    if (m_host != nullptr) PutPolygon(m_host->Polygons().PolygonOfEngineNumber(polygonNumber));
    SetLabelFromZYFON(label, labelLength);
    UpdateRegion();
    // Has to come last, because PutPolygon above, and SetPairs in the multi kinds' read, raise the
    // flag for data that now matches the engine.
    m_modified = 0;
}

// The single kinds.

void ATSingle_c::WriteInput(std::FILE* file) {
    // The engine carries a delta on to the points that follow, so each point writes its own or it
    // would inherit its predecessor's.
    writeAtardDelta(file, m_delta);
    WriteLine(file, lines::kAquitardPoint, {m_position.real(), m_position.imag(), m_value},
              GetScriptLabel());
}

// Works on local copies, since the engine takes addresses. A bottom point on layer 3 sends layer
// 3, side 2, boundary 0; a leaky point on bed 2 sends layer 2, side 1, boundary 2, because its bed
// number is nonzero. The polygon index is sent as it stands, so it must be current before the
// push.
void ATSingle_c::PutInZYFON() {
    int kind = EngineKind();
    int layer = GetLayer();
    int side = EngineSide();
    int boundary = m_topOrBoundary;
    int polygon = m_zyfonPolygonIndex;
    std::complex<double> position = m_position;
    double delta = m_delta;
    double value = m_value;
    int rows = 0;
    const EngineAnswer answer(m_host);
    answer.Take(this, ENGNatput(&kind, &layer, &side, &boundary, &polygon, &position, &delta,
                                &value, nullptr, nullptr, &rows, m_zyfonLabel));
    m_modified = 0;
}

void ATSingle_c::FromZYFON(int n) {
    int kind = EngineKind();
    int rows = 0;
    int polygon = 0;
    int label[kLabelLength]{};
    int labelLength = 0;
    // The engine writes straight into the members. A single kind has no table, so both pair arrays
    // are null.
    ENGNatsend(&kind, &m_layer, &m_topOrBoundary, &n, &m_position, &m_delta, &m_value, nullptr,
               nullptr, &rows, &polygon, label, &labelLength);
    m_positionSet = 1;
    FinishRead(polygon, label, labelLength);
}

void ATSingle_c::SetValue(double value) {
    if (zyfon::sameTo5Digits(value, m_value)) return;
    m_value = value;
    m_modified = 1;
}

float ATSingle_c::DrawDialogHeader() {
    CenteredLabelWithInt("Layer ", GetLayer());
    return CenteredLabel(std::string(IsTop() != 0 ? "Top" : "Bottom") + " Boundary");
}

// The layer is the bed number and IsTop is 0 for a leaky point, so bed 2 reads "Layer 2, Bottom
// Boundary" above "(Separating Bed 2)".
float ATLeaky_c::DrawDialogHeader() {
    const float first = CenteredLabel("Layer " + std::to_string(GetLayer()) + ", " +
                                      (IsTop() != 0 ? "Top" : "Bottom") + " Boundary");
    const float second =
        CenteredLabel("(Separating Bed " + std::to_string(GetTopOrBoundary()) + ")");
    return std::max(first, second);
}

// Called again for each frame while the dialog is up. The opening branch runs once per opening and
// loads the buffers; later calls redraw the fields and keep what was typed.
void ATSingle_c::PopupModal() {
    const char* title = DialogTitle();
    if (IsPopupToOpen()) {
        SetPopupToOpen(false);
        // Drawn as an error and kept out of the pushes while the dialog is open.
        AEMObject_c::MarkError();
        s_atardSavedPosition = m_position;
        std::string label;
        CopyLabelToBuffer(&label);
        std::snprintf(s_atardDialogLabel, sizeof s_atardDialogLabel, "%s", label.c_str());
        s_atardDialogDelta = m_delta;
        s_atardDialogValue = m_value;
        ImGui::OpenPopup(title);
    }
    // Another modal (a message) closes the popup under it: it opens again when it is served next.
    if (IsDialogOpen() && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    CenterNextWindow(&s_recentreAtardDialog);
    // ImGui wants EndPopup only after BeginPopupModal returned true, so this exit skips it while
    // the one below must call it.
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (!IsDialogOpen()) {
        // Closed by PressDialogOk outside the button.
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const float header = DrawDialogHeader();
    const float coordinates = InputCoordinates(&m_position, "");
    ImGui::Separator();
    ImGui::PushItemWidth(InputFieldWidth());
    FocusFirstFieldOnAppear();
    ImGui::InputText("Label", s_atardDialogLabel, sizeof s_atardDialogLabel);
    InputDoubleField("Delta", &s_atardDialogDelta, "%.3f", 0,
                     lines::kAquitardDelta.Field("D").kept);
    InputDoubleField(ValueLabel(), &s_atardDialogValue, "%.3f", 0,
                     lines::kAquitardPoint.Field("VALUE").kept);
    ImGui::PopItemWidth();
    ImGui::Separator();
    // The OK button is as wide as the coordinate fields for a head point, follows the title for a
    // resistance point, and takes the wider of header and coordinates for a leaky one.
    float width = coordinates;
    if (GetKind() == kinds::kAtRes.kind) {
        width = ImGui::CalcTextSize(title).x - 0.5f * ImGui::GetStyle().WindowPadding.x;
    } else if (GetKind() == kinds::kAtLeaky.kind) {
        width = std::max(header, coordinates);
    }
    // PressDialogOk runs only on a click, and a refusal leaves the popup open.
    if (ImGui::Button("OK", ImGuiButtonSize(1, width)) && PressDialogOk()) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// Fills the same places the widgets write to. Call it after PopupModal has opened the dialog,
// since opening reloads the buffers and records the position to return to. Nothing but the
// position reaches the point until PressDialogOk.
void ATSingle_c::EditDialogFields(std::complex<double> position, const char* label, double delta,
                                  double value) {
    m_position = position;
    std::snprintf(s_atardDialogLabel, sizeof s_atardDialogLabel, "%s", label);
    s_atardDialogDelta = delta;
    s_atardDialogValue = value;
}

bool ATSingle_c::PressDialogOk() {
    // Checked before anything is applied, so a refusal changes nothing. Infinite and NaN deltas
    // are refused as well.
    if (!IsValidAtardDelta(s_atardDialogDelta)) {
        RefuseDialogFields(kAtardDeltaRefused, {"Delta"});
        return false;
    }
    // Lifts the mark PopupModal set on opening. Coming after the check, it keeps a point with a
    // refused delta marked.
    AEMObject_c::ClearError();
    // The fields edited the position itself: it goes back to where the dialog found it and
    // moves to the edited place through Move, so that the move counts as an edit.
    std::swap(m_position, s_atardSavedPosition);
    Move(s_atardSavedPosition);
    SetLabel(s_atardDialogLabel);
    SetDelta(s_atardDialogDelta);
    SetValue(s_atardDialogValue);
    NotifyIfChanged();
    // When OK was pressed from code, this is what makes the next PopupModal call close the popup.
    SetDialogOpen(false);
    UpdateRegion();
    return true;
}

void ATSingle_c::RecentreDialog() {
    s_recentreAtardDialog = true;
}

ATRes_c::ATRes_c() {
    // Without model values the point keeps the member default, 1 for top.
    if (ModelValues* v = Values()) m_topOrBoundary = v->LBoundaryTop() ? 1 : 0;
    m_value = static_cast<double>(s_defaultRResistance);
}

ATRes_c::~ATRes_c() {
    LeaveModel();
}

ATHead_c::ATHead_c() {
    m_value = static_cast<double>(s_defaultHead);
}

ATHead_c::~ATHead_c() {
    LeaveModel();
}

ATLeaky_c::ATLeaky_c() {
    m_topOrBoundary = 1;
    m_layer = 1;
    m_value = static_cast<double>(s_defaultLResistance);
}

ATLeaky_c::~ATLeaky_c() {
    LeaveModel();
}

// A point on bed b lies at the bottom of layer b and at the top of layer b + 1.
int ATLeaky_c::IsOnLayer(int layer, int isTop) const {
    // A point on bed 2 answers 1 for the bottom of layer 2 and for the top of layer 3.
    return ModelValues::SBed(isTop != 0, layer) == m_topOrBoundary ? 1 : 0;
}

// The bed is held in both m_topOrBoundary and m_layer. They must change together, since GetLayer
// and IsOnLayer use the first while the engine's read-back fills both.
void ATLeaky_c::SetLayer(int bed) {
    if (bed == m_topOrBoundary) return;
    m_topOrBoundary = bed;
    m_layer = bed;
    m_modified = 1;
}

// The multi kinds.

void ATMulti_c::WriteInput(std::FILE* file) {
    writeAtardDelta(file, m_delta);
    WriteLine(file, lines::kAquitardMultiPoint, {m_position.real(), m_position.imag()},
              GetScriptLabel());
    for (int i = 0; i < m_numPairs; ++i) {
        WriteLine(file, lines::kAquitardPair, {m_pairValues[i], m_pairSeparatingHeads[i]});
    }
    // Ends the pair table, and is written even when the point has no pairs.
    std::fprintf(file, "  return\n");
}

void ATMulti_c::PutInZYFON() {
    // The engine gets the table as two plain arrays of equal length, value i belonging to
    // separating head i.
    std::vector<double> values(static_cast<std::size_t>(m_numPairs));
    std::vector<double> separatingHeads(values.size());
    for (int i = 0; i < m_numPairs; ++i) {
        values[static_cast<std::size_t>(i)] = m_pairValues[i];
        separatingHeads[static_cast<std::size_t>(i)] = m_pairSeparatingHeads[i];
    }
    int kind = EngineKind();
    int layer = m_layer;
    int side = EngineSide();
    int boundary = m_topOrBoundary;
    int polygon = m_zyfonPolygonIndex;
    std::complex<double> position = m_position;
    double delta = m_delta;
    // A multi point has no single value, so this slot is filled with zero.
    double value = 0.0;
    int rows = m_numPairs;
    const EngineAnswer answer(m_host);
    answer.Take(this,
                ENGNatput(&kind, &layer, &side, &boundary, &polygon, &position, &delta, &value,
                          values.data(), separatingHeads.data(), &rows, m_zyfonLabel));
    m_modified = 0;
}

void ATMulti_c::FromZYFON(int n) {
    // The count is asked for first because the arrays must be sized before the engine fills them.
    // A negative answer becomes 0, as it would otherwise convert to a huge vector size.
    const int pairs = std::max(EnginePairs(n), 0);
    std::vector<double> values(static_cast<std::size_t>(pairs));
    std::vector<double> separatingHeads(values.size());
    int kind = EngineKind();
    double scratch = 0.0;
    int rows = 0;
    int polygon = 0;
    int label[kLabelLength]{};
    int labelLength = 0;
    ENGNatsend(&kind, &m_layer, &m_topOrBoundary, &n, &m_position, &m_delta, &scratch,
               values.data(), separatingHeads.data(), &rows, &polygon, label, &labelLength);
    m_positionSet = 1;
    // Takes no more rows than the arrays hold: with room for 4 pairs and 6 rows reported, 4 are
    // stored.
    SetPairs(values.data(), separatingHeads.data(), std::min(rows, pairs));
    FinishRead(polygon, label, labelLength);
}

void ATMulti_c::SetPairs(const double* values, const double* separatingHeads, int count) {
    for (int i = 0; i < count; ++i) {
        m_pairValues[i] = values[i];
        m_pairSeparatingHeads[i] = separatingHeads[i];
    }
    // A shorter table leaves old entries behind in the arrays, so readers must stop at m_numPairs.
    // Unlike SetDelta, this flags the point even if the table is the same.
    m_numPairs = count;
    m_modified = 1;
}

ATMRes_c::~ATMRes_c() {
    LeaveModel();
}

int ATMRes_c::EnginePairs(int n) const {
    return ENGNatmrespairs(&n);
}

ATMHead_c::~ATMHead_c() {
    LeaveModel();
}

int ATMHead_c::EnginePairs(int n) const {
    return ENGNatmheadpairs(&n);
}

}  // namespace aem
