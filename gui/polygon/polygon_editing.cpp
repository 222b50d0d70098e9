// Polygon node editing: adding the clicked nodes of a polygon being drawn, inserting, joining
// and moving nodes, and the checks every edit runs. A refused edit leaves the polygon exactly as
// it was: node positions, count, flags and storage lists.
#include <complex>
#include <cstdio>
#include <string>

#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/model/family_host.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// A message shown while the polygon (and the element, when given) is drawn in the error colour.
void polygonHighlightedMessage(PolygonBase_c* polygon, AEMObject_c* element, const char* text) {
    FamilyHost* host = polygon->Host();
    // Without a host the message is still shown; only the marking is left out. The marks are taken
    // back once UserMessage returns, so they last no longer than the message.
    if (host != nullptr) {
        host->AddToErrorSet(polygon);
        host->AddToErrorSet(element);
    }
    UserMessage(text, "Error");
    if (host != nullptr) {
        host->RemoveFromErrorSet(polygon);
        host->RemoveFromErrorSet(element);
    }
}

void redrawAfterPolygonMessage(FamilyHost* host) {
    if (host == nullptr) return;
    if (host->GetCanvas() != nullptr) host->GetCanvas()->ClearCanvas();
    host->Draw();
}

}  // namespace

// Any nonzero `adding` counts as one further node. A limit of 0 stands for "within both limits".
// The engine's limit is tested first, so it is the one named when both are exceeded: with an
// engine limit of 10, 10 nodes and adding = 1 give n = 11, the message names 10 and the answer is
// 0.
int PolygonBase_c::CheckMaxSides(int adding) {
    const int n = m_numNodes + (adding != 0 ? 1 : 0);
    const int engineMax = ENGNbnmaxnodes();
    const int limit = n > engineMax ? engineMax : n > kMaxPolygonNodes ? kMaxPolygonNodes : 0;
    if (limit == 0) return 1;
    char text[80];
    std::snprintf(text, sizeof text, "The maximum number of sides for a polygon is %d.", limit);
    UserMessage(text, "Error");
    return 0;
}

// The first loops compare the sides i to i + 1 of the open chain and skip the same and the
// adjoining side, which share a node. The closing side, from node 0 to node n - 1, is compared
// separately with sides 1 to n - 3, because the first and the last side touch it. With 4 nodes
// that leaves side 1 only; with 3 nodes nothing is compared and the answer is 0.
int PolygonBase_c::SidesIntersect() const {
    const int n = m_numNodes;
    std::complex<double> crossing;
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 0; j <= n - 2; ++j) {
            if (j == i - 1 || j == i || j == i + 1) continue;
            if (SegmentsCross(m_nodes.At(i), m_nodes.At(i + 1), m_nodes.At(j), m_nodes.At(j + 1),
                              &crossing) != 0) {
                return 1;
            }
        }
    }
    for (int i = 1; i <= n - 3; ++i) {
        if (SegmentsCross(m_nodes.At(0), m_nodes.At(n - 1), m_nodes.At(i), m_nodes.At(i + 1),
                          &crossing) != 0) {
            return 1;
        }
    }
    return 0;
}

// Answers 0 for a polygon that is not an AREL as well, without a message. The engine works on a
// copy of the point, so *z changes only when the corners are accepted. The four nodes 0 to 3 are
// read without looking at the node count.
int PolygonBase_c::CheckArelConcavity(std::complex<double>* z, int showMessage) {
    if (!IsAREL()) return 0;
    std::complex<double> corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = GetNode(i);
    std::complex<double> centre = *z;
    if (ENGNlfarconvex(corners, &centre)) {
        *z = centre;
        return 1;
    }
    if (showMessage == 1) {
        // The refusal already stands here; the shape number only chooses which message explains
        // it.
        switch (ENGNarcornersshape(corners)) {
            case 1:
                UserMessage(
                    "The corners of an AREL polygon may not lie on one line: the polygon must "
                    "enclose an area. Please adjust the polygon.",
                    "Error");
                break;
            case 2:
                UserMessage(
                    "The sides of an AREL polygon may not cross or touch one another. Please "
                    "adjust the polygon.",
                    "Error");
                break;
            default:
                UserMessage(
                    "AREL polygons may not be so concave that their center of mass is outside "
                    "their boundary. Please adjust the polygon.",
                    "Error");
                break;
        }
    }
    return 0;
}

