/*
 * Turns mouse input into curvilinear strings and their String Data points, with one tool each to
 * draw elements, reshape them, add points and slide points. The container passed to each tool is
 * the shared state: tools look up strings through it, change them, then have it check the limits
 * after a finished element, an added point or a finished reshaping drag. A drawing runs through
 * three clicks (node 1, anchor, node 2), while a drag runs through Pick, Drag and Drop. At the end
 * come the options menu, which reaches the tools' flags through registered pointers, and the two
 * functions that open dialogs for an edit press.
 */
#include "gui/elements/curvilinear/curvilinear_tools.h"

#include <imgui.h>

#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "gui/bridge/external.h"
#include "gui/elements/curvilinear/curvilinear_container.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

using Point = std::complex<double>;

// Pick distance on the screen. It is converted to model units when used, so the reach in the model
// follows the zoom while the reach under the pointer stays the same.
constexpr int kCurviPickPixels = 10;

// Gives the pick distance in model units for the canvas as it is now; a caller that keeps the
// value keeps the scale of that moment.
double curviTolerance(const CurvilinearContainer_c& curvi) {
    return PixelsToUnits(*curvi.Host().GetCanvas(), kCurviPickPixels);
}

// The right click of the curvilinear tools: the element (String Data point) under the pointer
// toggles its selection; without one there, the polygon at the point is highlighted.
bool toggleCurviElementByTool(CurvilinearContainer_c& curvi, float x, float y) {
    const Point p(x, y);
    if (curvi.ToggleCurviElementAt(p, curviTolerance(curvi)) == 0)
        curvi.Polygons().HighlightPolygonAt(p);
    return true;
}

// Works as the element version above, but on String Data points. The result is true whether or not
// anything was toggled, so the click counts as used.
bool toggleStringDataByTool(CurvilinearContainer_c& curvi, float x, float y) {
    const Point p(x, y);
    if (curvi.ToggleStringDataAt(p, curviTolerance(curvi)) == 0)
        curvi.Polygons().HighlightPolygonAt(p);
    return true;
}

// While a curvilinear tool is current every complete element shows its handle.
void showCurviHandles(const CurvilinearContainer_c& curvi, int show) {
    // The flag lives in the host's model values, not in a tool, so a tool that sets 1 on gaining
    // focus has to set 0 again on losing it.
    curvi.Host().GetValues()->SetShowCurviHandles(show);
}

// The radio buttons and "Close" of the two string tools' options windows.
void curviModeWindow(const char* title, const char* const (&texts)[3], int* mode, bool* open,
                     bool* recentre) {
    CenterNextWindow(recentre);
    if (ImGui::Begin(title, open, ImGuiWindowFlags_AlwaysAutoResize)) {
        // The button's index is the mode value itself, so the order of the texts fixes what 0, 1
        // and 2 mean to the tools.
        for (int i = 0; i < 3; ++i) ImGui::RadioButton(texts[i], mode, i);
        ImGui::Separator();
        if (ImGui::Button("Close", ImGuiButtonSize(3))) *open = false;
        CloseOnEscape(open);
    }
    // ImGui wants End after every Begin, also when Begin returned false for a collapsed window, so
    // this stays outside the if.
    ImGui::End();
}

}  // namespace

// "+S".

int NewCurviTool_c::s_createMode = 0;
// Static, so the choice outlives a tool object and its address can be handed to the settings menu.
bool NewCurviTool_c::s_showNewCurviToolDialog = true;

NewCurviTool_c::NewCurviTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi)
    : Tool_c("+S", "circle", toolkit), m_curvi(curvi) {
    m_tooltip = "Create a String of curvilinear elements\n - Right-click when active for dialog";
    GetCurviToolChoices().showNewCurviToolDialog = &s_showNewCurviToolDialog;
}

NewCurviTool_c::~NewCurviTool_c() = default;

// Copies the user's preference into the window's own open flag: closing the window hides it until
// the tool is next chosen, and the preference stays as it was.
bool NewCurviTool_c::GainCurToolFocus() {
    m_showOptions = s_showNewCurviToolDialog;
    showCurviHandles(m_curvi, 1);
    return true;
}

bool NewCurviTool_c::LoseCurToolFocus() {
    showCurviHandles(m_curvi, 0);
    return true;
}

// The returned pointer is discarded here, and that is what deletes the unfinished element.
void NewCurviTool_c::Cancel() {
    if (m_newElement != nullptr) DropElement();
}

bool NewCurviTool_c::RightMouseDown(float x, float y) {
    return toggleCurviElementByTool(m_curvi, x, y);
}

