/*
 * Keeps a string of curvilinear elements as an ordered, owned chain in which each element runs
 * from node 1 to node 2, and edits, draws, writes and exchanges it with the engine. AddElement
 * grows the chain at either end, Merge moves another string's elements over through it, and
 * DetachElement takes one out, splitting or reopening the chain. The type on a layer is not stored
 * but read from the elements' String Data points, while the total discharge in m_values is kept
 * equal on the string and its "qdrain" points. When reading from the engine, the geometry has to
 * come before the String Data, because each point looks for its element by position.
 */
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/model/family_host.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/external.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/model/error_set.h"
#include "gui/model/line_kind.h"
#include "gui/model/model_values.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"

namespace aem {

// The dialog's edit state is static, so the strings share one text; PopupModal refills it from the
// string's own key when the dialog is requested.
std::string CurviString_c::s_keyText;
std::string CurviString_c::s_keyError;
bool CurviString_c::s_openKeyErrorPopup = false;
bool CurviString_c::s_recentreKeyDialog = false;

namespace {

using Point = CurviString_c::Point;

// Without model values the string is treated as living in a model of one layer.
int curviLayersInUse(const ModelValues* values) {
    return values != nullptr ? values->INumOfLayers() : 1;
}

// The titles are also ImGui's popup identifiers, so opening, asking and beginning a popup have to
// use the same constant.
constexpr const char* kStringKeyTitle = "String Key";
constexpr const char* kStringErrorTitle = "String Error";

}  // namespace

CurviString_c::~CurviString_c() {
    // Done while the object is still whole, so that the host's set does not keep a pointer to a
    // deleted string.
    if (m_host != nullptr) m_host->RemoveFromErrorSet(this);
    SetChanged();
    while (m_elements.GetCount() > 0) m_elements.RemoveAt(0);
}

// Writers.

void CurviString_c::WriteInput(std::FILE* file) {
    // An empty string writes no lines at all, not even its key.
    if (m_elements.GetCount() == 0) return;
    std::fprintf(file, m_closed != 0 ? "  closed\n" : "  open\n");
    std::fprintf(file, "  input %s\n", m_key);
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // The start point is written once, after the first element's keyword; for the later
        // elements no start is written, as they begin where the element before them ends.
        std::fprintf(file, m_elements[i]->IsTip() ? "  tip\n" : "  cu\n");
        if (i == 0) {
            const Point start = m_elements[0]->GetNode1();
            WriteLine(file, lines::kStringPoint, {start.real(), start.imag()});
        }
        m_elements[i]->WriteInput(file);
    }
    std::fprintf(file, "    return\n");
}

void CurviString_c::WriteStringData(std::FILE* file, int layer) {
    const int type = GetType(layer);
    // A layer without String Data points has type 0 and gets no block.
    if (type == 0) return;
    std::fprintf(file, "  layer %d\n", layer);
    std::fprintf(file, "  string %s\n", m_key);
    // For "qdrain" the type line carries the string's total discharge; the other types write their
    // bare keyword.
    if (type == kinds::kCuQDrain.kind) {
        WriteLine(file, lines::kCurelTotalDischarge, {m_values[layer]});
    } else {
        std::fprintf(file, "  %s\n", GetTypeKeyword(type));
    }
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // Elements are numbered from 1 in the script, so a string of three elements writes lines
        // for 1, 2 and 3, in chain order.
        WriteLine(file, lines::kCurelElement,
                  {static_cast<double>(i + 1), static_cast<double>(m_elements[i]->GetOrder(layer)),
                   m_elements[i]->GetOverspecification(layer)});
    }
    std::fprintf(file, "  boundary condition\n");
    for (int i = 0; i < m_elements.GetCount(); ++i) m_elements[i]->WriteStringData(file, layer);
    std::fprintf(file, "    return\n");
}

// Drawing.

void CurviString_c::DrawShape() {
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        m_elements[i]->DrawShape();
        m_elements[i]->DrawStringDataShapes();
    }
}

void CurviString_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void CurviString_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

void CurviString_c::DrawWithStatusPen() {
    const int background = DrawCanvas().GetBackgroundColor();
    // The pen is set once, before the elements are drawn, and only for these three background
    // colors.
    if (background == 6 || background == 9 || background == 17) DrawCanvas().SetPenColor(0);
    for (int i = 0; i < m_elements.GetCount(); ++i) m_elements[i]->DrawWithStatusPen();
    // A second loop, so that the points lie on top of the whole string and are not covered by the
    // next element's line.
    for (int i = 0; i < m_elements.GetCount(); ++i) m_elements[i]->DrawStringDataWithStatusPen();
}

// An inner node belongs to two elements and is drawn once, as node 1 of the later one, if either
// of the two is visible. With three visible elements this gives one start, two inner nodes and one
// end: four markers.
void CurviString_c::DrawNodes() {
    const int n = m_elements.GetCount();
    if (n == 0) return;
    if (m_elements[0]->IsVisible() != 0)
        DrawCircleMarker(DrawCanvas(), m_elements[0]->GetNode1(), 6);
    for (int i = 1; i < n; ++i) {
        if (m_elements[i]->IsVisible() != 0 || m_elements[i - 1]->IsVisible() != 0) {
            DrawCircleMarker(DrawCanvas(), m_elements[i]->GetNode1(), 6);
        }
    }
    if (m_elements[n - 1]->IsVisible() != 0)
        DrawCircleMarker(DrawCanvas(), m_elements[n - 1]->GetNode2(), 6);
}

// Selection and the error set.

