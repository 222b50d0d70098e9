/*
 * Implements the area elements of the window: how they are drawn, edited in a dialog, written to a
 * model script and exchanged with the engine. Setters change a field and raise the modified flag.
 * PutInZYFON then fills a VarelValues that Push hands to the engine as a varel, or as an area sink
 * when the element's polygon is keyed "AREL". The read-backs go the other way, through
 * FinishVarelRead for varels and ReadArel for area sinks, and attach the element to its polygon.
 * The dialogs share one set of edit copies, which reaches the element when OK is accepted, while
 * the position is edited in place.
 */
#include "gui/elements/varel/varel_objects.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "engine/bridge/numbers.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/model/engine_answer.h"
#include "gui/model/family_host.h"
#include "gui/model/line_kind.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

constexpr int kVarelMarkerPixels = 6;
// Background colour numbers that SetKindPen compares with the canvas's; on a background in neither
// this constant nor the next list it leaves the pen as it was.
constexpr int kVarelWhiteBackground = 6;
constexpr int kVarelDarkBackgrounds[] = {9, 17};
constexpr int kVarelGivenPen = 10;
// The coefficients of a phreatic storage's side.
constexpr int kPhreaticTerms = 6;

// Sets the field and the modified flag when the value differs to five significant digits.
void setVarelValue(double* field, double value, int* modified) {
    // A change below the fifth digit is dropped and the old value stays: 100.002 given for a
    // stored 100.001 neither changes the field nor marks the element. Reopening a dialog and
    // pressing OK therefore does not mark an element whose values were not really edited.
    if (zyfon::sameTo5Digits(value, *field)) return;
    *field = value;
    *modified = 1;
}

// Compares exactly, as it serves whole numbers: yes/no flags, top flags and, through
// SetSeparatingBed, the bed number of a leaky element.
void setVarelFlag(int* field, int value, int* modified) {
    if (*field == value) return;
    *field = value;
    *modified = 1;
}

// The engine's side code of a top flag.
int varelSide(int top) {
    // Any non-zero flag counts as top and gives 1, zero gives 2. The flag must not be a leaky
    // element's m_topOrBoundary, which holds a bed number; QVLeaky_c passes its side to Push
    // directly.
    return top != 0 ? 1 : 2;
}

// The window keeps an area sink as a varel object of the kind of the same name, whose engine type
// is its varel kind: the engine's area-sink routines take the area-sink kind of that varel kind.
// A varel kind no area sink has (storage, a constant-strength element) gives 0, no kind.
constexpr int areaSinkKindOfVarel(int varelKind) {
    using zyfon::AreaSinkKind;
    // The number is cast without a check, so one that matches no enumerator passes every case and
    // reaches the 0 at the end.
    switch (static_cast<zyfon::VarelKind>(varelKind)) {
        case zyfon::VarelKind::kGiven:
            return static_cast<int>(AreaSinkKind::kGiven);
        case zyfon::VarelKind::kResistance:
            return static_cast<int>(AreaSinkKind::kResistance);
        case zyfon::VarelKind::kMultiResistance:
            return static_cast<int>(AreaSinkKind::kMultiResistance);
        case zyfon::VarelKind::kLeaky:
            return static_cast<int>(AreaSinkKind::kLeaky);
        // Named instead of left to a default, so that a compiler that checks switches over enums
        // can point out a kind added later without a case here.
        case zyfon::VarelKind::kStorage:
            break;
    }
    return 0;
}
// The area sink of each of the four kinds an AREL can be.
static_assert(areaSinkKindOfVarel(kinds::kQvGiven.zyfonType) ==
              static_cast<int>(zyfon::AreaSinkKind::kGiven));
static_assert(areaSinkKindOfVarel(kinds::kQvRes.zyfonType) ==
              static_cast<int>(zyfon::AreaSinkKind::kResistance));
static_assert(areaSinkKindOfVarel(kinds::kQvMRes.zyfonType) ==
              static_cast<int>(zyfon::AreaSinkKind::kMultiResistance));
static_assert(areaSinkKindOfVarel(kinds::kQvLeaky.zyfonType) ==
              static_cast<int>(zyfon::AreaSinkKind::kLeaky));

// Asks by point, so the answer follows the position given and not the polygon the element is
// attached to. The PolygonHasAquitardData methods count in the attached polygon instead.
bool hasAtardAt(FamilyHost* host, const char* kind, std::complex<double> point, int layer,
                int isTop) {
    return host->Polygons().HasElementOfKindAt(kind, point, layer, isTop) != 0;
}

// The texts of the three VAREL dialogs, and the precision the engine keeps each of their values
// in, as the lines of a VAREL and of an AREL give it.
struct VarelDialogKind {
    const char* varelTitle;
    const char* arelTitle;
    // Entry i is the precision of VarelDialogState::values[i], so its order must match the list of
    // values that PopupModal gives to openVarelDialog and the indices that PressDialogOk reads.
    std::array<zyfon::KeptAs, 3> varelKept;
    std::array<zyfon::KeptAs, 3> arelKept;
};
// The order is thickness, resistance, head. The second value is called RESISTIVITY on the VAREL
// line and RESISTANCE on the AREL line, but both stand for the same field, m_resistance.
constexpr VarelDialogKind kResistanceDialog{
    "Resistance VAREL",
    "Resistance AREL",
    {lines::kVarelResistance.Field("THICKNESS").kept,
     lines::kVarelResistance.Field("RESISTIVITY").kept, lines::kVarelResistance.Field("HEAD").kept},
    {lines::kArelResistance.Field("THICKNESS").kept,
     lines::kArelResistance.Field("RESISTANCE").kept, lines::kArelResistance.Field("HEAD").kept}};
// Two values only, porosity and resistance; the third entry is left at its default and the leaky
// dialog does not read it.
constexpr VarelDialogKind kLeakyDialog{
    "Leakage VAREL",
    "Leakage AREL",
    {lines::kVarelLeaky.Field("POROSITY").kept, lines::kVarelLeaky.Field("RESISTIVITY").kept},
    {lines::kArelLeaky.Field("POROSITY").kept, lines::kArelLeaky.Field("RESISTANCE").kept}};