// First click: settles where node 1 goes and makes the element. In mode 0 it looks for an open
// string end and remembers that end's anchor, so that the new element can continue it smoothly.
// When no end is found, or in modes 1 and 2, it snaps onto any string within reach instead.
void NewCurviTool_c::StartElement(Point p, double t) {
    m_continuesEnd = 0;
    m_curvi.Host().IsNearGeometry(&p, t);
    const int n = m_curvi.NumCurviStrings();
    if (s_createMode == 0) {
        // Selected free ends first; without one, any free end.
        for (int pass = 0; pass < 2 && m_continuesEnd == 0; ++pass) {
            // The scan does not stop at a hit: p moves to the node found, and later strings are
            // tested from there, so with several open ends in reach the last match supplies the
            // anchor.
            for (int i = 0; i < n; ++i) {
                CurviString_c* s = m_curvi.GetCurviString(i);
                if (s->NumElements() == 0 || (pass == 0 && s->CanConnectPoint(p, t) == 0)) {
                    continue;
                }
                Point node = p, anchor{0.0, 0.0};
                if (s->SnapToOpenEnd(p, &node, &anchor, t) == 0) continue;
                p = node;
                m_otherAnchor = anchor;
                m_continuesEnd = 1;
            }
        }
    }
    // In mode 1 m_continuesEnd is still 0 here, so this branch runs for it too; mode 0 skips it
    // once an end was found, which keeps node 1 exactly on that end.
    if (m_continuesEnd == 0 || s_createMode == 2) {
        for (int i = 0; i < n; ++i) {
            Point q = p;
            if (m_curvi.GetCurviString(i)->SnapOntoString(p, &q, t) != 0) p = q;
        }
    }
    // The nothrow form returns null when memory runs out, which lets the next line report it and
    // stop instead of an exception leaving the mouse handler.
    m_newElement.reset(new (std::nothrow) CurviElement_c(p, &m_curvi.Host()));
    if (m_newElement == nullptr) eDumpModelAndStop("No memory available to complete action.");
    // The container gets a plain pointer while m_newElement keeps ownership, so the pointer has to
    // be cleared before the element is deleted or handed on; DropElement does both in that order.
    m_curvi.SetNewCurviString(m_newElement.get());
    m_stage = 1;
}

// Ends the drawing state and passes ownership to the caller. Keeping the result keeps the element,
// ignoring it deletes it. The next click then starts a new element, because m_newElement is empty.
std::unique_ptr<CurviElement_c> NewCurviTool_c::DropElement() {
    m_curvi.SetNewCurviString(nullptr);
    m_stage = 0;
    m_continuesEnd = 0;
    return std::move(m_newElement);
}

// The finished element goes to a string, which takes it.
void NewCurviTool_c::FinishElement(Point p, double t) {
    // From here until a string takes it, e is owned by nothing, so each path below has to end with
    // a string being offered the element.
    CurviElement_c* e = DropElement().release();
    const int n = m_curvi.NumCurviStrings();
    CurviString_c* holder = nullptr;
    // A new string per element: node 2 may still land on an existing string, but no holder is set,
    // so the element goes to a string of its own below.
    if (s_createMode == 2) {
        for (int i = 0; i < n; ++i) {
            Point q = p;
            if (m_curvi.GetCurviString(i)->SnapOntoString(p, &q, t) == 0) continue;
            p = q;
            Point tried = p;
            // The check works on a copy and may shift it. The node is moved only if the copy is
            // still equal to the snapped point; otherwise it would end up beside the string it
            // should touch.
            if (e->CanMoveNode2KeepAnchor(tried, t) != 0 && tried == q) {
                e->MoveNode2KeepAnchor(p, t);
            }
            break;
        }
    } else {
        // Strings that report they can connect the element get it first; only if none of them
        // takes it does the second loop offer it to every string. The holder test in the loop
        // conditions ends both at the first taker, so one string alone receives the element.
        for (int i = 0; i < n && holder == nullptr; ++i) {
            CurviString_c* s = m_curvi.GetCurviString(i);
            if (s->CanConnectElement(e, t) != 0 && s->AddElement(e, t) != 0) holder = s;
        }
        for (int i = 0; i < n && holder == nullptr; ++i) {
            CurviString_c* s = m_curvi.GetCurviString(i);
            if (s->AddElement(e, t) != 0) holder = s;
        }
        // The new element may have closed the gap between two strings, so each string in turn is
        // offered the one that now holds it. The first successful merge ends the loop, because the
        // list may have changed under the index.
        if (holder != nullptr) {
            // A merge deletes the string it empties: the list is walked as it stands.
            for (int i = 0; i < m_curvi.NumCurviStrings(); ++i) {
                if (m_curvi.GetCurviString(i)->Merge(e->GetString(), t) != 0) break;
            }
        }
    }
    if (holder == nullptr) m_curvi.NewCurviString()->AddElement(e, t);
    m_curvi.CheckCurviLimits(1);
    e->NotifyIfChanged();
}

