/*
 * Gives model objects their shared behaviour: change and error marks, labels, layers, point and
 * polygon tests, and modal dialogs. An object reaches the model's values, error set, polygons and
 * dialog queue through its host, and most of these paths do nothing or return 0 while there is
 * none. Setters compare first and set m_modified only on a difference; SetChanged or
 * NotifyIfChanged then passes the change to the family's flag. A label is held twice, as bracketed
 * text and as character codes for the engine, and the two are rewritten together.
 */
#include "gui/model/element_classes.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "gui/bridge/label_routines.h"
#include "gui/model/error_set.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/model/polygon_lookup.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

constexpr int kLabelBlank = ' ';
// Caps the number so that the text has at most nine characters: 123456789 becomes "#99999999".
constexpr int kMaxLabelNumber = 99999999;

// The model's polygons, which the point and area-element tests ask; none without a host.
PolygonLookup* elementPolygons(FamilyHost* host) {
    return host != nullptr ? &host->Polygons() : nullptr;
}

}  // namespace

// AEMObject_c.

AEMObject_c::~AEMObject_c() {
    // The queue holds plain pointers, so a destroyed object must leave it or ShowFrontModalDialog
    // would call into freed memory. std::erase drops every entry, including repeated ones from a
    // dialog opened twice. The host must still be alive here.
    ModalDialogQueue* queue = m_host != nullptr ? m_host->GetDialogQueue() : nullptr;
    if (queue != nullptr) std::erase(*queue, this);
}

ModelValues* AEMObject_c::Values() const {
    return m_host != nullptr ? m_host->GetValues() : nullptr;
}

// Unlike the other host accessors this one has no fallback: call it only once the object has a
// host with a canvas.
Canvas& AEMObject_c::DrawCanvas() const {
    return *m_host->GetCanvas();
}

void AEMObject_c::MarkError() {
    if (m_host != nullptr) m_host->AddToErrorSet(this);
}

void AEMObject_c::ClearError() {
    if (m_host != nullptr) m_host->RemoveFromErrorSet(this);
}

void AEMObject_c::SetChanged() {
    m_modified = 1;
    if (ModelValues* v = Values()) v->SetChanged(GetChangeKind());
}

// Raises the family's flag for setters such as SetLayer and Move, which set only m_modified. It
// leaves m_modified at 1, so a second call raises the flag again.
void AEMObject_c::NotifyIfChanged() {
    if (m_modified != 1) return;
    if (ModelValues* v = Values()) v->SetChanged(GetChangeKind());
}

bool AEMObject_c::HasError() {
    return m_host != nullptr && m_host->IsInErrorSet(this) != 0;
}

void AEMObject_c::OpenDialog() {
    ModalDialogQueue* queue = m_host != nullptr ? m_host->GetDialogQueue() : nullptr;
    if (queue != nullptr) SetupStandardModalDialog(*queue, this);
}

// Element_c.

Element_c::Element_c() {
    std::fill(std::begin(m_zyfonLabel), std::end(m_zyfonLabel), kLabelBlank);
}

void Element_c::TakeHost(FamilyHost* host) {
    // The host comes first because Values() reads it. The element then takes the current layer,
    // replacing the one it had, without counting as modified.
    m_host = host;
    if (ModelValues* v = Values()) m_layer = v->Layer();
}

// The label is the one the engine makes of the text: what it holds once the element is pushed and
// what a saved model gives back. A model script writes a blank in a label as "_" and the engine
// reads every "_" as a blank, so a typed "_" is a blank; a bracket in the text delimits it anew.
void Element_c::SetLabel(const char* text) {
    // The brackets take two places, so kLabelTextLength must not exceed kLabelLength - 2. Longer
    // text is cut off.
    const std::size_t kept = std::min(std::strlen(text), std::size_t{kLabelTextLength});
    int typed[kLabelLength];
    std::fill(std::begin(typed), std::end(typed), kLabelBlank);
    typed[0] = '[';
    // Going through unsigned char keeps codes above 127 positive: byte 0xE9 becomes 233, not -23
    // where char is signed.
    for (std::size_t i = 0; i < kept; ++i) typed[i + 1] = static_cast<unsigned char>(text[i]);
    typed[kept + 1] = ']';
    int read[kLabelLength];
    ENGNlabelfromcodes(typed, read);
    // The engine's label runs to its closing bracket; it has none when the text is empty.
    std::string body;
    const int* close = std::find(read + 1, read + kLabelLength, ']');
    if (close != read + kLabelLength) {
        for (const int* c = read + 1; c != close; ++c) body.push_back(static_cast<char>(*c));
    }
    // Compares without brackets, on a copy because the stripping works in place. Equal text
    // returns before m_modified is set, so retyping the same label is no change.
    char current[kLabelLength + 1];
    std::memcpy(current, m_label, sizeof current);
    StripLabelBrackets(current);
    if (body == current) return;
    std::memset(m_label, 0, sizeof m_label);
    m_label[0] = '[';
    std::memcpy(m_label + 1, body.data(), body.size());
    m_label[body.size() + 1] = ']';
    // For "my_well" the body is "my well", 7 characters, so length is 9: codes 0 to 8 hold "[my
    // well]" and the rest are blanks.
    const std::size_t length = body.size() + 2;
    for (std::size_t i = 0; i < kLabelLength; ++i) {
        m_zyfonLabel[i] = i < length ? static_cast<unsigned char>(m_label[i]) : kLabelBlank;
    }
    m_modified = 1;
}

void Element_c::SetLabelNumber(const int* n) {
    char text[kLabelLength + 1];
    std::snprintf(text, sizeof text, "#%d", std::min(*n, kMaxLabelNumber));
    SetLabel(text);
}