int CurviString_c::IsInside(PolygonBase_c* polygon) {
    // One element outside is enough to refuse; an empty string counts as inside.
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements[i]->IsInside(polygon) == 0) return 0;
    }
    return 1;
}

int CurviString_c::IsPartlyInside(PolygonBase_c* polygon) {
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements[i]->IsPartlyInside(polygon) != 0) return 1;
    }
    return 0;
}

int CurviString_c::IsSelected() const {
    // The string is selected when no element is unselected, so an empty string counts as selected
    // too.
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements.At(i)->IsSelected() == 0) return 0;
    }
    return 1;
}

void CurviString_c::ToggleSelected() {
    // Read once before the loop, because toggling the first element would change the answer for
    // the rest. With two of three elements selected, the first call selects the third; the next
    // call deselects all three and their points.
    const bool selected = IsSelected() != 0;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        CurviElement_c* e = m_elements[i];
        if (selected) {
            e->DeselectAllStringData();
            e->ToggleSelected();
        } else if (e->IsSelected() == 0) {
            e->ToggleSelected();
        }
    }
}

void CurviString_c::MarkError() {
    if (m_host == nullptr) return;
    m_host->AddToErrorSet(this);
    // The elements are added one by one as well, so that they are in the set in their own right
    // and not just through their string.
    for (int i = 0; i < m_elements.GetCount(); ++i) m_host->AddToErrorSet(m_elements[i]);
}

void CurviString_c::ClearError() {
    if (m_host == nullptr) return;
    m_host->RemoveFromErrorSet(this);
    for (int i = 0; i < m_elements.GetCount(); ++i) m_host->RemoveFromErrorSet(m_elements[i]);
}

// An element and a String Data point are in the error set with their string: these members of
// theirs reach the string, so they are defined with it.

int CurviElement_c::IsInErrorSet() const {
    // An element also counts as in error when its string is. That is how marking a single String
    // Data point, which adds the point and the string but no element, reaches the string's
    // elements.
    if (m_host == nullptr) return 0;
    return m_host->IsInErrorSet(this) != 0 ||
                   (m_string != nullptr && m_host->IsInErrorSet(m_string) != 0)
               ? 1
               : 0;
}

void CU_c::MarkError() {
    if (m_host == nullptr) return;
    m_host->AddToErrorSet(this);
    // A point that has no owner yet marks itself alone.
    if (m_element != nullptr) m_host->AddToErrorSet(m_element->GetString());
}

void CU_c::ClearError() {
    if (m_host == nullptr) return;
    m_host->RemoveFromErrorSet(this);
    if (m_element != nullptr) m_host->RemoveFromErrorSet(m_element->GetString());
}

// Building and editing.

int CurviString_c::IndexOf(const CurviElement_c* e) const {
    // Compares pointers, not geometry; -1 tells the callers that the element is not in this
    // string's list.
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements.At(i) == e) return i;
    }
    return -1;
}

void CurviString_c::AppendElement(CurviElement_c* e) {
    // Takes ownership without telling a former owner. A caller that moves an element from another
    // string has to release it from that list itself, as TakeRestOf does, or it would be deleted
    // twice.
    m_elements.Add(std::unique_ptr<CurviElement_c>(e));
    e->SetString(this);
}

void CurviString_c::InsertElement(CurviElement_c* e, int index) {
    m_elements.InsertAt(std::unique_ptr<CurviElement_c>(e), index);
    e->SetString(this);
}

bool CurviString_c::NodeUsable(const CurviElement_c* e, Point node) const {
    // An element in no string may join with either node. One that belongs to a string may join
    // only with a node that is a free end of that string, since its other node is already tied to
    // a neighbour.
    const CurviString_c* owner = e->GetString();
    return owner == nullptr || const_cast<CurviString_c*>(owner)->IsStringEnd(node) != 0;
}

// Tries to put e after the last element. A result of 0 means refused and ends AddElement; -1 means
// go on with the start of the string. It is -1 after a successful join as well, so that
// JoinAtStart can see whether the same element also closes the ring.
int CurviString_c::JoinAtEnd(CurviElement_c* e, double tol, int* joined) {
    CurviElement_c* last = m_elements[m_elements.GetCount() - 1];
    const CurviString_c* owner = e->GetString();
    Point b{0.0, 0.0};
    int which = 0;
    const bool startMeets =
        NodeUsable(e, e->GetNode1()) && last->FindNodeNear(e->GetNode1(), b, tol, which) != 0;
    if (startMeets) {
        // The value 2 stands for node 2 of the last element, the free end of an open string. The
        // other node is either an inner joint or, in a string of one element, the start, which
        // JoinAtStart handles.
        if (which != 2) return -1;
        if (e->CanMoveNode1KeepAnchor(b, tol) == 0) return *joined;
        // The node takes the coordinates found on the last element, so that the two elements share
        // one point and not two points within the tolerance.
        e->SetNode1(b);
        // Two types on one layer cannot be joined, so e stays out when its former string has
        // another type on a layer in use.
        if (IsCompatibleWith(owner) == 0) return 0;
        AppendElement(e);
        *joined = 1;
        return -1;
    }
    if (NodeUsable(e, e->GetNode2()) && last->FindNodeNear(e->GetNode2(), b, tol, which) != 0 &&
        which == 2) {
        if (e->CanMoveNode2KeepAnchor(b, tol) == 0) return 0;
        e->SetNode2(b);
        if (IsCompatibleWith(owner) == 0) return 0;
        // Here e arrived with its end at the joint. It is turned round before it is appended, so
        // that the chain still runs from node 1 to node 2.
        e->Reverse();
        AppendElement(e);
        *joined = 1;
    }
    return -1;
}