int PolygonBase_c::CheckElementsInside(int showMessage) {
    if (IsAREL() && m_numAreaElements == 1) {
        std::complex<double> centre{0.0, 0.0};
        if (CheckArelConcavity(&centre, 0) != 0) {
            // A passing check changes the model: the single element of an AREL is moved to the
            // centre the engine gave for the present corners.
            m_areaElements[0]->Move(centre);
            return 1;
        }
        if (showMessage == 1) {
            polygonHighlightedMessage(this, m_areaElements[0],
                                      "No further adjustements can be made; the AREL control "
                                      "point will be outside of the polygon.");
            redrawAfterPolygonMessage(m_host);
        }
        return 0;
    }
    // Only area elements are tested, and the first one outside ends the check, so one message at
    // most appears. A polygon without area elements passes.
    for (int i = 0; i < m_numAreaElements; ++i) {
        if (IsPointInside(m_areaElements[i]->GetPosition())) continue;
        if (showMessage == 1) {
            polygonHighlightedMessage(
                this, m_areaElements[i],
                "No further adjustements can be made; an element will be outside of the polygon.");
            redrawAfterPolygonMessage(m_host);
        }
        return 0;
    }
    return 1;
}

// Both ends are included, and nothing happens when first is greater than last. The slots keep
// their positions; only their storage lists are emptied, so that a slot taken up again does not
// start with the lists of an earlier node.
void PolygonBase_c::ClearSlotsFrom(int first, int last) {
    for (int i = first; i <= last; ++i) m_nodes[i].ClearStorages();
}

// Takes one click of the drawing. A click can add a node, close the polygon on an earlier node or
// on a crossed side, or be ignored; all of these answer 1, and 0 comes only from the node limit.
int PolygonBase_c::AddNode(std::complex<double> z, double tolerance) {
    const int n = m_numNodes;
    if (n == 0) {
        m_nodes[0].ClearStorages();
        m_nodes[0].SetPosition(z);
        m_numNodes = 1;
        return 1;
    }
    // A second click on the last node, such as a double click, adds nothing; it would make a side
    // without length.
    if (IsPointNearPoint(z, m_nodes[n - 1], tolerance) != 0) return 1;
    // The search ends at node n - 3, so that closing on the node found leaves at least three.
    // Nodes before it are dropped: with 6 nodes and a click on node 2, nodes 2 to 5 move to slots
    // 0 to 3, the count becomes 4 and slots 4 and 5 are cleared.
    for (int i = 0; i <= n - 3; ++i) {
        if (IsPointNearPoint(z, m_nodes[i], tolerance) == 0) continue;
        if (i > 0) {
            for (int k = i; k < n; ++k) m_nodes[k - i] = m_nodes[k];
            m_numNodes = n - i;
            ClearSlotsFrom(m_numNodes, n - 1);
        }
        m_closed = m_numNodes >= 3 && SidesIntersect() == 0 ? 1 : 0;
        return 1;
    }
    std::complex<double> crossing;
    int k = 0;
    // When the new side crosses an earlier one, the crossing becomes node 0 and the nodes from k
    // on follow it. With n = 5 and k = 2, nodes 2, 3 and 4 go to slots 1, 2 and 3, and the count
    // is 4. A crossing that falls on node k skips that node, which would otherwise stand twice.
    if (m_closed == 0 && n > 2 && FindCrossedSide(m_nodes[n - 1], z, &crossing, &k)) {
        if (IsPointNearPoint(crossing, m_nodes[k], tolerance) != 0) ++k;
        // Closing there would leave fewer than three nodes: the click is ignored.
        if (n - k + 1 < 3) return 1;
        m_nodes[0].SetPosition(crossing);
        for (int from = k; from < n; ++from) m_nodes[from - k + 1] = m_nodes[from];
        m_numNodes = n - k + 1;
        ClearSlotsFrom(m_numNodes, n - 1);
        m_closed = 1;
        return 1;
    }
    if (CheckMaxSides(1) == 0) {
        m_numNodes = 0;
        return 0;
    }
    m_nodes[n].ClearStorages();
    m_nodes[n].SetPosition(z);
    m_numNodes = n + 1;
    return 1;
}

// The sign of the summed cross products gives the direction. For (0,0), (0,1), (1,0) the sum is
// -1, so nodes 1 and 2 change places. Node 0 stays first, and only positions are swapped: the
// storage lists stay with their slots. A sum of zero changes nothing.
void PolygonBase_c::TurnCounterClockwise() {
    const int n = m_numNodes;
    double twiceArea = 0.0;
    for (int i = 0; i < n; ++i) {
        const std::complex<double> a = m_nodes[i];
        const std::complex<double> b = m_nodes[(i + 1) % n];
        twiceArea += a.real() * b.imag() - b.real() * a.imag();
    }
    if (twiceArea >= 0.0) return;
    for (int i = 1, j = n - 1; i < j; ++i, --j) {
        const std::complex<double> z = m_nodes[i];
        m_nodes[i].SetPosition(m_nodes[j]);
        m_nodes[j].SetPosition(z);
    }
}