constexpr VarelDialogKind kGivenDialog{"Given-Strength VAREL",
                                       "Given-Strength AREL",
                                       {lines::kVarelGiven.Field("DISCHARGE/UNIT AREA").kept},
                                       {lines::kArelGiven.Field("SIGMA").kept}};

// The edit copies the dialogs share: only one dialog is open at a time.
struct VarelDialogState {
    // The position when the dialog opened. It is needed because the coordinate fields write
    // straight into the element, see applyVarelDialogPosition.
    std::complex<double> savedPosition;
    char label[kLabelTextLength + 1] = "";
    const char* title = "";
    // A kind with fewer than three values fills the first slots only; the others still hold what
    // an earlier dialog left there and must not be read.
    double values[3] = {0.0, 0.0, 0.0};
    std::array<zyfon::KeptAs, 3> kept{};  // the precision the engine keeps each value in
    bool useAquitard = false;
    bool isArel = false;
    bool recentre = false;
};
// Outlives the dialog: the contents stay until the next openVarelDialog overwrites them, so they
// mean something only between that call and the dialog's end.
VarelDialogState s_varelDialog;

// The first frame of a dialog: the element and its polygon join the error set while it is open,
// and the edit copies take the element's label and values.
void openVarelDialog(QV_c& element, const VarelDialogKind& kind, std::complex<double> position,
                     std::initializer_list<double> values, bool useAquitard) {
    // Taken back at once: PopupModal comes here whenever this flag is set, and a second call on
    // the next frame would overwrite what the user has typed.
    element.SetPopupToOpen(false);
    element.MarkError();
    s_varelDialog.savedPosition = position;
    std::string label;
    element.CopyLabelToBuffer(&label);
    // Cuts a label longer than kLabelTextLength characters and ends the text with a null in any
    // case.
    std::snprintf(s_varelDialog.label, sizeof s_varelDialog.label, "%s", label.c_str());
    int i = 0;
    // The list may hold at most three values, the size of the array; the position in the list
    // becomes the index used by the fields and by PressDialogOk.
    for (double v : values) s_varelDialog.values[i++] = v;
    s_varelDialog.useAquitard = useAquitard;
    s_varelDialog.isArel = element.IsAREL();
    s_varelDialog.kept = s_varelDialog.isArel ? kind.arelKept : kind.varelKept;
    s_varelDialog.title = s_varelDialog.isArel ? kind.arelTitle : kind.varelTitle;
    // ImGui finds a popup by its name, so beginVarelDialog has to use this same title; that is why
    // it is kept in the shared state.
    ImGui::OpenPopup(s_varelDialog.title);
}

// The field of the dialog's value i, in "%.3f" where that tells the value apart.
void varelValueField(const char* label, int i) {
    InputDoubleField(label, &s_varelDialog.values[i], "%.3f", 0,
                     s_varelDialog.kept[static_cast<std::size_t>(i)]);
}

// A value the dialog shows and does not edit: the aquitard data's, which the engine gives in
// single precision.
void shownValue(const char* label, float value) {
    ImGui::LabelText(label, "%s", zyfon::scriptNumber(value, "%f", zyfon::KeptAs::kSingle).c_str());
}

// Begins the dialog's popup; false when it is not shown this frame.
bool beginVarelDialog(QV_c& element) {
    // The element's own flag decides whether the dialog is up. If ImGui no longer has the popup
    // open while the flag is still set, it is opened again, so a dialog ends by clearing the flag,
    // as finishVarelDialog does.
    if (element.IsDialogOpen() && !ImGui::IsPopupOpen(s_varelDialog.title)) {
        ImGui::OpenPopup(s_varelDialog.title);
    }
    CenterNextWindow(&s_varelDialog.recentre);
    // No EndPopup on this way out: ImGui wants it only after a begin that returned true.
    if (!ImGui::BeginPopupModal(s_varelDialog.title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        return false;
    }
    // The flag was cleared from elsewhere while the popup was up. The popup has begun by now, so
    // it must be closed and also ended before leaving.
    if (!element.IsDialogOpen()) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return false;
    }
    // From here on the caller owes the EndPopup.
    return true;
}

// "Layer n" and "Top Boundary" or "Bottom Boundary", centred; a leaky element's dialog puts
// both on one line and its separating bed below. The widest line's width.
float varelHeader(const QV_c& element, bool leaky) {
    const char* side = element.IsTop() != 0 ? "Top" : "Bottom";
    const std::string layer = "Layer " + std::to_string(element.GetLayer());
    if (!leaky) {
        // Drawn in a statement of its own, because the arguments of std::max are evaluated in no
        // fixed order and the layer has to come above the boundary.
        const float first = CenteredLabel(layer.c_str());
        return std::max(first, CenteredLabel((std::string(side) + " Boundary").c_str()));
    }
    const float first = CenteredLabel((layer + ", " + side + " Boundary").c_str());
    // For a leaky element GetTopOrBoundary gives the number of the separating bed, not a top flag.
    const std::string bed = "(Separating Bed " + std::to_string(element.GetTopOrBoundary()) + ")";
    return std::max(first, CenteredLabel(bed.c_str()));
}

// The "Use Aquitard Data" check box and its hints; only for VARELs.
void varelAquitardCheck(bool hasData, const char* offHint, const char* onHint) {
    if (s_varelDialog.isArel) return;
    ImGui::Separator();
    // A box that is ticked stays usable even without data, so that the user can untick it. Without
    // data and ticked, disabled is false; once it is unticked, the next frame gives true and it
    // cannot be ticked again until data exist.
    const bool disabled = !hasData && !s_varelDialog.useAquitard;
    ImGui::BeginDisabled(disabled);
    ImGui::Checkbox("Use Aquitard Data", &s_varelDialog.useAquitard);
    ImGui::EndDisabled();
    // ImGui reports no hover on a disabled item unless asked to, and the hint matters most just
    // then. With data present there is no hint.
    if (!hasData && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::SetTooltip("%s", s_varelDialog.useAquitard ? onHint : offHint);
    }
}