// Tries to put e before the first element, or closes the ring when JoinAtEnd has already appended
// e. A result of -1 means that e does not meet the start; the other results are final for
// AddElement.
int CurviString_c::JoinAtStart(CurviElement_c* e, double tol, int joined) {
    CurviElement_c* first = m_elements[0];
    // After JoinAtEnd e already belongs to this string, and there is no other string left whose
    // types could clash; a null owner passes as compatible.
    const CurviString_c* owner = e->GetString() == this ? nullptr : e->GetString();
    Point b{0.0, 0.0};
    int which = 0;
    const bool startMeets =
        NodeUsable(e, e->GetNode1()) && first->FindNodeNear(e->GetNode1(), b, tol, which) != 0;
    if (startMeets) {
        if (which != 1) return -1;
        if (e->CanMoveNode1KeepAnchor(b, tol) == 0) return joined;
        e->SetNode1(b);
        if (IsCompatibleWith(owner) == 0) return joined;
        // With joined at 1, e is already the last element, so meeting the start closes the string;
        // inserting it again would put it in the list twice.
        if (joined == 1) {
            m_closed = 1;
        } else {
            // Start meets start: e is turned round so that its node 2 becomes the joint with the
            // old first element.
            e->Reverse();
            InsertElement(e, 0);
        }
        return 1;
    }
    if (NodeUsable(e, e->GetNode2()) && first->FindNodeNear(e->GetNode2(), b, tol, which) != 0 &&
        which == 1) {
        if (e->CanMoveNode2KeepAnchor(b, tol) == 0) return joined;
        e->SetNode2(b);
        if (IsCompatibleWith(owner) == 0) return joined;
        if (joined == 1) {
            m_closed = 1;
        } else {
            // The end of e already lies on the string's start, so e goes in front as it is,
            // without turning.
            InsertElement(e, 0);
        }
        return 1;
    }
    return -1;
}

// For an element that does not become part of the chain: one of its nodes is moved onto the
// string, and its ownership does not change. The start is tried first, and the end only when the
// start is not near the string; if neither is near, nothing happens.
void CurviString_c::SnapElementOnto(CurviElement_c* e, double tol) {
    Point s{0.0, 0.0};
    const bool start = SnapOntoString(e->GetNode1(), &s, tol) != 0;
    if (!start && SnapOntoString(e->GetNode2(), &s, tol) == 0) return;
    // The move is asked for before it is made, so that a refused element keeps its shape and is
    // shown in the error pen with a message.
    const int accepted =
        start ? e->CanMoveNode1KeepAnchor(s, tol) : e->CanMoveNode2KeepAnchor(s, tol);
    if (accepted != 0) {
        if (start) {
            e->MoveNode1KeepAnchor(s, tol);
        } else {
            e->MoveNode2KeepAnchor(s, tol);
        }
        return;
    }
    DrawCanvas().SetPenColor(pen::kError);
    e->Draw();
    UserMessage("Could not attach curvilinear element to string. Adjust the element and try again.",
                "Error");
}

// Returns 1 when this string owns e afterwards and 0 when the caller keeps it. Example: the string
// runs A to B and e runs C to B. JoinAtEnd matches e's end, turns e to B to C and appends it;
// JoinAtStart then compares C with A and, if they meet, closes the ring.
int CurviString_c::AddElement(CurviElement_c* e, double tol) {
    if (m_elements.GetCount() == 0) {
        AppendElement(e);
        return 1;
    }
    int joined = 0;
    // A closed string has no free end, so an element can only be snapped onto it.
    if (m_closed == 0) {
        const int ended = JoinAtEnd(e, tol, &joined);
        if (ended >= 0) return ended;
        const int started = JoinAtStart(e, tol, joined);
        if (started >= 0) return started;
    }
    if (joined == 0) SnapElementOnto(e, tol);
    return joined;
}

// Moves the rest of other's elements, from its end (or its start) on, after its end (first)
// element joined this string.
void CurviString_c::TakeRestOf(CurviString_c* other, bool fromEnd, double tol) {
    const auto next = [other, fromEnd] {
        return other->GetElement(fromEnd ? other->NumElements() - 1 : 0);
    };
    // The element joined this string, which owns it now.
    const auto detachNext = [other, fromEnd] {
        other->m_elements.ReleaseAt(fromEnd ? other->NumElements() - 1 : 0).release();
    };
    // Merge has already added this element. It must leave other's list before the next one is
    // tried, because NodeUsable accepts the next element's inner node only once that node has
    // become an end of other. Taken from the end of e1, e2, e3, the elements follow as e3, e2, e1,
    // each meeting the one just added.
    detachNext();
    while (other->NumElements() > 0) {
        CurviElement_c* e = next();
        // An element that does not join stays in the model, at this string's end.
        if (AddElement(e, tol) == 0 && IndexOf(e) < 0) AppendElement(e);
        detachNext();
    }
}