// Carries the three clicks: without an element the click starts one, in stage 1 it fixes the
// anchor, and in stage 2 it places node 2 and finishes. The tolerance is stored for the mouse
// moves that follow.
bool NewCurviTool_c::MouseDown(float x, float y) {
    Point p(x, y);
    const double t = curviTolerance(m_curvi);
    m_hitTolerance = t;
    if (m_newElement == nullptr) {
        StartElement(p, t);
        return true;
    }
    if (m_stage == 1) {
        // A click still on node 1 is swallowed, so that a double click does not put the anchor on
        // top of the start node.
        if (std::abs(p - m_newElement->GetNode1()) < t) return true;
        m_curvi.Host().IsNearGeometry(&p, t);
        // When an open end is being continued, the anchor is constrained by the neighbour's anchor
        // before it is set; setting it first would fix an anchor that ignores the neighbour.
        if (m_continuesEnd != 0) m_newElement->ConstrainAnchor(p, m_otherAnchor, t);
        m_newElement->SetAnchor(p);
        m_stage = 2;
        return true;
    }
    m_curvi.Host().IsNearGeometry(&p, t);
    Point tried = p;
    if (m_newElement->CanMoveNode2KeepAnchor(tried, t) != 0)
        m_newElement->MoveNode2KeepAnchor(p, t);
    // Node 2 may have been refused just above, so the shape is tested before it reaches a string.
    // The answer 0 drops the element; any other answer leaves it in stage 2, and the next click
    // tries node 2 again.
    if (m_newElement->IsShapeValid(t) == 0 || m_newElement->GetPointCount() < 3) {
        if (UserQuestion("An error occured in an unfinished curvilinear element.\nDo you wish to "
                         "delete it?",
                         "Information") == 0) {
            DropElement();
        }
        return true;
    }
    FinishElement(p, t);
    return true;
}

// Previews the next click: the anchor follows the pointer in stage 1 and node 2 in stage 2, but
// the stage changes only in MouseDown. A position that node 2 cannot take leaves the element as
// last drawn.
bool NewCurviTool_c::MouseMoved(float x, float y, bool) {
    if (m_newElement == nullptr) return true;
    Point p(x, y);
    const double t = m_hitTolerance;
    if (m_stage == 1) {
        if (m_continuesEnd != 0) m_newElement->ConstrainAnchor(p, m_otherAnchor, t);
        m_newElement->SetAnchor(p);
    } else if (m_stage == 2) {
        Point tried = p;
        if (m_newElement->CanMoveNode2KeepAnchor(tried, t) != 0) {
            m_newElement->MoveNode2KeepAnchor(p, t);
        }
    }
    return true;
}

void NewCurviTool_c::ShowOptionsDialog() {
    // The order matches the values of s_createMode tested in StartElement and FinishElement: 0
    // continues an open end, 1 only snaps and joins, 2 makes a string of its own.
    static constexpr const char* kTexts[3] = {"Create (or add to) continuous strings",
                                              "Create (or add to) discontinuous strings",
                                              "Create a new string for each element"};
    curviModeWindow("Add Curvilinear Element Options", kTexts, &s_createMode, &m_showOptions,
                    &m_recenterOptions);
}

// "S".

int MoveCurviTool_c::s_editMode = 0;
bool MoveCurviTool_c::s_showMoveCurviToolDialog = true;

MoveCurviTool_c::MoveCurviTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi)
    : DragTool_c("S", "circle", toolkit), m_curvi(curvi) {
    m_tooltip = "Edit a String of curvilinear elements\n - Right-click when active for dialog";
    GetCurviToolChoices().showMoveCurviToolDialog = &s_showMoveCurviToolDialog;
}

bool MoveCurviTool_c::GainCurToolFocus() {
    m_showOptions = s_showMoveCurviToolDialog;
    showCurviHandles(m_curvi, 1);
    return true;
}

bool MoveCurviTool_c::LoseCurToolFocus() {
    DragTool_c::LoseCurToolFocus();
    showCurviHandles(m_curvi, 0);
    return true;
}

bool MoveCurviTool_c::RightMouseDown(float x, float y) {
    return toggleCurviElementByTool(m_curvi, x, y);
}

void MoveCurviTool_c::ShowOptionsDialog() {
    static constexpr const char* kTexts[3] = {"Make (and keep) strings continuous (merge if able)",
                                              "Allow discontinuities in strings (merge if able)",
                                              "Allow discontinuities in strings (do not merge)"};
    curviModeWindow("Adjust Curvilinear String Options", kTexts, &s_editMode, &m_showOptions,
                    &m_recenterOptions);
}

