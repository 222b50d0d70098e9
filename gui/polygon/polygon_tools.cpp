/*
 * Turns mouse presses, moves and releases into polygon edits: one tool appends nodes to a polygon
 * in the container slot just past the counted ones, the other drags existing nodes and sides. In
 * the dragging tool a press fills a list of node or side hits, moves carry the listed nodes along,
 * and the release joins, snaps and reports them before the lists are emptied. Hits are container
 * slots and node numbers, so they hold only while slots and numbering stay as they are. Edits are
 * tried on the polygon itself, tested, and undone by moving nodes back to a remembered point. The
 * functions at the end open dialogs for polygons near a press.
 */
#include "gui/polygon/polygon_tools.h"

#include "gui/model/family_host.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/view_port.h"

namespace aem {

namespace {

// In screen pixels; each left press converts it to model units, and the rest of that drag keeps
// the converted value.
constexpr int kPolygonHitPixels = 10;
constexpr int kRubberBandDepth = 6;
constexpr int kRubberBandColour = 12;
constexpr int kPolygonToolDefaultDepth = 2;

}  // namespace

// "+P".

NewPolygonTool_c::NewPolygonTool_c(Toolkit_c* toolkit, PolygonContainer_c& polygons)
    : Tool_c("+P", "addpl", toolkit), m_polygons(polygons) {
    m_tooltip = "Create a new polygon";
}

// Builds in slot n, one past the counted polygons: with 3 polygons in slots 0 to 2, the new one
// grows in slot 3. Later presses find it there again as long as the count stands.
bool NewPolygonTool_c::MouseDown(float x, float y) {
    std::complex<double> point{x, y};
    m_hitTolerance = PixelsToUnits(kPolygonHitPixels);
    const int n = m_polygons.NumPolygons();
    if (!m_polygons.CanAddPolygon(1)) return false;
    if (m_polygons.GetPolygon(n) == nullptr) m_polygons.AllocatePolygons(n, n);
    m_polygon = m_polygons.GetPolygon(n);
    m_polygon->MarkError();
    // Snapping rewrites the point in place, so it has to come before AddNode; the rubber band then
    // starts from the snapped position too.
    m_polygons.SnapToPolygonGeometry(&point, m_hitTolerance);
    // A refused node only hides the rubber band. Nothing is discarded here, and the next accepted
    // press carries on with the polygon in the slot.
    if (m_polygon->AddNode(point, m_hitTolerance) == 0) {
        m_drawing = false;
        return false;
    }
    m_lastNode = point;
    m_drawing = true;
    // Only a closed polygon is counted; an open one stays outside loops that stop below
    // NumPolygons(), such as the one in EditPolygonsAt.
    if (m_polygon->IsClosed() != 0) {
        m_polygon->TurnCounterClockwise();
        m_polygons.CountSparePolygon();
        m_drawing = false;
        m_polygon->SetKeyAndFinish(m_polygons.MakeUniquePolygonKey().c_str());
    }
    return true;
}

void NewPolygonTool_c::Cancel() {
    m_polygons.DiscardSparePolygon();
    m_polygon = nullptr;
    m_drawing = false;
}

bool NewPolygonTool_c::MouseMoved(float x, float y, bool) {
    m_mousePoint = {x, y};
    return true;
}

bool NewPolygonTool_c::RightMouseDown(float x, float y) {
    m_polygons.HighlightPolygonAt({x, y});
    return true;
}

void NewPolygonTool_c::DrawOverlay() {
    if (!m_drawing) return;
    Canvas& canvas = *m_polygons.Host().GetCanvas();
    canvas.SetPenDepthLevel(kRubberBandDepth);
    canvas.SetPenColor(kRubberBandColour);
    DrawLine(canvas, m_lastNode, m_mousePoint);
    // Sets a fixed depth level, not the one found on entry; the pen colour stays as set above.
    canvas.SetPenDepthLevel(kPolygonToolDefaultDepth);
}

// "P".

PolygonJointTool_c::PolygonJointTool_c(Toolkit_c* toolkit, PolygonContainer_c& polygons)
    : Tool_c("P", "circle", toolkit), m_polygons(polygons) {
    m_tooltip = "Edit a polygon\n - Drag side to add node\n - Join nodes to delete";
}

// The arrays share one index, so a hit must be written to all of them together. Once kMaxHits
// entries are in, a further hit is dropped without telling the caller.
void PolygonJointTool_c::Hits::Append(int slot, int i, std::complex<double> from,
                                      bool insertedNode) {
    if (count == kMaxHits) return;
    polygon[count] = slot;
    index[count] = i;
    start[count] = from;
    inserted[count] = insertedNode;
    ++count;
}

bool PolygonJointTool_c::GainCurToolFocus() {
    EndDrag();
    return true;
}

// Only forgets the hits and moves no node, so anything that restores or reports nodes must run
// before it.
void PolygonJointTool_c::EndDrag() {
    m_dragging = 0;
    m_nodeHits.count = 0;
    m_sideHits.count = 0;
}

void PolygonJointTool_c::PickNodes(std::complex<double> point, bool selectedOnly, bool* found,
                                   bool* foundSelected) {
    // The bound includes slot NumPolygons(), the spare one, which may be empty; hence the null
    // test.
    for (int slot = 0; slot <= m_polygons.NumPolygons(); ++slot) {
        Polygon_c* polygon = m_polygons.GetPolygon(slot);
        std::complex<double> node;
        int index = -1;
        if (polygon == nullptr || !polygon->FindNodeNear(point, &node, &index, m_hitTolerance)) {
            continue;
        }
        *found = true;
        // found is already set here, before the selection filter, which tells MouseDown that a
        // pass over all polygons is worth making.
        if (selectedOnly && polygon->IsSelected() == 0) continue;
        if (selectedOnly) *foundSelected = true;
        // The node is taken to the press point as a trial. A failed shape puts it back and leaves
        // the polygon out of the drag, while an accepted node stays at the point and its old
        // position is kept for undoing. foundSelected is set either way, so a selected node that
        // failed still keeps MouseDown from trying sides.
        polygon->MoveNode(index, point);
        if (polygon->SidesIntersect() != 0 || polygon->CheckElementsInside() == 0) {
            polygon->MoveNode(index, node);
        } else {
            m_nodeHits.Append(slot, index, node);
        }
    }
}

bool PolygonJointTool_c::PickSides(std::complex<double> point, bool selectedOnly, bool* found,
                                   bool* foundSelected) {
    for (int slot = 0; slot <= m_polygons.NumPolygons(); ++slot) {
        Polygon_c* polygon = m_polygons.GetPolygon(slot);
        std::complex<double> onSide;
        int side = 0;
        if (polygon == nullptr || !polygon->FindSideNear(point, &onSide, m_hitTolerance, &side)) {
            continue;
        }
        *found = true;
        if (selectedOnly && polygon->IsSelected() == 0) continue;
        if (selectedOnly) *foundSelected = true;
        // One refusal ends the whole press, unlike in PickNodes, which just skips the polygon. The
        // node itself is inserted later, in MouseMoved.
        if (polygon->TryInsertNode(point, side) == 0) {
            EndDrag();
            return false;
        }
        m_sideHits.Append(slot, side);
    }
    return true;
}

bool PolygonJointTool_c::MouseDown(float x, float y) {
    const int spare = m_polygons.NumPolygons();
    if (m_polygons.GetPolygon(spare) == nullptr) m_polygons.AllocatePolygons(spare, spare);
    const std::complex<double> point{x, y};
    m_hitTolerance = PixelsToUnits(kPolygonHitPixels);
    m_pressPoint = point;
    m_moved = false;
    m_nodeHits.count = 0;
    m_sideHits.count = 0;
    bool nodeFound = false;
    bool selectedNodeFound = false;
    bool sideFound = false;
    bool selectedSideFound = false;
    // Selected polygons take precedence, and nodes come before sides within each pass. A press
    // near a node of unselected A and a side of selected B sets nodeFound and selectedSideFound,
    // so neither wider pass runs and only B's side is taken. A press thus fills at most one of the
    // two lists, with at most one hit per polygon.
    PickNodes(point, true, &nodeFound, &selectedNodeFound);
    if (!selectedNodeFound && !PickSides(point, true, &sideFound, &selectedSideFound)) return false;
    if (nodeFound && !selectedNodeFound && !selectedSideFound) {
        bool ignored = false;
        PickNodes(point, false, &nodeFound, &ignored);
    }
    if (!nodeFound && sideFound && !selectedSideFound) {
        bool ignored = false;
        if (!PickSides(point, false, &sideFound, &ignored)) return false;
    }
    m_lastPoint = point;
    // Set even with no hits: moves are then accepted without effect, and the release highlights at
    // the point.
    m_dragging = 1;
    return true;
}

// Goes back to the last accepted point, not to where the drag began. upTo is inclusive, so 1
// restores hits 0 and 1, and -1 restores none.
void PolygonJointTool_c::MoveHitsBack(int upTo) {
    for (int h = 0; h <= upTo && h < m_nodeHits.count; ++h) {
        m_polygons.GetPolygon(m_nodeHits.polygon[h])->MoveNode(m_nodeHits.index[h], m_lastPoint);
    }
}

bool PolygonJointTool_c::DragNodes(std::complex<double> point) {
    for (int h = 0; h < m_nodeHits.count; ++h) {
        Polygon_c* polygon = m_polygons.GetPolygon(m_nodeHits.polygon[h]);
        const int node = m_nodeHits.index[h];
        polygon->MoveNode(node, point);
        const bool shapeValid =
            polygon->SidesIntersect() == 0 && polygon->CheckElementsInside(1) != 0;
        if (shapeValid && polygon->TryJoinNode(m_hitTolerance, node, point) != 0) continue;
        if (shapeValid) {
            // A refused join: the last valid point lies next to the neighbour, so the drag is
            // undone and the nodes go back where it took them.
            for (int k = 0; k < m_nodeHits.count; ++k) {
                m_polygons.GetPolygon(m_nodeHits.polygon[k])
                    ->MoveNode(m_nodeHits.index[k], m_nodeHits.start[k]);
            }
        } else {
            // Hits after h have not been moved in this call and still lie at m_lastPoint.
            MoveHitsBack(h);
        }
        for (int k = 0; k < m_nodeHits.count; ++k) {
            m_polygons.GetPolygon(m_nodeHits.polygon[k])->UpdateStorages();
        }
        // Needs the hit list, so it must precede EndDrag.
        NotifyChangedByDrag();
        EndDrag();
        m_polygons.Host().GetViewPort()->BeginUpdate();
        CheckAttachedFamilies();
        m_polygons.Host().GetViewPort()->EndUpdate();
        return false;
    }
    return true;
}

bool PolygonJointTool_c::MouseMoved(float x, float y, bool) {
    if (m_dragging == 0) return false;
    const std::complex<double> point{x, y};
    // Once the mouse has left the press point, coming back to it counts as dragging, since m_moved
    // is cleared only by the next press.
    if (!m_moved && point == m_pressPoint) return true;
    m_moved = true;
    if (!DragNodes(point)) return false;
    if (m_sideHits.count > 0) {
        bool left = false;
        bool accepted = true;
        // A side becomes a dragged node only when some hit polygon has no side within tolerance of
        // the mouse and every hit polygon accepts the insertion; until then nothing changes.
        for (int h = 0; h < m_sideHits.count; ++h) {
            Polygon_c* polygon = m_polygons.GetPolygon(m_sideHits.polygon[h]);
            std::complex<double> onSide;
            int side = 0;
            if (!polygon->FindSideNear(point, &onSide, m_hitTolerance, &side)) left = true;
            if (polygon->TryInsertNode(point, m_sideHits.index[h]) == 0) accepted = false;
        }
        if (left && accepted) {
            // A node put into side 2 gets index 3, hence the + 1. The new nodes become node hits
            // and the side list is emptied, so the insertion happens once per drag.
            for (int h = 0; h < m_sideHits.count; ++h) {
                m_polygons.GetPolygon(m_sideHits.polygon[h])
                    ->InsertNode(point, m_sideHits.index[h]);
                m_nodeHits.Append(m_sideHits.polygon[h], m_sideHits.index[h] + 1, point, true);
            }
            m_sideHits.count = 0;
        }
    }
    m_lastPoint = point;
    return true;
}

bool PolygonJointTool_c::MouseUp(float x, float y) {
    std::complex<double> point{x, y};
    if (!m_moved && point == m_pressPoint) {
        // The press took the nodes to the point to try it: they go back where they were.
        for (int h = 0; h < m_nodeHits.count; ++h) {
            m_polygons.GetPolygon(m_nodeHits.polygon[h])
                ->MoveNode(m_nodeHits.index[h], m_nodeHits.start[h]);
        }
        if (m_nodeHits.count == 0) m_polygons.HighlightPolygonAt(point);
        EndDrag();
        return true;
    }
    if (!DragNodes(point)) return false;
    // Each join may change the hit's index and the point. The resulting point is passed on to the
    // next polygon, so that shared nodes end up together.
    for (int h = 0; h < m_nodeHits.count; ++h) {
        std::complex<double> joined = point;
        m_polygons.GetPolygon(m_nodeHits.polygon[h])
            ->JoinNode(m_hitTolerance, &m_nodeHits.index[h], &joined);
        point = joined;
    }
    // A later join may have shifted the point after earlier polygons were done, so all hits are
    // set to the final one. If hit 1 of three fails, hits 0 and 1 go back and hit 2 is then moved
    // straight to m_lastPoint.
    for (int h = 0; h < m_nodeHits.count; ++h) {
        Polygon_c* polygon = m_polygons.GetPolygon(m_nodeHits.polygon[h]);
        polygon->MoveNode(m_nodeHits.index[h], point);
        if (polygon->SidesIntersect() != 0 || polygon->CheckElementsInside() == 0) {
            point = m_lastPoint;
            MoveHitsBack(h);
        }
    }
    std::complex<double> target;
    bool editedSnap = false;
    const bool hasTarget = FindSnapTarget(point, &target, &editedSnap);
    if (hasTarget) {
        bool valid = true;
        for (int h = 0; h < m_nodeHits.count; ++h) {
            m_polygons.GetPolygon(m_nodeHits.polygon[h])->MoveNode(m_nodeHits.index[h], target);
        }
        // Tested only after all hits have moved. Snapping onto a node of an edited polygon waives
        // the test for crossing sides, but not the one for elements.
        for (int h = 0; h < m_nodeHits.count && valid; ++h) {
            Polygon_c* polygon = m_polygons.GetPolygon(m_nodeHits.polygon[h]);
            valid = (polygon->SidesIntersect() == 0 || editedSnap) &&
                    polygon->CheckElementsInside() != 0;
        }
        if (valid) {
            m_lastPoint = target;
        } else {
            MoveHitsBack(m_nodeHits.count - 1);
        }
    }
    if (m_nodeHits.count == 0) m_polygons.HighlightPolygonAt(point);
    for (int h = 0; h < m_nodeHits.count; ++h) {
        Polygon_c* polygon = m_polygons.GetPolygon(m_nodeHits.polygon[h]);
        polygon->NotifyIfChanged();
        polygon->UpdateStorages();
    }
    EndDrag();
    CheckAttachedFamilies();
    return true;
}

void PolygonJointTool_c::NotifyChangedByDrag() const {
    for (int h = 0; h < m_nodeHits.count; ++h) {
        Polygon_c* polygon = m_polygons.GetPolygon(m_nodeHits.polygon[h]);
        // An inserted node starts where it was inserted, so comparing positions alone could miss
        // that its polygon gained a node; the flag covers that case.
        if (m_nodeHits.inserted[h] || polygon->GetNode(m_nodeHits.index[h]) != m_nodeHits.start[h])
            polygon->NotifyIfChanged();
    }
}

// The families that check their elements again after an edit of polygons do so.
void PolygonJointTool_c::CheckAttachedFamilies() {
    m_polygons.Host().RecheckAfterEdit(FamilyId::Polygons);
}

int PolygonJointTool_c::HitOf(int slot) const {
    for (int h = 0; h < m_nodeHits.count; ++h) {
        if (m_nodeHits.polygon[h] == slot) return h;
    }
    return -1;
}

bool PolygonJointTool_c::FindSnapTarget(std::complex<double> point, std::complex<double>* target,
                                        bool* editedSnap) const {
    bool found = false;
    // Nodes: of the highlighted polygons first, then of every polygon; a hit polygon's own
    // dragged node is no target.
    auto nodeOf = [&](const Polygon_c* polygon, int slot) {
        const int hit = HitOf(slot);
        // The dragged node lies at the point itself and would otherwise be found as its own
        // target.
        int index = hit >= 0 ? m_nodeHits.index[hit] : -1;
        std::complex<double> node;
        if (!polygon->FindNodeNear(point, &node, &index, m_hitTolerance)) return;
        if (hit >= 0 && index == m_nodeHits.index[hit]) return;
        *target = node;
        *editedSnap = hit >= 0;
        found = true;
    };
    // Sides of the polygons that are not being edited.
    auto sideOf = [&](const Polygon_c* polygon, int slot) {
        // The dragged node lies on its own polygon's sides, so an edited polygon would match at
        // once.
        if (HitOf(slot) >= 0) return;
        std::complex<double> onSide;
        int side = 0;
        if (!polygon->FindSideNear(point, &onSide, m_hitTolerance, &side)) return;
        *target = onSide;
        found = true;
    };
    // The highlighted polygons, and every polygon when none of them yields a target; a later
    // target overrides an earlier one.
    auto search = [&](const auto& visit) {
        for (int i = 0; i < m_polygons.NumHighlightedPolygons(); ++i) {
            const Polygon_c* polygon = m_polygons.GetHighlightedPolygon(i);
            visit(polygon, m_polygons.GetPolygonIndex(polygon));
        }
        if (found) return;
        for (int slot = 0; slot <= m_polygons.NumPolygons(); ++slot) {
            if (const Polygon_c* polygon = m_polygons.GetPolygon(slot)) visit(polygon, slot);
        }
    };
    // editedSnap is written only by the node search, so the caller must start it as false for side
    // and element targets.
    search(nodeOf);
    if (!found) search(sideOf);
    if (found) return true;
    std::complex<double> end = point;
    FamilyHost& host = m_polygons.Host();
    // The second pass runs only when the first finds nothing; if both fail, the target is left
    // untouched.
    if (host.SnapTo(SnapPass::SelectedElementEnds, &end, m_hitTolerance) == 0 &&
        host.SnapTo(SnapPass::ElementEnds, &end, m_hitTolerance) == 0) {
        return false;
    }
    *target = end;
    return true;
}

bool PolygonJointTool_c::RightMouseDown(float x, float y) {
    m_polygons.HighlightPolygonAt({x, y});
    return true;
}

namespace {

bool isPolygonHit(const Polygon_c* polygon, const EditPress& press) {
    return polygon->IsNearSide(press.point, press.tolerance) ||
           polygon->IsNearNode(press.point, press.tolerance);
}

}  // namespace

bool EditHighlightedPolygons(PolygonContainer_c& polygons, const EditPress& press) {
    for (int i = 0; i < polygons.NumHighlightedPolygons(); ++i) {
        Polygon_c* polygon = polygons.GetHighlightedPolygon(i);
        if (isPolygonHit(polygon, press)) {
            polygon->OpenDialog();
            return true;
        }
    }
    return false;
}

bool EditPolygonsAt(PolygonContainer_c& polygons, const EditPress& press) {
    bool found = false;
    // Stops before the spare slot, so a polygon still being drawn is not offered. There is no
    // early return: two polygons sharing a side near the press both open their dialogs, in slot
    // order.
    for (int i = 0; i < polygons.NumPolygons(); ++i) {
        Polygon_c* polygon = polygons.GetPolygon(i);
        if (isPolygonHit(polygon, press)) {
            polygon->OpenDialog();
            found = true;
        }
    }
    return found;
}

}  // namespace aem