int CurviString_c::Merge(CurviString_c* other, double tol) {
    // Merging a string with itself tries to close it: the last element is taken out and added
    // again, and AddElement then finds whether its free node meets the start.
    if (other == this) {
        if (m_elements.GetCount() == 0) return m_closed;
        CurviElement_c* last = m_elements[m_elements.GetCount() - 1];
        DetachElement(last);
        // If it no longer joins, it is put back at the end, since after DetachElement nothing else
        // owns it.
        if (AddElement(last, tol) == 0 && IndexOf(last) < 0) AppendElement(last);
        return m_closed;
    }
    const int m = other->NumElements();
    if (m == 0) return 0;
    // The total discharge of each layer: this string's where it has a "qdrain" type, else
    // other's, so that the merged string keeps it.
    double values[kMaxCurviLayers];
    // Read before any element moves, because GetType changes with the elements. If both strings
    // are "qdrain" on a layer with 5 here and 8 in other, 5 stays; if this string has no points
    // there, 8 is taken over.
    for (int layer = 0; layer < kMaxCurviLayers; ++layer) {
        values[layer] =
            GetType(layer) == kinds::kCuQDrain.kind ? m_values[layer] : other->m_values[layer];
    }
    if (AddElement(other->GetElement(m - 1), tol) != 0) {
        TakeRestOf(other, true, tol);
    } else {
        // One of other's ends has to meet this string. With a single element the first is also the
        // last, which has just been tried, so there is nothing more to test.
        if (m < 2 || AddElement(other->GetElement(0), tol) == 0) return 0;
        TakeRestOf(other, false, tol);
    }
    // SetStringValue skips layers whose merged type is not "qdrain" and passes the value on to the
    // elements for the rest.
    for (int layer = 1; layer < kMaxCurviLayers; ++layer) SetStringValue(values[layer], layer);
    if (m_part != nullptr) TakeMergedKey(other);
    return 1;
}

// Takes e out without deleting it, so the caller owns it afterwards. Returns null when e is not in
// the string, the new string when the elements after e had to move to one, and this string
// otherwise.
CurviString_c* CurviString_c::DetachElement(CurviElement_c* e) {
    const int i = IndexOf(e);
    if (i < 0) return nullptr;
    m_modified = 1;
    const int last = m_elements.GetCount() - 1;
    if (i > 0 && i < last && m_closed != 0) {
        std::vector<CurviElement_c*> after;
        // A ring opened in the middle stays one string: the elements after the gap go in front of
        // those before it. From 0, 1, 2, 3, 4 without 2, first 4 and then 3 are inserted at index
        // 0, which gives 3, 4, 0, 1, with the gap now between the last and the first.
        for (int k = last; k > i; --k) after.push_back(m_elements.ReleaseAt(k).release());
        m_elements.ReleaseAt(i).release();
        m_closed = 0;
        for (CurviElement_c* moved : after) InsertElement(moved, 0);
        return this;
    }
    // An open string falls into two. From 0, 1, 2, 3, 4 without 2, this string keeps 0 and 1 and
    // the new one gets 3 and 4.
    if (i > 0 && i < last) {
        DrawCanvas().SetPenColor(pen::kError);
        for (int k = i + 1; k <= last; ++k) m_elements[k]->Draw();
        CurviString_c* rest = NewStringOfPart();
        std::vector<CurviElement_c*> after;
        for (int k = i + 1; k <= last; ++k) {
            m_elements[k]->DrawStatus();
            after.push_back(m_elements[k]);
        }
        // The pointers were collected first, and the release runs from the back so that the
        // indices still to come stay valid. It includes e itself, which goes to neither string.
        for (int k = last; k >= i; --k) m_elements.ReleaseAt(k).release();
        for (CurviElement_c* moved : after) rest->AppendElement(moved);
        // The elements after e keep the total discharge of their "qdrain" layers.
        std::copy(std::begin(m_values), std::end(m_values), std::begin(rest->m_values));
        return rest;
    }
    // The first or last element leaves the others in order, so it is enough to drop it and mark
    // the string open.
    m_elements.ReleaseAt(i).release();
    m_closed = 0;
    return this;
}

int CurviString_c::RemoveElement(CurviElement_c* e) {
    // An element that is not in this string is left alone and not deleted.
    if (DetachElement(e) == nullptr) return 0;
    // The detached element is this call's to delete.
    const std::unique_ptr<CurviElement_c> removed(e);
    return 1;
}

int CurviString_c::DeleteSelectedElements() {
    int removed = 0;
    bool any = true;
    // Taking an element out of a closed string reorders the list, so the passes are repeated until
    // one finds nothing selected in it.
    while (any) {
        any = false;
        for (int i = m_elements.GetCount() - 1; i >= 0; --i) {
            if (i < m_elements.GetCount() && m_elements[i]->IsSelected() != 0) {
                removed += RemoveElement(m_elements[i]);
                any = true;
            }
        }
    }
    return removed;
}

int CurviString_c::DeleteSelectedStringData() {
    for (int i = 0; i < m_elements.GetCount(); ++i) m_elements[i]->DeleteSelectedStringData();
    // The result is the number of elements visited, not the number of points deleted.
    return m_elements.GetCount();
}

int CurviString_c::DeselectAllElements() {
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        m_elements[i]->DeselectAllStringData();
        if (m_elements[i]->IsSelected() != 0) m_elements[i]->ToggleSelected();
    }
    // As with DeleteSelectedStringData, this counts the elements, whether or not they were
    // selected.
    return m_elements.GetCount();
}

void CurviString_c::ChangeKey(const std::string& key) {
    SetKey(key.c_str());
    ClearError();
    NotifyIfChanged();
}

void CurviString_c::SetStringValue(double q, int layer) {
    // A total discharge exists only where the layer already has "qdrain" points, so a value given
    // before the first such point is ignored.
    if (GetType(layer) != kinds::kCuQDrain.kind) return;
    // Stored before it is handed to the elements, so that a point that compares itself with its
    // string finds the new value there.
    m_values[layer] = q;
    for (int i = 0; i < m_elements.GetCount(); ++i) m_elements[i]->SetQDrainDischarge(q, layer);
}

// The total discharge of a QDrain point is its string's on the point's layer: a point taken by
// an element, or given a new value, passes it to the string.