// What "OK" does before the kind's setters: out of the error set (the element alone back into
// it when it keeps the aquitard flag without data), the edited position through Move.
void applyVarelDialogPosition(QV_c& element, bool keepInError) {
    element.ClearError();
    if (keepInError) element.Host()->AddToErrorSet(&element);
    // InputCoordinates has already written the typed point into the element. It is kept aside and
    // the opening position put back, so that the last Move goes from the old position to the new
    // one and not from the new position to itself.
    std::complex<double> edited = element.GetPosition();
    element.Move(s_varelDialog.savedPosition);
    element.Move(edited);
    element.SetLabel(s_varelDialog.label);
}

// The AREL menu refuses an area element whose resistance is not above 0, as its conditions divide
// by it; the VAREL menu takes any. The reason the dialog of the element refuses the typed
// resistance for, empty when it may stand.
std::string arelResistanceRefusal(const QV_c& element, double resistance) {
    // The second resistance counts for multi-resistance elements only, which have no dialog.
    if (!element.IsAREL() ||
        ENGNarusableresistances(areaSinkKindOfVarel(element.GetZYFONType()), resistance, 0.0)) {
        return {};
    }
    // An AREL with 0 typed gets this text, and PressDialogOk then returns before it applies
    // anything; a VAREL with 0 has left above with an empty text.
    return "The resistance of an area element must be greater than 0.";
}

// The last step of OK, after the kind's setters, so that the notice covers their changes too.
// Without clearing the dialog flag, beginVarelDialog would open the popup again on the next frame.
void finishVarelDialog(QV_c& element) {
    element.NotifyIfChanged();
    element.SetDialogOpen(false);
    element.UpdateRegion();
}

}  // namespace

// QV_c.

QV_c::~QV_c() {
    // The kind's part is destroyed already: the element cannot be drawn any more.
    if (m_host != nullptr) m_host->DropFromErrorSet(this);
    // The polygon knows the element both as an area element and through its storage; both ties
    // have to be cut before the object is gone.
    if (m_polygon != nullptr) {
        m_polygon->DetachAreaElement(this);
        m_polygon->RemoveStorage(this);
    }
}

// Called from the destructors of the kinds and not from ~QV_c: while a kind's destructor runs,
// virtual calls still reach that kind's own methods, whereas in the base destructor they would end
// at QV_c.
void QV_c::LeaveModel() {
    SetChanged();
    LeaveRegion();
}

// Sets no pen; the marker takes the one the caller chose. An overspecified element gets a marker
// of its own instead of the star.
void QV_c::DrawShape() {
    if (m_overspecification != 0) {
        DrawOverspecifiedMarker(DrawCanvas(), m_position, kVarelMarkerPixels);
    } else {
        DrawStarMarker(DrawCanvas(), m_position, kVarelMarkerPixels);
    }
}

// Draws in whatever pen is set at the moment; DrawStatus is the one that picks a pen by the
// element's state.
void QV_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void QV_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

void QV_c::SetKindPen() const {
    struct Pens {
        int kind;
        int onWhite;
        int onDark;
    };
    // Each row is a kind, its pen on the white background and its pen on the dark ones. A
    // resistance element gets pen 18 on background 6 and pen 1 on background 9 or 17.
    static constexpr Pens kPens[] = {{kinds::kQvRes.kind, 18, 1},
                                     {kinds::kQvMRes.kind, 18, 1},
                                     {kinds::kQvLeaky.kind, 20, 3},
                                     {kinds::kQvPhreatic.kind, 9, 0}};
    const int kind = GetKind();
    // A given element changes between these two kinds with the contents of its polygon, so both
    // are tested; they share one pen on every background.
    if (kind == kinds::kQvGiven.kind || kind == kinds::kQvGivenConst.kind) {
        DrawCanvas().SetPenColor(kVarelGivenPen);
        return;
    }
    const int background = DrawCanvas().GetBackgroundColor();
    for (const Pens& p : kPens) {
        if (p.kind != kind) continue;
        if (background == kVarelWhiteBackground) {
            DrawCanvas().SetPenColor(p.onWhite);
        } else if (std::ranges::find(kVarelDarkBackgrounds, background) !=
                   std::end(kVarelDarkBackgrounds)) {
            DrawCanvas().SetPenColor(p.onDark);
        }
    }
}

void QV_c::DrawWithStatusPen() {
    // Selection comes before error: an element that is both is drawn in the selection pen, and its
    // error colour shows again once it is deselected.
    if (IsSelected() != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
    } else if (HasError()) {
        DrawCanvas().SetPenColor(pen::kError);
    } else {
        SetKindPen();
    }
    DrawShape();
}

void QV_c::PutPolygon(Polygon_c* polygon) {
    // Attaching the same polygon again must not mark the element as modified or drop its storage.
    if (polygon == m_polygon) return;
    // An element belongs to one polygon: a read-back that reuses it for another leaves the old.
    if (m_polygon != nullptr) {
        m_polygon->DetachAreaElement(this);
        m_polygon->RemoveStorage(this);
    }
    m_polygon = polygon;
    if (polygon != nullptr) polygon->AttachAreaElement(this);
    // Raised for a detachment (null) as well. Callers that read from the engine settle the flag
    // themselves afterwards.
    m_modified = 1;
}

// Polygons are counted from 0 here and from 1 in the engine: polygon 0 goes out as 1, and a top
// flag of 0 as side 2. The locals exist because the engine takes addresses.
int QV_c::PutPolygonInZYFON(int layer, int polygonNumber, int isTop, int type) {
    int number = polygonNumber + 1;
    int side = varelSide(isTop);
    return ENGNqvputpolygon(&layer, &number, &side, &type);
}