// The new node goes between node `side` and the one after it; side = n - 1 puts it at the end, on
// the closing side. With keep false the insertion is a trial: it is undone even when valid, and
// the answer tells whether it would have been accepted.
int PolygonBase_c::Insert(std::complex<double> z, int side, bool keep) {
    const int n = m_numNodes;
    if (n < 3) return 0;
    if (CheckMaxSides(1) == 0) {
        polygonHighlightedMessage(
            this, nullptr,
            "Node cannot be inserted; the maximum number of nodes has been reached.");
        return 0;
    }
    if (IsAREL()) {
        polygonHighlightedMessage(this, nullptr, "Nodes cannot be inserted into AREL polygons.");
        return 0;
    }
    const int at = side + 1;
    m_numNodes = n + 1;
    // Shifting starts at the end so that no node is overwritten before it is copied. The count is
    // raised already, because the checks below read it and must see the polygon with the new node.
    for (int k = n; k > at; --k) m_nodes[k] = m_nodes[k - 1];
    m_nodes[at].ClearStorages();
    m_nodes[at].SetPosition(z);
    const bool valid = SidesIntersect() == 0 && CheckElementsInside() != 0 &&
                       (m_part == nullptr || m_part->CheckAreaElementPolygonNodes() != 0);
    if (valid && keep) {
        SetModified(1);
        return 1;
    }
    // Undoes the shift. Slot n still holds a copy of the last node's storage list, which is
    // cleared so that no slot past the count refers to storages.
    for (int k = at; k < n; ++k) m_nodes[k] = m_nodes[k + 1];
    m_numNodes = n;
    m_nodes[n].ClearStorages();
    return valid ? 1 : 0;
}

int PolygonBase_c::InsertNode(std::complex<double> z, int side) {
    return Insert(z, side, true);
}

int PolygonBase_c::TryInsertNode(std::complex<double> z, int side) {
    return Insert(z, side, false);
}

// Node *node is removed when *z lies near one of its neighbours; the previous one is tested first
// and wins when both are near. With no neighbour near, nothing is removed and the answer is still
// 1.
int PolygonBase_c::Join(double tolerance, int* node, std::complex<double>* z, bool keep) {
    const int n = m_numNodes;
    const int k = *node;
    int previous = k;
    PreviousNodeIndex(&previous);
    int next = k;
    NextNodeIndex(&next);
    int neighbour = -1;
    if (IsPointNearPoint(*z, m_nodes[previous], tolerance) != 0) {
        neighbour = previous;
    } else if (IsPointNearPoint(*z, m_nodes[next], tolerance) != 0) {
        neighbour = next;
    }
    if (neighbour < 0) {
        *z = m_nodes[k];
        return 1;
    }
    if (n == 3) {
        polygonHighlightedMessage(this, nullptr,
                                  "Nodes cannot be removed from polygons with 3 sides.");
        return 0;
    }
    if (IsAREL()) {
        polygonHighlightedMessage(this, nullptr, "Nodes cannot be removed from AREL polygons.");
        return 0;
    }
    // The copy keeps the storage lists as well as the position, so a refused or trial join can put
    // the node back whole.
    PolygonNode_c kept = m_nodes[k];
    for (int i = k; i < n - 1; ++i) m_nodes[i] = m_nodes[i + 1];
    m_numNodes = n - 1;
    m_nodes[n - 1].ClearStorages();
    const bool valid = SidesIntersect() == 0 && CheckElementsInside() != 0;
    if (!valid || !keep) {
        m_numNodes = n;
        for (int i = n - 1; i > k; --i) m_nodes[i] = m_nodes[i - 1];
        m_nodes[k] = kept;
        return valid ? 1 : 0;
    }
    // Deleting waits until the join is final: before that the rollback may still need these
    // storages.
    DeleteStoragesOf(kept);
    // The side of the node before the removed one now ends at another node.
    int before = k == 0 ? m_numNodes - 1 : k - 1;
    // The count is the new one here. If node 0 of 5 was removed, `before` is 3, the slot where the
    // old node 4 now stands.
    m_nodes[before].SetModified(1);
    UpdateNodeStorage(before);
    // The survivor: its index after the removal (the last node when node 0 joined it).
    *node = neighbour > k ? neighbour - 1 : neighbour;
    SetModified(1);
    *z = m_nodes[*node];
    return 1;
}

int PolygonBase_c::JoinNode(double tolerance, int* node, std::complex<double>* z) {
    return Join(tolerance, node, z, true);
}

// Node and point come by value, so what Join writes back stays in these copies and the caller's
// own are untouched.
int PolygonBase_c::TryJoinNode(double tolerance, int node, std::complex<double> z) {
    return Join(tolerance, &node, &z, false);
}

void PolygonBase_c::MoveNode(int node, std::complex<double> z) {
    // Returning early for an equal position keeps the polygon from being marked as modified when
    // nothing moved.
    if (m_nodes[node] == z) return;
    m_nodes[node].SetPosition(z);
    SetModified(1);
}

}  // namespace aem