void CurviElement_c::AddStringData(CU_c* cu) {
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        // The list owns its points, so a second entry for the same point would delete it twice.
        if (m_stringData[i] == cu) return;
    }
    SetModified(1);
    // A point made outside the part is the element's part's from now on.
    if (cu->Host() == nullptr) cu->SetHost(m_host);
    Point position = cu->GetPosition();
    Point nearest = position;
    // Called for the nearest place on the element; whether the point is near is of no interest
    // here, so the result is not used.
    IsNear(position, nearest, 0.0);
    // A point read back from the engine lies on the element already: it stays where it is.
    cu->SetPosition(ENGNcuonsegment(&position, &nearest, &m_node1, &m_node2));
    SetStringDataPosition(cu);
    m_stringData.Add(std::unique_ptr<CU_c>(cu));
    SortStringData();
    cu->SetElement(this);
    // This has to follow the insertion, since SetStringValue ignores a string without a "qdrain"
    // point on the layer. The newest point wins: where the string had 5 and the new point brings
    // 8, the layer's total becomes 8.
    if (cu->GetKind() == kinds::kCuQDrain.kind && m_string != nullptr) {
        m_string->SetStringValue(static_cast<CUQDrain_c*>(cu)->GetTotalDischarge(), cu->GetLayer());
    }
}

void CUQDrain_c::SetValue(int i, double value) {
    CurviString_c* string = m_element != nullptr ? m_element->GetString() : nullptr;
    // Nothing is done only when point and string both hold the value; a point that already has it
    // still passes it on to a string that differs. The point's own value is set before the
    // string's, so that a call coming back to this point finds both equal and ends.
    if (value == Value(i) && string != nullptr && string->GetStringValue(m_layer) == value) return;
    m_values[static_cast<std::size_t>(i)] = value;
    if (string != nullptr) string->SetStringValue(value, m_layer);
    m_modified = 1;
}

// Types and counts.

int CurviString_c::GetType(int layer) const {
    // The first element with a point on the layer decides; 0 means that the layer has no String
    // Data. This relies on the points of a layer being of one kind, which IsTypeCompatible is
    // there to ask before adding or joining.
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        const int kind = m_elements.At(i)->StringDataKindOnLayer(layer);
        if (kind != 0) return kind;
    }
    return 0;
}

const char* CurviString_c::GetTypeKeyword(int type) {
    using K = zyfon::CurvilinearKind;
    static constexpr zyfon::CuByKind<const char*> kKeywords{
        {K::kLeaky, "leaky"},           {K::kImpermeable, "impermeable"},
        {K::kCrack, "crack"},           {K::kDrain, "drain"},
        {K::kQuickDrain, "qdrain"},     {K::kHead, "head"},
        {K::kGiven, "given"},           {K::kLeftDischarge, "ldischarge"},
        {K::kResistance, "resistance"}, {K::kMultiResistance, "mresistance"}};
    // The check comes before the lookup because type may be 0, for a layer without points, which
    // has no place in the table.
    return zyfon::iscukind(type) ? kKeywords[zyfon::cukindof(type)] : "none";
}

int CurviString_c::IsTypeCompatible(int kind, int layer) const {
    const int type = GetType(layer);
    // A clash needs two different kinds that are both set: a layer without a type takes any kind,
    // and kind 0 fits any layer.
    return kind != 0 && type != 0 && kind != type ? 0 : 1;
}

int CurviString_c::IsCompatibleWith(const CurviString_c* other) const {
    // An element that comes from no string brings no string types to compare.
    if (other == nullptr) return 1;
    for (int layer = 1; layer <= curviLayersInUse(Values()); ++layer) {
        if (IsTypeCompatible(other->GetType(layer), layer) == 0) return 0;
    }
    return 1;
}

int CurviString_c::NumStringData() const {
    int n = 0;
    for (int i = 0; i < m_elements.GetCount(); ++i) n += m_elements.At(i)->GetStringDataCount();
    return n;
}

int CurviString_c::NumStringData(int kind, int layer) const {
    int n = 0;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        n += m_elements.At(i)->CountStringData(kind, layer);
    }
    return n;
}

int CurviString_c::NumSelectedElements() const {
    int n = 0;
    for (int i = 0; i < m_elements.GetCount(); ++i) n += m_elements.At(i)->IsSelected() != 0;
    return n;
}

// Queries of the tools.

CurviElement_c* CurviString_c::Before(int i) const {
    if (i > 0) return m_elements.At(i - 1);
    // In a closed string the neighbours wrap round: with four elements, the one before 0 is 3 and
    // the one after 3 is 0. In an open string the ends have a null neighbour.
    return m_closed != 0 ? m_elements.At(m_elements.GetCount() - 1) : nullptr;
}

CurviElement_c* CurviString_c::After(int i) const {
    if (i + 1 < m_elements.GetCount()) return m_elements.At(i + 1);
    return m_closed != 0 ? m_elements.At(0) : nullptr;
}

int CurviString_c::IsNear(Point point, Point* nearest, double tol) {
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // The first element within the tolerance answers, in chain order, even if a later one is
        // closer.
        if (m_elements[i]->IsNear(point, *nearest, tol) != 0) return 1;
    }
    return 0;
}

int CurviString_c::FindElementNear(CurviElement_c** found, Point point, double tol) {
    Point nearest{0.0, 0.0};
    // The first pass looks at selected elements only, so that where elements meet or overlap the
    // selected one is found; the second pass takes any element.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_elements.GetCount(); ++i) {
            CurviElement_c* e = m_elements[i];
            if (pass == 0 && e->IsSelected() == 0) continue;
            if (e->IsNear(point, nearest, tol) != 0) {
                *found = e;
                return 1;
            }
        }
    }
    *found = nullptr;
    return 0;
}