// The values go by address and may come back changed, which is why QVRes_c and QVLeaky_c read
// their resistance again after the call. Type, side and bed must be in the engine's numbering
// already.
void QV_c::Push(int type, int side, int bed, int useAquitard, VarelValues* values) {
    int layer = m_layer;
    // Layer, position and label are sent as copies, so whatever the engine does with its arguments
    // cannot alter the element's fields.
    std::complex<double> position = m_position;
    int label[kLabelLength];
    std::copy(std::begin(m_zyfonLabel), std::end(m_zyfonLabel), label);
    // Made before the engine is called, as it belongs around the call; Take then receives the
    // element and whether the engine stored it.
    const EngineAnswer answer(m_host);
    bool stored = false;
    if (!IsAREL()) {
        // A varel refers to its polygon by the engine's number in m_zyfonPolygonIndex, so that
        // must be up to date before the push.
        int polygon = m_zyfonPolygonIndex;
        int overspecification = m_overspecification;
        stored = ENGNqvput(&type, &layer, &side, &bed, &useAquitard, &polygon, &position,
                           &overspecification, &values->porosity, &values->thickness,
                           &values->resistance, &values->resistance2, &values->sepHead,
                           &values->head, &values->head2, &values->strength, label);
    } else {
        // An area sink is sent with its own corners instead of a polygon number, and without
        // aquitard and overspecification flags. IsAREL has shown that there is a polygon; it must
        // have four nodes, as exactly these are read.
        int kind = areaSinkKindOfVarel(type);
        std::complex<double> corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = m_polygon->GetNode(i);
        stored = ENGNlfarput(&kind, &layer, &side, &bed, &position, &corners[0], &corners[1],
                             &corners[2], &corners[3], &values->porosity, &values->thickness,
                             &values->resistance, &values->resistance2, &values->sepHead,
                             &values->head, &values->head2, &values->strength, label);
    }
    answer.Take(this, stored);
    m_modified = 0;
}

void QV_c::FinishVarelRead(int polygonNumber, const int* label, int labelLength) {
    PutPolygon(m_host->Polygons().PolygonOfEngineNumber(polygonNumber));
    SetLabelFromZYFON(label, labelLength);
    UpdateRegion();
    // Has to come after PutPolygon, which raises the flag when the polygon changes; an element
    // just read matches the engine and needs no push.
    m_modified = 0;
}

// QVRes_c.

QVRes_c::~QVRes_c() {
    LeaveModel();
}

void QVRes_c::WriteInput(std::FILE* file) {
    const double x = m_position.real();
    const double y = m_position.imag();
    if (IsAREL()) {
        WriteCorners(file);
        WriteLine(file, lines::kArelResistance, {m_resistance, m_head, m_thickness},
                  GetScriptLabel());
    } else if (m_useAquitardData != 0) {
        // Resistance and head are left out of this form, as they come from the aquitard points of
        // the polygon.
        WriteLine(file, lines::kVarelResistanceOnData, {x, y, m_thickness}, GetScriptLabel());
    } else {
        WriteLine(file, lines::kVarelResistance, {x, y, m_resistance, m_head, m_thickness},
                  GetScriptLabel());
    }
}

void QVRes_c::PutInZYFON() {
    VarelValues v;
    v.thickness = m_thickness;
    v.resistance = m_resistance;
    v.head = m_head;
    Push(kinds::kQvRes.zyfonType, varelSide(m_topOrBoundary), 0, m_useAquitardData, &v);
    // The field takes the resistance as the engine left it. The assignment bypasses SetResistance,
    // so it does not mark the element as modified again.
    m_resistance = v.resistance;
}

void QVRes_c::SetTop(int top) {
    setVarelFlag(&m_topOrBoundary, top, &m_modified);
}

void QVRes_c::SetResistance(double resistance) {
    setVarelValue(&m_resistance, resistance, &m_modified);
}

void QVRes_c::SetHead(double head) {
    setVarelValue(&m_head, head, &m_modified);
}

void QVRes_c::SetThickness(double thickness) {
    setVarelValue(&m_thickness, thickness, &m_modified);
}

void QVRes_c::SetUseAquitardData(int use) {
    setVarelFlag(&m_useAquitardData, use, &m_modified);
}

float QVRes_c::AquitardHeadAt() {
    int layer = m_layer;
    int boundary = GetBoundary();
    std::complex<double> z = m_position;
    double value = 0.0;
    // The head is the function's result, given in single precision; value is only an argument the
    // routine needs and is not read here.
    return static_cast<float>(ENGNatfixedheads(&layer, &boundary, &z, &value));
}

float QVRes_c::AquitardResistivityAt() {
    int layer = m_layer;
    int boundary = GetBoundary();
    std::complex<double> z = m_position;
    double value = 0.0;
    return static_cast<float>(ENGNatresistivitys(&layer, &boundary, &z, &value));
}

bool QVRes_c::HasHeadDataAt(std::complex<double> point, int layer, int isTop) {
    return hasAtardAt(m_host, "Head AT", point, layer, isTop);
}

bool QVRes_c::HasResistanceDataAt(std::complex<double> point, int layer, int isTop) {
    return hasAtardAt(m_host, "Resistance AT", point, layer, isTop);
}

bool QVRes_c::HasAquitardDataAt(std::complex<double> point, int layer, int isTop, int report) {
    const bool head = HasHeadDataAt(point, layer, isTop);
    const bool resistance = HasResistanceDataAt(point, layer, isTop);
    // Both kinds of points are needed. With one missing, the choice below names it: head present
    // means the resistance points are missing, resistance present means the head points are, and
    // neither gives the general text. With report other than 1 the answer comes without a message.
    if (head && resistance) return true;
    if (report == 1) {
        const char* text =
            head ? "No Aquitard (AT) Resistivity data points for surface leakage (R-Resistivity) "
                   "have been added to this polygon.\n\nThe 'Use Aquitard Data' option has been "
                   "disabled."
            : resistance
                ? "No Aquitard (AT) Head data points for surface leakage have been added to this "
                  "polygon.\n\nThe 'Use Aquitard Data' option has been disabled."
                : "No Aquitard (AT) data points for surface leakage have been added to this "
                  "polygon.\n\nThe 'Use Aquitard Data' option has been disabled.";
        UserMessage(text, "Information");
    }
    return false;
}