// Moves the picked element by its handle and pulls the neighbours' touching nodes along. All
// checks come before the first change, so a refusal by any of the three elements leaves all of
// them as they were and the string stays connected.
void MoveCurviTool_c::FitHandle(const Picks& picks, Point p, double t) {
    CurviElement_c* left = picks.left;
    CurviElement_c* right = picks.right;
    Point n1, anchor, n2;
    if (picks.mid->CanMoveHandle(p, left != nullptr ? left->GetNode1() : Point{},
                                 left != nullptr ? left->GetAnchor() : Point{}, left != nullptr, n1,
                                 anchor, n2, right != nullptr ? right->GetAnchor() : Point{},
                                 right != nullptr, right != nullptr ? right->GetNode2() : Point{},
                                 t) == 0) {
        return;
    }
    // The neighbours are checked with copies, so that adjustments made by their checks do not
    // reach the n1 and n2 set below.
    Point leftEnd = n1, rightStart = n2;
    if ((left != nullptr && left->CanMoveNode2KeepAnchor(leftEnd, t) == 0) ||
        (right != nullptr && right->CanMoveNode1KeepAnchor(rightStart, t) == 0) ||
        picks.mid->CanSetPoints(n1, anchor, n2, t) == 0) {
        return;
    }
    picks.mid->SetPoints(n1, anchor, n2, t);
    if (left != nullptr) left->MoveNode2KeepAnchor(n1, t);
    if (right != nullptr) right->MoveNode1KeepAnchor(n2, t);
}

// Decides what the drag will move, in order of preference: a node with a selected element beside
// it, then any node, then an element's handle. A node pick fills left, right or both and leaves
// mid null; a handle pick sets mid. Drag and Drop tell the two cases apart by mid.
void MoveCurviTool_c::Pick(Point p) {
    const double t = m_hitTolerance;
    m_picks = {};
    m_split = 0;
    const int n = m_curvi.NumCurviStrings();
    bool nodePicked = false;
    for (int i = 0; i < n && !nodePicked; ++i) {
        Point node;
        Picks found;
        if (m_curvi.GetCurviString(i)->FindNodeNeighbours(p, &node, t, &found.left, &found.right) ==
            0) {
            continue;
        }
        const bool leftSelected = found.left != nullptr && found.left->IsSelected() != 0;
        const bool rightSelected = found.right != nullptr && found.right->IsSelected() != 0;
        if (!leftSelected && !rightSelected) continue;
        // With just one of the two neighbours selected, the other is let go: the selected element
        // is dragged off the shared node alone, and m_split tells ReleaseEnd to cut it out of its
        // string.
        if (found.left != nullptr && found.right != nullptr && !(leftSelected && rightSelected)) {
            m_split = 1;
            (leftSelected ? found.right : found.left) = nullptr;
        }
        m_picks = found;
        nodePicked = true;
    }
    for (int i = 0; i < n && !nodePicked; ++i) {
        Point node;
        if (m_curvi.GetCurviString(i)->FindNodeNeighbours(p, &node, t, &m_picks.left,
                                                          &m_picks.right) != 0) {
            nodePicked = true;
        }
    }
    if (!nodePicked) {
        // The loop above let the searches write straight into m_picks, so it is emptied before the
        // handle search uses mid as its stop condition.
        m_picks = {};
        for (int i = 0; i < n && m_picks.mid == nullptr; ++i) {
            m_curvi.GetCurviString(i)->FindElementByHandle(p, t, &m_picks.left, &m_picks.mid,
                                                           &m_picks.right);
        }
        if (m_picks.mid == nullptr) {
            m_picks = {};
        } else {
            // Only mode 0 drags the neighbours along. In the other modes the element moves alone
            // and gaps may open at its nodes.
            if (s_editMode != 0) m_picks.left = m_picks.right = nullptr;
            FitHandle(m_picks, p, t);
        }
    } else {
        m_moved = 0;
        m_lastPoint = p;
    }
    for (CurviElement_c* e : {m_picks.left, m_picks.mid, m_picks.right}) {
        if (e == nullptr) continue;
        // Elements may already have changed in FitHandle, so their String Data are placed again
        // before the drag holds them.
        e->RepositionStringData();
        Hold(e);
    }
}

// Moves a picked node in one of three ways: a lone element's end keeps its anchor, a shared node
// in mode 0 moves smoothly in both elements, and a shared node in the other modes goes to a point
// that suits both. In the last two, neither element moves unless both can.
void MoveCurviTool_c::MoveNode(const Picks& picks, Point p, double t) {
    CurviElement_c* left = picks.left;
    CurviElement_c* right = picks.right;
    if (left == nullptr || right == nullptr) {
        CurviElement_c* e = left != nullptr ? left : right;
        Point tried = p;
        if (e == right && right->CanMoveNode1KeepAnchor(tried, t) != 0) {
            right->MoveNode1KeepAnchor(p, t);
        } else if (e == left && left->CanMoveNode2KeepAnchor(tried, t) != 0) {
            left->MoveNode2KeepAnchor(p, t);
        }
    } else if (s_editMode == 0) {
        // Both anchors are read before anything moves, so the right element is moved with the same
        // left anchor it was checked with, even if the left one's move has changed it.
        const Point leftAnchor = left->GetAnchor(), rightAnchor = right->GetAnchor();
        if (left->CanMoveNode2Smooth(m_lastPoint, p, rightAnchor, 1, t) != 0 &&
            right->CanMoveNode1Smooth(m_lastPoint, p, leftAnchor, 1, t) != 0) {
            left->MoveNode2Smooth(m_lastPoint, p, rightAnchor, 1, t);
            right->MoveNode1Smooth(m_lastPoint, p, leftAnchor, 1, t);
        }
    } else {
        Point shared = p;
        if (left->FitSharedNode(right, &shared, t) != 0) {
            // Each call gets its own copy of the shared point, so a change the first makes to its
            // argument cannot part the two nodes.
            Point q = shared;
            right->MoveNode1KeepAnchor(q, t);
            q = shared;
            left->MoveNode2KeepAnchor(q, t);
        }
    }
    // The smooth moves work from the previous pointer position to the new one, so this is brought
    // up to date after each step, including a refused one.
    m_lastPoint = p;
}