// Compares codes only up to the closing bracket, so differing padding behind it is no change. A
// differing label longer than kLabelLength leaves both copies as they were.
void Element_c::SetLabelFromZYFON(const int* chars, int n) {
    bool differs = false;
    for (int i = 0; i < n; ++i) {
        if (i >= kLabelLength || chars[i] != m_zyfonLabel[i]) {
            differs = true;
            break;
        }
        if (chars[i] == ']') break;
    }
    if (!differs) return;
    if (n > kLabelLength) {
        std::cout << "error allocating label occured\n";
        m_modified = 1;
        return;
    }
    // The engine pads its copy with blanks; the label text ends with its closing bracket.
    std::memset(m_label, 0, sizeof m_label);
    bool closed = false;
    for (int i = 0; i < n; ++i) {
        m_zyfonLabel[i] = chars[i];
        if (!closed) m_label[i] = static_cast<char>(chars[i]);
        closed = closed || chars[i] == ']';
    }
    // Text without both brackets is held as empty, while the codes keep what the engine sent, so
    // reading the same codes again finds no difference.
    if (std::strchr(m_label, '[') == nullptr || std::strchr(m_label, ']') == nullptr) {
        m_label[0] = '\0';
    }
    m_modified = 1;
}

void Element_c::CopyLabelToBuffer(std::string* out) const {
    char text[kLabelLength + 1];
    std::memcpy(text, m_label, sizeof text);
    StripLabelBrackets(text);
    *out = text;
}

// Keeps the brackets and replaces blanks: "[my well]" becomes "[my_well]".
std::string Element_c::GetScriptLabel() const {
    std::string label = m_label;
    std::replace(label.begin(), label.end(), ' ', '_');
    return label;
}

// Works in place on a buffer of at least kLabelLength + 1 characters, since the move reaches index
// kLabelLength. "[ab]" first becomes "ab]", then "ab"; text before an opening bracket stays.
void Element_c::StripLabelBrackets(char* label) {
    for (int i = 0; i < kLabelLength && label[i] != '\0'; ++i) {
        if (label[i] == '[') {
            std::memmove(label + i, label + i + 1, kLabelLength - i);
            break;
        }
    }
    for (int i = 0; i < kLabelLength; ++i) {
        if (label[i] == ']') {
            label[i] = '\0';
            break;
        }
    }
    label[kLabelLength] = '\0';
}

// The limit itself counts as within: 0 and 3+4i are 5 apart, so a tolerance of 5 gives 1.
int Element_c::IsPointWithin(std::complex<double> a, std::complex<double> b, double tolerance) {
    return std::abs(a - b) <= tolerance ? 1 : 0;
}

void Element_c::SetLayer(int layer) {
    if (layer == m_layer) return;
    m_layer = layer;
    m_modified = 1;
}

std::string Element_c::GetSideName(int isTop) const {
    return isTop != 0 ? "top" : "bottom";
}

// Point_c.

void Point_c::Move(std::complex<double> z) {
    // An exact comparison: even the smallest shift counts as a move, while a repeated position
    // skips the region update.
    if (z == m_position) return;
    m_position = z;
    m_positionSet = 1;
    UpdateRegion();
    m_modified = 1;
}

int Point_c::IsInside(PolygonBase_c* polygon) {
    PolygonLookup* polygons = elementPolygons(m_host);
    if (polygon == nullptr || polygons == nullptr) return 0;
    return polygons->IsPointInside(polygon, m_position) ? 1 : 0;
}

// PolyElement_c: inside another polygon as its own polygon is; its error mark takes the polygon
// along.

int PolyElement_c::IsInside(PolygonBase_c* polygon) {
    PolygonLookup* polygons = elementPolygons(m_host);
    if (m_polygon == nullptr || polygons == nullptr) return 0;
    return polygons->AsObject(m_polygon)->IsInside(polygon);
}

int PolyElement_c::IsPartlyInside(PolygonBase_c* polygon) {
    PolygonLookup* polygons = elementPolygons(m_host);
    if (m_polygon == nullptr || polygons == nullptr) return 0;
    return polygons->AsObject(m_polygon)->IsPartlyInside(polygon);
}

void PolyElement_c::MarkError() {
    if (m_host == nullptr) return;
    m_host->AddToErrorSet(this);
    m_host->AddToErrorSet(m_host->Polygons().AsObject(m_polygon));
}

void PolyElement_c::ClearError() {
    if (m_host == nullptr) return;
    m_host->RemoveFromErrorSet(this);
    m_host->RemoveFromErrorSet(m_host->Polygons().AsObject(m_polygon));
}

void PolyElement_c::SetOverspecification(int overspecification) {
    if (overspecification == m_overspecification) return;
    m_overspecification = overspecification;
    m_modified = 1;
}

// The queue of object dialogs.

void SetupStandardModalDialog(ModalDialogQueue& queue, AEMObject_c* object) {
    Check(object != nullptr, "object != nullptr", "SetupStandardModalDialog", "gui/ModalDialogs",
          __LINE__);
    // ShowFrontModalDialog keeps an object queued only while its dialog is open, so the open mark
    // has to be set by the time it is served.
    object->SetDialogOpen(true);
    object->SetPopupToOpen(true);
    queue.push_back(object);
}

void ShowFrontModalDialog(ModalDialogQueue& queue) {
    if (queue.empty()) return;
    // The queue is served as a stack: with A opened before B, B is shown on each call until it
    // closes, and A comes back on the next call.
    AEMObject_c* served = queue.back();
    served->PopupModal();
    if (!served->IsDialogOpen()) queue.pop_back();
}

}  // namespace aem