bool QVRes_c::PolygonHasAquitardData() const {
    // Asks the attached polygon and shows no message, as the dialog calls it on each frame.
    // Without a polygon, or with one kind of points alone, it is false.
    return m_polygon != nullptr && m_polygon->CountElements("Head AT", m_layer, IsTop()) > 0 &&
           m_polygon->CountElements("Resistance AT", m_layer, IsTop()) > 0;
}

int QVRes_c::CheckAquitardDefaults(int report) {
    // 1 means nothing stands against the element. One that uses its own values passes without a
    // look at the polygon; with the flag set and head points only, the result is 0.
    if (m_useAquitardData == 0) return 1;
    if (IsAREL()) {
        if (report == 1) UserMessage("AREL elements may not use Aquitard (AT) data.", "Error");
        return 0;
    }
    return HasAquitardDataAt(m_position, m_layer, m_topOrBoundary, report) ? 1 : 0;
}

void QVRes_c::ReadVarelFromZYFON(int n) {
    int polygon = 0;
    int label[kLabelLength];
    int labelLength = 0;
    // The engine writes straight into the fields, past the setters, so nothing here compares old
    // and new values. n is the element's number among the engine's elements of this kind.
    ENGNqvsendres(&m_layer, &m_topOrBoundary, &n, &m_position, &m_useAquitardData,
                  &m_overspecification, &m_resistance, &m_head, &m_thickness, &polygon, label,
                  &labelLength);
    // The position came in through its address and not through a setter, so its flag has to be
    // raised by hand.
    m_positionSet = 1;
    FinishVarelRead(polygon, label, labelLength);
}