bool MoveCurviTool_c::Drag(Point p) {
    const double t = m_hitTolerance;
    if (m_picks.mid != nullptr) {
        // A pointer far from the handle is ignored rather than followed: with a tolerance of 2
        // units the handle stops responding beyond 10.
        if (m_picks.mid->IsHandleNear(p, 5.0 * t) == 0) return true;
        FitHandle(m_picks, p, t);
    } else if (m_picks.left != nullptr || m_picks.right != nullptr) {
        // The first move only records the pointer, so the node does not jump by the distance
        // between click and node. It also sets m_moved, without which Drop leaves a node untouched
        // after a plain click.
        if (m_moved == 0) {
            m_lastPoint = p;
            m_moved = 1;
            return true;
        }
        MoveNode(m_picks, p, t);
    } else {
        return true;
    }
    for (CurviElement_c* e : {m_picks.left, m_picks.mid, m_picks.right}) {
        if (e != nullptr) e->RepositionStringData();
    }
    return true;
}

// Finishes the drag of a single end, where which names the node of e that was moved. A split or
// mode 2 cuts e out of its string; otherwise the string is merged with one it now reaches, or
// failing that the end is snapped onto another string.
void MoveCurviTool_c::ReleaseEnd(CurviElement_c* e, int which, Point p, double t) {
    Point tried = p;
    if (which == 1 && e->CanMoveNode1KeepAnchor(tried, t) != 0) e->MoveNode1KeepAnchor(p, t);
    if (which == 2 && e->CanMoveNode2KeepAnchor(tried, t) != 0) e->MoveNode2KeepAnchor(p, t);
    CurviString_c* own = e->GetString();
    if (own == nullptr) return;
    if (m_split != 0 || s_editMode == 2) {
        // Read before the cut, since detaching an element can change it.
        const int wasClosed = own->IsClosed();
        CurviString_c* rest = own->DetachElement(e);
        // With the owner cleared, GetString shows after the AddElement attempt whether any string
        // has taken the element.
        e->SetString(nullptr);
        // Node 2 dragged: the elements before e stay in own; node 1: those after it are rest.
        CurviString_c* touched = which == 2 ? own : rest;
        if ((rest == own && wasClosed == 0) || touched == nullptr ||
            touched->AddElement(e, t) == 0) {
            // A cut element that joins no part of its string stays in the model on its own.
            if (e->GetString() == nullptr) m_curvi.NewCurviString()->AppendElement(e);
        }
        // Comes last because the cut may have emptied own, which must not be used after this call.
        m_curvi.DeleteEmptyCurviStrings();
        return;
    }
    // The string is also offered to itself, without the end test the others have to pass. The
    // return right after a merge matters, as own may be gone by then.
    for (int i = 0; i < m_curvi.NumCurviStrings(); ++i) {
        CurviString_c* s = m_curvi.GetCurviString(i);
        if (s == own ? s->Merge(own, t) != 0
                     : s->IsNearEndNode(p, t) != 0 && s->Merge(own, t) != 0) {
            return;
        }
    }
    for (int i = 0; i < m_curvi.NumCurviStrings(); ++i) {
        CurviString_c* s = m_curvi.GetCurviString(i);
        if (s == own) continue;
        Point q = p;
        if (s->SnapOntoString(p, &q, t) == 0) continue;
        Point snapped = q;
        const int accepted = which == 1 ? e->CanMoveNode1KeepAnchor(snapped, t)
                                        : e->CanMoveNode2KeepAnchor(snapped, t);
        // The snap counts only if the element accepts exactly that point. If the check shifted it,
        // the end would miss the string, so the next string is tried.
        if (accepted == 0 || snapped != q) continue;
        p = q;
        if (which == 1) {
            e->MoveNode1KeepAnchor(p, t);
        } else {
            e->MoveNode2KeepAnchor(p, t);
        }
        return;
    }
}