int CurviString_c::IsNearEndNode(Point point, double tol) {
    const int n = m_elements.GetCount();
    if (n == 0) return 0;
    return IsPointNearPoint(point, m_elements[0]->GetNode1(), tol) != 0 ||
                   IsPointNearPoint(point, m_elements[n - 1]->GetNode2(), tol) != 0
               ? 1
               : 0;
}

int CurviString_c::IsStringEnd(Point point) {
    const int n = m_elements.GetCount();
    if (n == 0) return 0;
    // A fixed, small distance in place of the tools' tolerance: the question is whether the point
    // is the end node itself, not whether it lies close to it.
    return std::abs(point - m_elements[0]->GetNode1()) <= 1e-5 ||
                   std::abs(point - m_elements[n - 1]->GetNode2()) <= 1e-5
               ? 1
               : 0;
}

int CurviString_c::SnapToOpenEnd(Point point, Point* node, Point* anchor, double tol) {
    const int n = m_elements.GetCount();
    // Any point may begin an empty string, so this succeeds without setting node or anchor; the
    // caller has to have set them.
    if (n == 0) return 1;
    if (m_closed != 0) return 0;
    CurviElement_c* last = m_elements[n - 1];
    CurviElement_c* first = m_elements[0];
    // The end is tested before the start, so it wins when both are within the tolerance.
    if (IsPointNearPoint(point, last->GetNode2(), tol) != 0) {
        *node = last->GetNode2();
        *anchor = last->GetAnchor();
        return 1;
    }
    if (IsPointNearPoint(point, first->GetNode1(), tol) != 0) {
        *node = first->GetNode1();
        *anchor = first->GetAnchor();
        return 1;
    }
    return 0;
}

int CurviString_c::SnapOntoString(Point point, Point* node, double tol) {
    // Tested first because SnapToOpenEnd reports success for an empty string without giving a
    // node.
    if (m_elements.GetCount() == 0) return 0;
    Point anchor{0.0, 0.0};
    if (SnapToOpenEnd(point, node, &anchor, tol) != 0) return 1;
    // Needed for a closed string, for which SnapToOpenEnd finds no open end.
    if (IsPointNearPoint(point, m_elements[0]->GetNode1(), tol) != 0) {
        *node = m_elements[0]->GetNode1();
        return 1;
    }
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (IsPointNearPoint(point, m_elements[i]->GetNode2(), tol) != 0) {
            *node = m_elements[i]->GetNode2();
            return 1;
        }
    }
    // Places along the elements come last, so that a node within the tolerance wins over a nearer
    // point on a curve.
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        Point nearest{0.0, 0.0};
        if (m_elements[i]->IsNear(point, nearest, tol) != 0) {
            *node = nearest;
            return 1;
        }
    }
    return 0;
}

int CurviString_c::CanConnectPoint(Point point, double tol) {
    const int n = m_elements.GetCount();
    if (n == 0) return 0;
    // Only the two end elements count, and only while selected; either node of such an element
    // will do.
    for (CurviElement_c* e : {m_elements[n - 1], m_elements[0]}) {
        if (e->IsSelected() == 0) continue;
        if (IsPointNearPoint(point, e->GetNode1(), tol) != 0 ||
            IsPointNearPoint(point, e->GetNode2(), tol) != 0) {
            return 1;
        }
    }
    return 0;
}

int CurviString_c::CanConnectElement(CurviElement_c* e, double tol) {
    return CanConnectPoint(e->GetNode1(), tol) != 0 || CanConnectPoint(e->GetNode2(), tol) != 0 ? 1
                                                                                                : 0;
}

int CurviString_c::FindNode(Point point, Point* node, double tol) {
    CurviElement_c* before = nullptr;
    CurviElement_c* after = nullptr;
    return FindNodeNeighbours(point, node, tol, &before, &after);
}

int CurviString_c::FindNodeNeighbours(Point point, Point* node, double tol, CurviElement_c** before,
                                      CurviElement_c** after) {
    // As in FindElementNear, selected elements come first.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_elements.GetCount(); ++i) {
            CurviElement_c* e = m_elements[i];
            if (pass == 0 && e->IsSelected() == 0) continue;
            int which = 0;
            if (e->FindNodeNear(point, *node, tol, which) == 0) continue;
            // A hit on node 1 makes e the element after the node, and a hit on node 2 the one
            // before it. The other neighbour is null at an end of an open string.
            if (which == 1) {
                *after = e;
                *before = Before(i);
            } else {
                *before = e;
                *after = After(i);
            }
            return 1;
        }
    }
    return 0;
}

int CurviString_c::FindElementByHandle(Point point, double tol, CurviElement_c** before,
                                       CurviElement_c** element, CurviElement_c** after) {
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements[i]->IsHandleNear(point, tol) == 0) continue;
        *element = m_elements[i];
        *before = Before(i);
        *after = After(i);
        return 1;
    }
    return 0;
}

int CurviString_c::ToggleElementAt(Point point, double tol) {
    Point nearest{0.0, 0.0};
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        CurviElement_c* e = m_elements[i];
        if (e->IsNear(point, nearest, tol) == 0) continue;
        e->ToggleSelected();
        e->DrawWithStatusPen();
        return 1;
    }
    return 0;
}

int CurviString_c::ToggleStringDataAt(Point point, double tol) {
    Point nearest{0.0, 0.0};
    bool near = false;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        CurviElement_c* e = m_elements[i];
        if (e->IsNear(point, nearest, tol) == 0) continue;
        near = true;
        if (e->ToggleStringDataNear(point, tol) != 0) return 1;
    }
    // Being near an element already counts as a hit, even if no point was toggled.
    return near ? 1 : 0;
}