void QVRes_c::PopupModal() {
    if (IsPopupToOpen()) {
        // The order fixes the indices for the rest of the dialog: 0 is thickness, 1 resistance, 2
        // head. The fields below are shown in another order but keep these indices.
        openVarelDialog(*this, kResistanceDialog, m_position, {m_thickness, m_resistance, m_head},
                        m_useAquitardData != 0);
    }
    if (!beginVarelDialog(*this)) return;
    varelHeader(*this, false);
    // Edits the element's position directly, unlike the other fields, which work on copies.
    const float width = InputCoordinates(&m_position, "");
    ImGui::Separator();
    ImGui::PushItemWidth(InputFieldWidth());
    FocusFirstFieldOnAppear();
    ImGui::InputText("Label", s_varelDialog.label, sizeof s_varelDialog.label);
    varelValueField("Thickness", 0);
    const bool hasData = PolygonHasAquitardData();
    varelAquitardCheck(
        hasData,
        "Enable this option by adding both head and\nresistance aquitard data points to this\n"
        "element's polygon, on this aquifer boundary.",
        "This element's polygon does not have complete\n(both head and resistance) aquitard data "
        "on\nthis aquifer boundary.\n\nPlease either add aquitard data or unselect\nthe checkbox "
        "and set values for the head and\nresistance.");
    if (!s_varelDialog.useAquitard) {
        varelValueField("Head", 2);
        varelValueField("Resistance", 1);
    } else {
        // Shown only: these numbers are not put into the edit copies, so OK stores the resistance
        // and head from before and they return when the box is unticked.
        shownValue("Head", AquitardHeadAt());
        shownValue("Resistance", AquitardResistivityAt());
    }
    ImGui::PopItemWidth();
    ImGui::Separator();
    // PressDialogOk runs only on a click, and the popup closes only if it returns true; a refusal
    // leaves it open with the typed values.
    if (ImGui::Button("OK", ImGuiButtonSize(1, width)) && PressDialogOk()) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

bool QVRes_c::PressDialogOk() {
    // Tested before anything is applied, so a refusal leaves label, flags and values of the
    // element as they were.
    const std::string refusal = arelResistanceRefusal(*this, s_varelDialog.values[1]);
    if (!refusal.empty()) {
        // The name is the label PopupModal gives the field and has to change along with it.
        RefuseDialogFields(refusal, {"Resistance"});
        return false;
    }
    // The second argument is true when the box is ticked although the polygon lacks data: the
    // element then stays in the error set after OK.
    applyVarelDialogPosition(*this, !PolygonHasAquitardData() && s_varelDialog.useAquitard);
    SetThickness(s_varelDialog.values[0]);
    SetUseAquitardData(s_varelDialog.useAquitard ? 1 : 0);
    SetResistance(s_varelDialog.values[1]);
    SetHead(s_varelDialog.values[2]);
    finishVarelDialog(*this);
    return true;
}

// QVLeaky_c.

QVLeaky_c::~QVLeaky_c() {
    LeaveModel();
}

int QVLeaky_c::IsOnLayer(int layer, int isTop) const {
    // A leaky element lies in a separating bed and not on a side of a layer, so layer and side are
    // first turned into a bed number and that is compared with the element's.
    return ModelValues::SBed(isTop != 0, layer) == m_topOrBoundary ? 1 : 0;
}

void QVLeaky_c::WriteInput(std::FILE* file) {
    const double x = m_position.real();
    const double y = m_position.imag();
    if (IsAREL()) {
        WriteCorners(file);
        WriteLine(file, lines::kArelLeaky, {m_resistance, m_porosity}, GetScriptLabel());
    } else if (m_useAquitardData != 0) {
        WriteLine(file, lines::kVarelLeakyOnData, {x, y, m_porosity}, GetScriptLabel());
    } else {
        WriteLine(file, lines::kVarelLeaky, {x, y, m_resistance, m_porosity}, GetScriptLabel());
    }
}

void QVLeaky_c::PutInZYFON() {
    // For this kind the layer number is kept equal to the bed number; the read-backs set it the
    // same way.
    m_layer = m_topOrBoundary;
    VarelValues v;
    v.porosity = m_porosity;
    v.resistance = m_resistance;
    // The side is fixed at 2, the bottom, and the bed goes in an argument of its own, where the
    // other kinds pass 0.
    Push(kinds::kQvLeaky.zyfonType, 2, m_topOrBoundary, m_useAquitardData, &v);
    m_resistance = v.resistance;
}

void QVLeaky_c::SetSeparatingBed(int bed) {
    // Changes the bed only; m_layer follows at the next push, in PutInZYFON.
    setVarelFlag(&m_topOrBoundary, bed, &m_modified);
}

void QVLeaky_c::SetResistance(double resistance) {
    setVarelValue(&m_resistance, resistance, &m_modified);
}

void QVLeaky_c::SetPorosity(double porosity) {
    setVarelValue(&m_porosity, porosity, &m_modified);
}

void QVLeaky_c::SetUseAquitardData(int use) {
    setVarelFlag(&m_useAquitardData, use, &m_modified);
}

float QVLeaky_c::AquitardResistivityAt() {
    int layer = m_topOrBoundary;
    // The boundary asked for is one more than the bed: bed 2 asks for layer 2 and boundary 3.
    int boundary = m_topOrBoundary + 1;
    std::complex<double> z = m_position;
    double value = 0.0;
    return static_cast<float>(ENGNatleakyresistivitys(&layer, &boundary, &z, &value));
}

bool QVLeaky_c::HasAquitardDataAt(std::complex<double> point, int bed, int report) {
    // The bed number stands in for the layer and the side is 0; PolygonHasAquitardData has to ask
    // with the same pair. One kind of points is enough here.
    if (hasAtardAt(m_host, "Leaky AT", point, bed, 0)) return true;
    if (report == 1) {
        UserMessage(
            "No Aquitard (AT) Resistivity data points for layer leakage (L-Resistivity) "
            "have been added to this polygon.\n\nThe 'Use Aquitard Data' option has been "
            "disabled.",
            "Information");
    }
    return false;
}

bool QVLeaky_c::PolygonHasAquitardData() const {
    return m_polygon != nullptr && m_polygon->CountElements("Leaky AT", m_topOrBoundary, 0) > 0;
}

int QVLeaky_c::CheckAquitardDefaults(int report) {
    if (m_useAquitardData == 0) return 1;
    if (IsAREL()) {
        if (report == 1) UserMessage("AREL elements may not use Aquitard (AT) data.", "Error");
        return 0;
    }
    return HasAquitardDataAt(m_position, m_topOrBoundary, report) ? 1 : 0;
}

void QVLeaky_c::ReadVarelFromZYFON(int n) {
    int polygon = 0;
    int label[kLabelLength];
    int labelLength = 0;
    ENGNqvsendleaky(&m_layer, &m_topOrBoundary, &n, &m_position, &m_useAquitardData,
                    &m_overspecification, &m_resistance, &m_porosity, &polygon, label,
                    &labelLength);
    // Replaces the layer the engine has just written, so that layer and bed agree as they do after
    // a push.
    m_layer = m_topOrBoundary;
    m_positionSet = 1;
    FinishVarelRead(polygon, label, labelLength);
}

void QVLeaky_c::PopupModal() {
    if (IsPopupToOpen()) {
        openVarelDialog(*this, kLeakyDialog, m_position, {m_porosity, m_resistance},
                        m_useAquitardData != 0);
    }
    if (!beginVarelDialog(*this)) return;
    const float header = varelHeader(*this, true);
    // The header is already drawn when this line runs, so the coordinates come below it; the wider
    // of the two sets the width of the OK button.
    const float width = std::max(header, InputCoordinates(&m_position, ""));
    ImGui::Separator();
    ImGui::PushItemWidth(InputFieldWidth());
    FocusFirstFieldOnAppear();
    ImGui::InputText("Label", s_varelDialog.label, sizeof s_varelDialog.label);
    varelValueField("Porosity", 0);
    varelAquitardCheck(PolygonHasAquitardData(),
                       "Enable this option by adding resistance for\nleakage aquitard data points "
                       "to this element's\npolygon, on this aquifer boundary.",
                       "This element's polygon does not have aquitard\ndata on this aquifer "
                       "boundary.\n\nPlease either add aquitard data or unselect\nthe checkbox "
                       "and set the resistance value.");
    if (!s_varelDialog.useAquitard) {
        varelValueField("Resistance", 1);
    } else {
        shownValue("Resistance", AquitardResistivityAt());
    }
    ImGui::PopItemWidth();
    ImGui::Separator();
    if (ImGui::Button("OK", ImGuiButtonSize(1, width)) && PressDialogOk()) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

bool QVLeaky_c::PressDialogOk() {
    const std::string refusal = arelResistanceRefusal(*this, s_varelDialog.values[1]);
    if (!refusal.empty()) {
        RefuseDialogFields(refusal, {"Resistance"});
        return false;
    }
    applyVarelDialogPosition(*this, !PolygonHasAquitardData() && s_varelDialog.useAquitard);
    SetPorosity(s_varelDialog.values[0]);
    SetUseAquitardData(s_varelDialog.useAquitard ? 1 : 0);
    SetResistance(s_varelDialog.values[1]);
    finishVarelDialog(*this);
    return true;
}

// QVGiven_c.

QVGiven_c::~QVGiven_c() {
    LeaveModel();
}

bool QVGiven_c::IsConstant() const {
    // Worked out anew on each call and not stored: a second given element on the same level of the
    // polygon changes the name, kind, engine type and keyword of the first at once. Without a
    // polygon the element is not constant.
    return m_polygon != nullptr && m_polygon->HasSingleGivenVA(m_layer, m_topOrBoundary);
}

const char* QVGiven_c::GetName() const {
    return IsConstant() ? kinds::kQvGivenConst.name : kinds::kQvGiven.name;
}

int QVGiven_c::GetKind() const {
    return IsConstant() ? kinds::kQvGivenConst.kind : kinds::kQvGiven.kind;
}

int QVGiven_c::GetZYFONType() const {
    return IsConstant() ? kinds::kQvGivenConst.zyfonType : kinds::kQvGiven.zyfonType;
}

const char* QVGiven_c::GetKeyword() const {
    return IsConstant() ? "given const" : "given";
}

void QVGiven_c::WriteInput(std::FILE* file) {
    if (IsAREL()) {
        WriteCorners(file);
        WriteLine(file, lines::kArelGiven, {m_strength}, GetScriptLabel());
    } else {
        WriteLine(file, lines::kVarelGiven, {m_position.real(), m_position.imag(), m_strength},
                  GetScriptLabel());
    }
}

void QVGiven_c::PutInZYFON() {
    VarelValues v;
    v.strength = m_strength;
    // An AREL is never a constant-strength element.
    const int type = IsAREL() ? kinds::kQvGiven.zyfonType : GetZYFONType();
    // Bed and aquitard flag are both 0, as this kind uses neither; its strength is always its own
    // value.
    Push(type, varelSide(m_topOrBoundary), 0, 0, &v);
}

void QVGiven_c::SetTop(int top) {
    setVarelFlag(&m_topOrBoundary, top, &m_modified);
}

void QVGiven_c::SetStrength(double strength) {
    setVarelValue(&m_strength, strength, &m_modified);
}

void QVGiven_c::ReadVarelFromZYFON(int n) {
    int polygon = 0;
    int label[kLabelLength];
    int labelLength = 0;
    ENGNqvsendgiven(&m_layer, &m_topOrBoundary, &n, &m_position, &m_overspecification, &m_strength,
                    &polygon, label, &labelLength);
    m_positionSet = 1;
    FinishVarelRead(polygon, label, labelLength);
}

void QVGiven_c::PopupModal() {
    if (IsPopupToOpen()) {
        openVarelDialog(*this, kGivenDialog, m_position, {m_strength}, false);
    }
    if (!beginVarelDialog(*this)) return;
    varelHeader(*this, false);
    const float width = InputCoordinates(&m_position, "");
    ImGui::Separator();
    ImGui::PushItemWidth(InputFieldWidth());
    FocusFirstFieldOnAppear();
    ImGui::InputText("Label", s_varelDialog.label, sizeof s_varelDialog.label);
    varelValueField("Strength", 0);
    ImGui::PopItemWidth();
    ImGui::Separator();
    // No value is refused for this kind, so a click on OK closes the dialog in every case.
    if (ImGui::Button("OK", ImGuiButtonSize(1, width))) {
        PressDialogOk();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void QVGiven_c::PressDialogOk() {
    applyVarelDialogPosition(*this, false);
    SetStrength(s_varelDialog.values[0]);
    finishVarelDialog(*this);
}

// QVMRes_c.

QVMRes_c::~QVMRes_c() {
    LeaveModel();
}

void QVMRes_c::WriteInput(std::FILE* file) {
    if (IsAREL()) {
        // The thickness too, which the engine keeps with the element and carries to the next
        // element of the boundary that leaves it out.
        WriteCorners(file);
        WriteLine(file, lines::kArelMultiResistance,
                  {m_resistance1, m_resistance2, m_separatingHead, m_head1, m_head2, m_thickness},
                  GetScriptLabel());
    } else {
        // A VAREL writes no resistances and heads here: CheckAquitardDefaults asks for
        // multi-resistance and multi-head points in its polygon instead.
        WriteLine(file, lines::kVarelMultiResistance,
                  {m_position.real(), m_position.imag(), m_thickness}, GetScriptLabel());
    }
}

void QVMRes_c::PutInZYFON() {
    VarelValues v;
    v.thickness = m_thickness;
    // The first of each pair goes into the plain slot (resistance, head), the second into the
    // numbered one; ReadArelFromZYFON undoes the same mapping and has to stay in step.
    v.resistance = m_resistance1;
    v.resistance2 = m_resistance2;
    v.sepHead = m_separatingHead;
    v.head = m_head1;
    v.head2 = m_head2;
    Push(kinds::kQvMRes.zyfonType, varelSide(m_topOrBoundary), 0, 0, &v);
}

void QVMRes_c::SetTop(int top) {
    setVarelFlag(&m_topOrBoundary, top, &m_modified);
}

bool QVMRes_c::HasAquitardDataAt(std::complex<double> point, int layer, int isTop, int report) {
    const bool resistance = hasAtardAt(m_host, "Multi-Resistance AT", point, layer, isTop);
    const bool head = hasAtardAt(m_host, "Multi-Head AT", point, layer, isTop);
    if (resistance && head) return true;
    if (report == 1) {
        const char* text =
            head         ? "No Aquitard (AT) Multi-Resistivity data points have been added to this "
                           "polygon.\n\nPlease use the AT tool to add them."
            : resistance ? "No Aquitard (AT) Multi-Head data points have been added to this "
                           "polygon.\n\nPlease use the AT tool to add them."
                         : "No Aquitard (AT) data points for Multi-Resistance elements have been "
                           "added to this polygon.\n\nPlease use the AT tool to add them.";
        UserMessage(text, "Error");
    }
    return false;
}

int QVMRes_c::CheckAquitardDefaults(int report) {
    // An AREL carries its own resistances and heads and needs no points. A VAREL of this kind has
    // no flag to turn the points off, so it is checked each time.
    if (IsAREL()) return 1;
    return HasAquitardDataAt(m_position, m_layer, m_topOrBoundary, report) ? 1 : 0;
}

void QVMRes_c::ReadVarelFromZYFON(int n) {
    int polygon = 0;
    int label[kLabelLength];
    int labelLength = 0;
    ENGNqvsendmres(&m_layer, &m_topOrBoundary, &n, &m_position, &m_overspecification,
                   &m_resistance1, &m_resistance2, &m_separatingHead, &m_head1, &m_head2,
                   &m_thickness, &polygon, label, &labelLength);
    m_positionSet = 1;
    FinishVarelRead(polygon, label, labelLength);
}

// QVPhreaticStorage_c.

QVPhreaticStorage_c::~QVPhreaticStorage_c() {
    LeaveModel();
}

// The engine has no input for phreatic-storage elements: a model script holds none (Save reports
// them as not written).
void QVPhreaticStorage_c::WriteInput(std::FILE*) {}

PolyElementStorage_c* QVPhreaticStorage_c::NewStorage() {
    // Null when memory runs out, so the caller has to test the result.
    return new (std::nothrow) QVPhreaticStorageStorage_c(this);
}

// QVPhreaticStorageStorage_c.

void QVPhreaticStorageStorage_c::Update(std::complex<double> node1, std::complex<double> node2) {
    auto* element = static_cast<Point_c*>(m_element);
    // The coefficients are worked out again when the storage or the element has changed; an
    // element without a position is skipped, and its storage stays marked for later.
    if ((m_needsUpdate == 0 && element->IsModified() == 0) || element->IsPositionSet() == 0) {
        return;
    }
    std::complex<double> position = element->GetPosition();
    // The slots first: the engine writes as many coefficients as the array holds.
    m_coefficients[kPhreaticTerms - 1] = std::complex<double>(0.0, 0.0);
    // Read after the assignment above, which makes room up to index 5, so n is at least 6 and the
    // engine finds its slots.
    int n = m_coefficients.GetCount();
    ENGNqvphreatic(&node1, &node2, &position, &m_value, &m_coefficients[0], &n);
    // Clears the storage's own mark only; the element's modified flag is not touched here.
    m_needsUpdate = 0;
}

PolyElementStorage_c* QVPhreaticStorageStorage_c::Clone() const {
    // The copy refers to the same element and does not duplicate it. The assignment then brings
    // over the rest, coefficients and update mark included; the result is null when memory runs
    // out.
    auto* copy = new (std::nothrow) QVPhreaticStorageStorage_c(m_element);
    if (copy != nullptr) *copy = *this;
    return copy;
}

// An element whose polygon is keyed "AREL" is the one element of an area sink (AREL), kept by
// the engine's area-sink module: the test of the key, the read-back of the engine's area sinks
// with a new "AREL" polygon from their corners, and the corners written in the model script.

bool QV_c::IsAREL() const {
    return m_polygon != nullptr && m_polygon->IsAREL();
}

void QV_c::ReadArel(int type, int n, VarelValues* values, PolygonContainer_c& polygons) {
    // Both numbers are fetched because one routine serves the four kinds; only one of them is kept
    // below.
    int top = 0;
    int bed = 0;
    std::complex<double> corners[4];
    int label[kLabelLength];
    int labelLength = 0;
    int kind = areaSinkKindOfVarel(type);
    ENGNarsend(&kind, &m_layer, &top, &bed, &n, &m_position, &corners[0], &corners[1], &corners[2],
               &corners[3], &values->porosity, &values->thickness, &values->resistance,
               &values->resistance2, &values->sepHead, &values->head, &values->head2,
               &values->strength, label, &labelLength);
    m_positionSet = 1;
    // The field holds the bed for a leaky element and the top flag for the other kinds.
    m_topOrBoundary = GetKind() == kinds::kQvLeaky.kind ? bed : top;
    // The engine knows an area sink by its corners and not by a polygon, so one is made for it
    // here. The key "AREL" is what makes IsAREL true from now on.
    PutPolygon(polygons.NewPolygon(corners, 4, "AREL"));
    SetLabelFromZYFON(label, labelLength);
    UpdateRegion();
    // Left marked as modified, unlike a varel in FinishVarelRead, which ends with the flag
    // cleared.
    m_modified = 1;
}

// The engine keeps an area sink's corners and values in single precision.
void QV_c::WriteCorners(std::FILE* file) const {
    std::complex<double> corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = m_polygon->GetNode(i);
    // Changes the corners in place to the values the engine would keep, so the script holds those
    // and not the window's finer ones.
    ENGNarcorners(corners);
    for (const std::complex<double>& z : corners) {
        WriteLine(file, lines::kArelCorner, {z.real(), z.imag()});
    }
}

void QVRes_c::ReadArelFromZYFON(int n, PolygonContainer_c& polygons) {
    VarelValues v;
    ReadArel(kinds::kQvRes.zyfonType, n, &v, polygons);
    m_thickness = v.thickness;
    m_resistance = v.resistance;
    m_head = v.head;
    // The object may have served another element before, and CheckAquitardDefaults turns down an
    // AREL with this flag set.
    m_useAquitardData = 0;
}

void QVLeaky_c::ReadArelFromZYFON(int n, PolygonContainer_c& polygons) {
    VarelValues v;
    ReadArel(kinds::kQvLeaky.zyfonType, n, &v, polygons);
    m_porosity = v.porosity;
    m_resistance = v.resistance;
    m_useAquitardData = 0;
    // Must follow ReadArel, which fills m_topOrBoundary with the bed and m_layer with the engine's
    // layer.
    m_layer = m_topOrBoundary;
}

void QVGiven_c::ReadArelFromZYFON(int n, PolygonContainer_c& polygons) {
    VarelValues v;
    ReadArel(kinds::kQvGiven.zyfonType, n, &v, polygons);
    m_strength = v.strength;
}

void QVMRes_c::ReadArelFromZYFON(int n, PolygonContainer_c& polygons) {
    VarelValues v;
    ReadArel(kinds::kQvMRes.zyfonType, n, &v, polygons);
    m_thickness = v.thickness;
    m_resistance1 = v.resistance;
    m_resistance2 = v.resistance2;
    m_separatingHead = v.sepHead;
    m_head1 = v.head;
    m_head2 = v.head2;
}

}  // namespace aem