// The element's String Data take their places on its new shape; the drag then ends, and the
// elements report their change and leave the error set.
void MoveCurviTool_c::Drop(Point p) {
    // The release point is snapped to nearby geometry first, so all the cases below work with the
    // final position. A shared node is moved once more; a single end goes through ReleaseEnd,
    // which may cut or merge strings.
    const double t = m_hitTolerance;
    m_curvi.Host().IsNearGeometry(&p, t);
    if (m_picks.mid != nullptr) {
        if (m_picks.mid->IsHandleNear(p, 5.0 * t) != 0) FitHandle(m_picks, p, t);
    } else if (m_moved != 0) {
        if (m_picks.left != nullptr && m_picks.right != nullptr) {
            MoveNode(m_picks, p, t);
        } else if (m_picks.left != nullptr) {
            ReleaseEnd(m_picks.left, 2, p, t);
        } else {
            ReleaseEnd(m_picks.right, 1, p, t);
        }
    }
    for (CurviElement_c* e : {m_picks.mid, m_picks.left, m_picks.right}) {
        if (e != nullptr) e->RepositionStringData();
    }
}

// Forgets the element pointers once the drag is over, since the elements may be deleted before the
// next pick.
void MoveCurviTool_c::DragEnded(const std::vector<AEMObject_c*>&) {
    m_picks = {};
    m_moved = 0;
}

bool MoveCurviTool_c::Released(bool endedDrag) {
    if (!endedDrag) return false;
    m_curvi.CheckCurviLimits(1);
    return true;
}

// "+SD".

bool AddCUTool_c::s_showAddCUToolDialog = true;

AddCUTool_c::AddCUTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi)
    : AddTool_c("+SD", "addcu", toolkit), m_curvi(curvi) {
    m_tooltip = "Add a curvilinear String Data (SD) point\n - Right-click when active for dialog";
    GetCurviToolChoices().showAddCUToolDialog = &s_showAddCUToolDialog;
}

bool AddCUTool_c::GainCurToolFocus() {
    m_showOptions = s_showAddCUToolDialog;
    showCurviHandles(m_curvi, 1);
    return true;
}

bool AddCUTool_c::LoseCurToolFocus() {
    showCurviHandles(m_curvi, 0);
    return true;
}

bool AddCUTool_c::RightMouseDown(float x, float y) {
    return toggleStringDataByTool(m_curvi, x, y);
}

// Keeps g_stringDataDefaults usable for the current kind. A refusal puts back the whole last
// accepted set, not just the field at fault: if the head went from 10 to 20 unaccepted and a
// refused resistance follows, the head returns to 10 as well.
bool AddCUTool_c::AcceptDefaults() {
    const std::string refusal = CU_c::DefaultsRefusal(m_stringDataType);
    if (!refusal.empty()) {
        g_stringDataDefaults = m_acceptedDefaults;
        UserMessage(refusal, "Error");
        return false;
    }
    m_acceptedDefaults = g_stringDataDefaults;
    return true;
}

bool AddCUTool_c::Add(std::complex<double> p) {
    // A click while the defaults hold values the engine refuses adds nothing.
    if (!AcceptDefaults()) return true;
    const double t = curviTolerance(m_curvi);
    m_hitTolerance = t;
    const int layer = m_curvi.Host().GetValues()->Layer();
    const int kind = m_stringDataType;
    CurviElement_c* e = nullptr;
    if (m_curvi.FindCurviElementForTool(&e, p, t, kind, layer, 1) == 0) return true;
    // Counted before the new point is added, so that a value above 0 means other points of this
    // kind were there already.
    const int before = e->GetString()->NumStringData(kind, layer);
    CU_c* cu = CU_c::Create(kind);
    cu->SetHost(&m_curvi.Host());
    m_lastStringData = cu;
    cu->SetLayer(layer);
    CU_c* near = nullptr;
    Point onElement;
    Point node;
    // An existing point attracts the new one only if it also lies on the chosen element, since
    // points of other elements can be within reach too. Failing that, a nearby node is used, and
    // otherwise the click point.
    if (m_curvi.FindStringDataAt(&near, p, t) != 0 &&
        e->IsNear(near->GetPosition(), onElement, t) != 0) {
        p = near->GetPosition();
    } else if (m_curvi.FindCurviNodeAt(p, &node, t) != 0) {
        p = node;
    }
    cu->SetPosition(p);
    e->AddStringData(cu);
    // Taken after the point was added, so the number includes it: the third point on an element
    // gets 3.
    const int count = e->GetStringDataCount();
    cu->SetLabelNumber(&count);
    if (kind == kinds::kCuQDrain.kind && before > 0) {
        cu->MarkError();
        UserMessage(
            "This Qdrain data point is being added to an existing Qdrain string in this "
            "layer -- the discharge of the entire Qdrain will be set to this point's "
            "value.",
            "Information");
    }
    cu->OpenDialog();
    m_curvi.CheckCurviLimits(1);
    return true;
}