int CurviString_c::IsStringDataSelectedOnLayer(int layer) const {
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // Each element has to qualify by itself; one that does not makes the answer 0.
        if (m_elements.At(i)->IsSelectedWithStringDataOnLayer(layer) == 0) return 0;
    }
    return 1;
}

CU_c* CurviString_c::FindStringDataAt(Point point, double tol) {
    Point nearest{0.0, 0.0};
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_elements.GetCount(); ++i) {
            CurviElement_c* e = m_elements[i];
            if (pass == 0 && e->IsSelected() == 0) continue;
            // The element is tested before its points, so a point is found only through an element
            // that passes near the given place.
            if (e->IsNear(point, nearest, tol) == 0) continue;
            if (CU_c* cu = e->FindStringDataNear(point, tol)) return cu;
        }
    }
    return nullptr;
}

std::vector<CU_c*> CurviString_c::CollectStringDataAt(Point point, double tol) {
    std::vector<CU_c*> found;
    Point nearest{0.0, 0.0};
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements[i]->IsNear(point, nearest, tol) == 0) continue;
        const std::vector<CU_c*> near = m_elements[i]->StringDataNear(point, tol);
        // The search goes on after a hit, so at a joint the points of both elements are collected.
        found.insert(found.end(), near.begin(), near.end());
    }
    return found;
}

std::vector<CU_c*> CurviString_c::CollectSelectedStringDataAt(Point point, double tol) {
    std::vector<CU_c*> found;
    Point nearest{0.0, 0.0};
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (m_elements[i]->IsNear(point, nearest, tol) == 0) continue;
        const std::vector<CU_c*> near = m_elements[i]->SelectedStringDataNear(point, tol);
        found.insert(found.end(), near.begin(), near.end());
    }
    return found;
}

int CurviString_c::OpenSelectedStringDataDialogsAt(Point point, double tol) {
    int opened = 0;
    Point nearest{0.0, 0.0};
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        CurviElement_c* e = m_elements[i];
        // Here the element has to be selected too, and the loop does not stop at the first one
        // that opens a dialog.
        if (e->IsSelected() == 0 || e->IsNear(point, nearest, tol) == 0) continue;
        if (e->OpenStringDataDialogsNear(point, tol) != 0) opened = 1;
    }
    return opened;
}

int CurviString_c::TouchElementsAt(Point point, double tol) {
    int touched = 0;
    Point nearest{0.0, 0.0};
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        // There is no early return: IsNear is called on each element, also after a hit.
        if (m_elements[i]->IsNear(point, nearest, tol) != 0) touched = 1;
    }
    return touched;
}

// Engine exchange.

bool CurviString_c::PutGeometryInZYFON() {
    if (m_elements.GetCount() == 0) return true;
    int key[kKeyLength];
    for (int i = 0; i < kKeyLength; ++i) key[i] = m_zyfonKey[i];
    int length = m_keyLength;
    // The engine takes the opposite flag: 1 for an open string, 0 for a closed one.
    int open = m_closed != 0 ? 0 : 1;
    // This begins the string in the engine and the segments that follow go to it, so they are not
    // pushed if it is refused.
    if (!ENGNlfstsetstring(key, &length, &open)) return false;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        if (!m_elements[i]->PushSegment()) return false;
    }
    return true;
}

bool CurviString_c::PutStringDataInZYFON(int geometry) {
    if (m_elements.GetCount() == 0) return true;
    bool stored = true;
    const int layers = Values() != nullptr ? Values()->IMaxNumOfLayers() : 1;
    for (int layer = 1; layer <= layers; ++layer) {
        const int kind = GetType(layer);
        // Layers without points have no curvilinear string in the engine.
        if (kind == 0) continue;
        int k = kind;
        int l = layer;
        double value = m_values[layer];
        // Refused (its message is in the console): what follows would go to the string before.
        if (!ENGNLFCUSETSTR(&geometry, &k, &l, &value)) {
            stored = false;
            continue;
        }
        // Without model values, order 6 and factor 4 are used.
        int order = Values() != nullptr ? Values()->CurviDOF() : 6;
        double factor = Values() != nullptr ? Values()->CurviFactor() : 4.0;
        ENGNLFCUSETELEMENT(&order, &factor);
        // The engine counts elements from 1. The order of the calls matters: string, elements and
        // their orders, strength flags, data points, and last the step that works on the points
        // pushed.
        for (int i = 0; i < m_elements.GetCount(); ++i) m_elements[i]->PushOrder(i + 1, layer);
        ENGNLFCUSETSTRENGTHFLAGS();
        for (int i = 0; i < m_elements.GetCount(); ++i) {
            // The push stands on the left of the && so that it is still made for the remaining
            // elements after one has failed.
            stored = m_elements[i]->PushStringDataOfKind(kind, layer) && stored;
        }
        // Given strengths are set directly; the other kinds go through the engine's generating
        // step.
        if (kind == kinds::kCuGiven.kind) {
            ENGNlfcusetgivenstrength();
        } else {
            ENGNLFCUGENERATECON();
        }
    }
    m_modified = 0;
    return stored;
}