void AddCUTool_c::ShowOptionsDialog() {
    StringDataDefaults& d = g_stringDataDefaults;
    struct Choice {
        const char* text;
        int kind;
        std::initializer_list<std::pair<const char*, float*>> inputs;
    };
    struct Tab {
        const char* name;
        std::initializer_list<Choice> choices;
    };
    // Each input holds the address of a field in the shared defaults, so typing changes them at
    // once; AcceptDefaults checks them when the edit ends.
    const Tab tabs[] = {
        {"General",
         {{"Add Head-Specified SD Point", kinds::kCuHead.kind, {{"Default Head", &d.head}}},
          {"Add Given-Strength SD Point",
           kinds::kCuGiven.kind,
           {{"Default Strength", &d.givenStrength}}},
          {"Add Left-Normal Discharge SD Point",
           kinds::kCuLDis.kind,
           {{"Default Discharge", &d.leftDischarge}}}}},
        {"Walls",
         {{"Add Leaky Wall SD Point",
           kinds::kCuLeaky.kind,
           {{"Default Resistance", &d.leakyResistance}, {"Default Porosity", &d.leakyPorosity}}},
          {"Add Impermeable Wall SD Point", kinds::kCuImperm.kind, {}}}},
        {"Cracks & Drains",
         {{"Add Crack SD point",
           kinds::kCuCrack.kind,
           {{"Default Transmissivity", &d.crackTransmissivity},
            {"Default Porosity", &d.crackPorosity}}},
          {"Add Drain SD point", kinds::kCuDrain.kind, {}},
          {"Add Total Discharge-Specified Drain SD point",
           kinds::kCuQDrain.kind,
           {{"Default Total Discharge", &d.qdrainTotalDischarge}}}}},
        {"Leakage",
         {{"Add Resistance SD point",
           kinds::kCuRes.kind,
           {{"Default Head", &d.resHead}, {"Default Resistance", &d.resResistance}}}}},
        {"M-Res",
         {{"Add Multi-Resistance SD point",
           kinds::kCuMRes.kind,
           {{"Default Head", &d.mresHead},
            {"Default Separating Head", &d.mresSeparatingHead},
            {"Default Resistance1", &d.mresResistance1},
            {"Default Resistance2", &d.mresResistance2}}}}},
    };
    CenterNextWindow(&m_recenterOptions);
    if (ImGui::Begin("Add String Data Points (SDs)", &m_showOptions,
                     ImGuiWindowFlags_AlwaysAutoResize)) {
        CenteredLabelWithInt("All SDs will be added in Layer ",
                             m_curvi.Host().GetValues()->Layer());
        ImGui::PushItemWidth(InputFieldWidth());
        FocusFirstFieldOnAppear();
        InputFloatField("Default Width", &d.width, "%.3f");
        if (ImGui::IsItemDeactivatedAfterEdit()) AcceptDefaults();
        ImGui::Separator();
        if (ImGui::BeginTabBar("String Data Types")) {
            for (const Tab& tab : tabs) {
                if (!ImGui::BeginTabItem(tab.name)) continue;
                for (const Choice& choice : tab.choices) {
                    ImGui::RadioButton(choice.text, &m_stringDataType, choice.kind);
                    ImGui::Indent();
                    // Labels repeat between choices, such as "Default Head" on two of them, and
                    // ImGui builds a field's identity from its label. The kind number as a scope
                    // keeps them apart.
                    ImGui::PushID(choice.kind);
                    for (const auto& [label, value] : choice.inputs) {
                        // Editing a value also selects its choice. This has to happen before
                        // AcceptDefaults below, which checks the defaults for the selected kind.
                        if (InputFloatField(label, value, "%.3f")) {
                            m_stringDataType = choice.kind;
                        }
                        if (ImGui::IsItemDeactivatedAfterEdit()) AcceptDefaults();
                    }
                    ImGui::PopID();
                    ImGui::Unindent();
                }
                // Keeps the window from shrinking on shorter tabs: if the first tab ended at y 200
                // and this one ends at 150, the cursor is moved down to 200. The position is known
                // only once the first tab has been shown.
                if (tab.name == tabs[0].name) {
                    m_generalTabEnd = ImGui::GetCursorPos();
                } else if (m_generalTabEnd.y > ImGui::GetCursorPos().y) {
                    ImGui::SetCursorPos(m_generalTabEnd);
                }
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
        ImGui::PopItemWidth();
        ImGui::Separator();
        if (ImGui::Button("Close", ImGuiButtonSize(3))) m_showOptions = false;
        CloseOnEscape(&m_showOptions);
    }
    ImGui::End();
}

// "SD".

MoveCUTool_c::MoveCUTool_c(Toolkit_c* toolkit, CurvilinearContainer_c& curvi)
    : DragTool_c("SD", "circle", toolkit), m_curvi(curvi) {
    m_tooltip = "Move a curvilinear String Data (SD) point";
}

bool MoveCUTool_c::GainCurToolFocus() {
    showCurviHandles(m_curvi, 1);
    return true;
}

bool MoveCUTool_c::LoseCurToolFocus() {
    DragTool_c::LoseCurToolFocus();
    showCurviHandles(m_curvi, 0);
    return true;
}

bool MoveCUTool_c::RightMouseDown(float x, float y) {
    return toggleStringDataByTool(m_curvi, x, y);
}

// With no point in reach nothing is held, so there is no object for a drag to move.
void MoveCUTool_c::Pick(Point p) {
    CU_c* found = nullptr;
    if (m_curvi.FindStringDataAt(&found, p, m_hitTolerance) != 0) Hold(found);
}

// The point slides along its element and never leaves it.
bool MoveCUTool_c::Drag(Point p) {
    CU_c* cu = Held<CU_c>();
    Point nearest;
    cu->GetElement()->IsNear(p, nearest, curviTolerance(m_curvi));
    cu->SetPosition(nearest);
    return true;
}

// The point lands on its element, on another point of the element or on a node near it.
void MoveCUTool_c::Drop(Point released) {
    CU_c* cu = Held<CU_c>();
    const double t = curviTolerance(m_curvi);
    CurviElement_c* e = cu->GetElement();
    Point p;
    e->IsNear(released, p, t);
    // Starting from cu makes the test below plain: the search may well find the dragged point
    // itself, and then the node is tried instead.
    CU_c* other = cu;
    Point onElement;
    Point node;
    if (m_curvi.FindStringDataAt(&other, p, t) != 0 && other != cu &&
        e->IsNear(other->GetPosition(), onElement, t) != 0) {
        p = other->GetPosition();
    } else if (m_curvi.FindCurviNodeAt(p, &node, t) != 0) {
        p = node;
    }
    cu->SetPosition(p);
    e->SetStringDataPosition(cu);
    // Sliding can carry the point past others on the element. Drag leaves the order alone, so it
    // is restored here, after the final position is set.
    e->SortStringData();
}

// A local static is built on first use, so a tool constructor can register its flag whatever the
// construction order. The stored pointers refer to static members and stay valid after the tool is
// gone.
CurviToolChoices& GetCurviToolChoices() {
    static CurviToolChoices choices;
    return choices;
}

void ShowCurvilinearToolSettings() {
    if (!ImGui::BeginMenu("Curvilinear Strings")) return;
    const CurviToolChoices& choices = GetCurviToolChoices();
    const std::pair<const char*, bool*> items[] = {
        {"Show '+S' Tool Dialog", choices.showNewCurviToolDialog},
        {"Show 'S' Tool Dialog", choices.showMoveCurviToolDialog},
        {"Show '+SD' Tool Dialog", choices.showAddCUToolDialog}};
    for (const auto& [label, show] : items) {
        // Null means the tool has not been constructed yet, so there is no flag to edit and the
        // entry appears greyed out.
        if (show == nullptr) {
            ImGui::MenuItem(label, nullptr, false, false);
        } else {
            ImGui::Checkbox(label, show);
        }
    }
    ImGui::EndMenu();
}

// Tries the selected objects from the most specific on: the first String Data point collected at
// the press, then the strings' own handling of selected points, then the dialogs of selected
// strings. Only the first two yield true; opening string dialogs still returns false.
bool EditSelectedCurvilinear(CurvilinearContainer_c& curvi, const EditPress& press) {
    for (int i = 0; i < curvi.NumCurviStrings(); ++i) {
        const std::vector<CU_c*> found =
            curvi.GetCurviString(i)->CollectSelectedStringDataAt(press.point, press.tolerance);
        if (!found.empty()) {
            found.front()->OpenDialog();
            return true;
        }
    }
    for (int i = 0; i < curvi.NumCurviStrings(); ++i) {
        if (curvi.GetCurviString(i)->OpenSelectedStringDataDialogsAt(press.point,
                                                                     press.tolerance) != 0) {
            return true;
        }
    }
    std::complex<double> nearest;
    for (int i = 0; i < curvi.NumCurviStrings(); ++i) {
        CurviString_c* s = curvi.GetCurviString(i);
        if (s->IsSelected() != 0 && s->IsNear(press.point, &nearest, press.tolerance) != 0) {
            s->OpenDialog();
        }
    }
    return false;
}

// Works without regard to selection and opens the dialog of each point found, on all strings. Only
// if there is none do the strings near the press open theirs, and the result then depends on
// whether any elements were touched, not on those dialogs.
bool EditCurvilinearAt(CurvilinearContainer_c& curvi, const EditPress& press) {
    bool opened = false;
    for (int i = 0; i < curvi.NumCurviStrings(); ++i) {
        for (CU_c* cu :
             curvi.GetCurviString(i)->CollectStringDataAt(press.point, press.tolerance)) {
            cu->OpenDialog();
            opened = true;
        }
    }
    if (opened) return true;
    std::complex<double> nearest;
    bool found = false;
    for (int i = 0; i < curvi.NumCurviStrings(); ++i) {
        CurviString_c* s = curvi.GetCurviString(i);
        if (s->IsNear(press.point, &nearest, press.tolerance) != 0) s->OpenDialog();
    }
    for (int i = 0; i < curvi.NumCurviStrings(); ++i) {
        if (curvi.GetCurviString(i)->TouchElementsAt(press.point, press.tolerance) != 0) {
            found = true;
        }
    }
    return found;
}

}  // namespace aem