void CurviString_c::GeometryFromZYFON(int geometry) {
    int key[kKeyLength + 1]{};
    int length = 0;
    int open = 0;
    double tolerance = 0.0;
    int segments = 0;
    int g = geometry;
    ENGNstsendstring(&g, key, &length, &open, &tolerance, &segments);
    // The engine's length is capped at kKeyLength, and the array has one zeroed place more.
    SetKeyFromZYFON(key, std::min(length, kKeyLength));
    m_closed = open == 0 ? 1 : 0;
    // The engine's segments count from 1 and the list from 0. Elements already there are reused,
    // and one is created at the origin only when the list is too short; ReadSegment then fills it
    // in.
    for (int s = 1; s <= segments; ++s) {
        if (m_elements.GetCount() < s) {
            std::unique_ptr<CurviElement_c> e(new (std::nothrow)
                                                  CurviElement_c(Point{0.0, 0.0}, m_host));
            if (e == nullptr) eDumpModelAndStop("No memory available to complete action.");
            AppendElement(e.release());
        }
        m_elements[s - 1]->ReadSegment(geometry, s);
    }
}

void CurviString_c::StringDataFromZYFON(int curviString, int geometry) {
    int c = curviString;
    int g = geometry;
    int kind = 0, layer = 0, dataPoints = 0, controlPoints = 0;
    double value = 0.0;
    ENGNCUSENDSTR(&c, &g, &kind, &layer, &value, &dataPoints, &controlPoints);
    // The layer comes from the engine, so its range is checked before it is used as an index.
    if (layer >= 0 && layer < kMaxCurviLayers) m_values[layer] = value;
    for (int i = 0; i < m_elements.GetCount(); ++i) {
        m_elements[i]->ReadOrder(curviString, i + 1, layer);
    }
    const double near = CurviEpsilon(DrawCanvas());
    for (int p = 1; p <= dataPoints; ++p) {
        std::unique_ptr<CU_c> cu(CU_c::Create(kind));
        // The points of one engine string share its kind, so if the kind is unknown for one it is
        // for the rest as well.
        if (cu == nullptr) break;
        cu->SetHost(m_host);
        cu->FromZYFON(curviString, p);
        // The layer has to be set before the point is handed over, because AddStringData passes a
        // total discharge to the string on the point's layer.
        cu->SetLayer(layer);
        if (kind == kinds::kCuQDrain.kind) {
            // The total belongs to the engine's string, not to its points. The point has no
            // element yet, so this changes the point alone.
            static_cast<CUQDrain_c*>(cu.get())->SetTotalDischarge(m_values[layer]);
        }
        CurviElement_c* e = nullptr;
        if (FindElementNear(&e, cu->GetPosition(), near) != 0) {
            e->AddStringData(cu.release());
            continue;
        }
        char text[200];
        std::snprintf(text, sizeof text,
                      "Error reading the '%s' string data point located at (%.15le,%.15le); "
                      "point discarded.",
                      cu->GetName(), cu->GetPosition().real(), cu->GetPosition().imag());
        // The text is complete by now; it used the point's name and position, so the point could
        // not be dropped earlier.
        cu.reset();
        UserMessage(text, "Error");
    }
}

// The "String Key" dialog.

void CurviString_c::EditKeyField(const char* key) {
    s_keyText = key;
}

bool CurviString_c::PressKeyOk() {
    // IsKeyAccepted gets a copy that it may change; the accepted form becomes the key, while the
    // text as typed stays in the field.
    std::string copy = s_keyText;
    if (m_part == nullptr || !IsKeyAccepted(&copy)) {
        // Only a request: PopupModal opens the error popup while the key dialog is the current
        // one, so that it appears on top of it.
        s_openKeyErrorPopup = true;
        return false;
    }
    ChangeKey(copy);
    m_dialogOpen = false;
    return true;
}

void CurviString_c::PopupModal() {
    // This runs once per request, not once per frame, so the text being typed is not overwritten
    // by the old key.
    if (m_openPopup) {
        m_openPopup = false;
        MarkError();
        s_keyText = m_key;
        s_keyError.clear();
        ImGui::OpenPopup(kStringKeyTitle);
    }
    // If ImGui has closed the popup while the string still counts its dialog as open, it is opened
    // again.
    if (m_dialogOpen && !ImGui::IsPopupOpen(kStringKeyTitle)) ImGui::OpenPopup(kStringKeyTitle);
    CenterNextWindow(&s_recentreKeyDialog);
    if (!ImGui::BeginPopupModal(kStringKeyTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        return;
    }
    // The reverse case: the dialog was ended by other means than its button, for example by a
    // direct call of PressKeyOk, and ImGui's popup has to follow.
    if (!m_dialogOpen) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const float width = std::max(
        ImGui::CalcTextSize("Number of Sides: n").x,
        ImGui::CalcTextSize(s_keyText.c_str()).x + 2.0f * ImGui::GetStyle().ItemInnerSpacing.x);
    FocusFirstFieldOnAppear();
    // ImGui edits a plain character array. It is zeroed because std::string::copy writes no
    // terminator; the extra place keeps one even when the text fills the field.
    char text[kKeyLength * 2 + 1]{};
    s_keyText.copy(text, kKeyLength * 2);
    ImGui::SetNextItemWidth(width);
    if (ImGui::InputTextWithHint("##key", "key", text, sizeof text)) s_keyText = text;
    ImGui::Separator();
    if (ImGui::Button("OK", ImVec2(width, 0.0f)) && PressKeyOk()) ImGui::CloseCurrentPopup();
    if (s_openKeyErrorPopup) {
        s_openKeyErrorPopup = false;
        ImGui::OpenPopup(kStringErrorTitle);
    }
    // Begun before the key dialog's EndPopup, so that it is nested in it; closing the error leaves
    // the key dialog open with the typed text.
    if (ImGui::BeginPopupModal(kStringErrorTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted(s_keyError.c_str());
        if (ImGui::Button("OK", ImGuiButtonSize(1))) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::EndPopup();
}

}  // namespace aem
