// Polygon geometry: construction, the point, side and segment tests, drawing, the engine
// exchange of the polygon itself, and the nodes with their storages.
#include "gui/polygon/polygon_objects.h"

#include <algorithm>
#include <new>

#include "engine/bridge/numbers.h"
#include "gui/bridge/linesink_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/model/family_host.h"
#include "gui/model/geometry.h"
#include "gui/model/line_kind.h"
#include "gui/model/segment.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/draw_primitives.h"

namespace aem {

namespace {

constexpr int kPolygonNodeMarkerPixels = 6;
constexpr int kPolygonSelectedDepth = 5;
constexpr int kPolygonErrorDepth = 6;
constexpr int kPolygonSelectedErrorDepth = 7;
constexpr int kPolygonDefaultDepth = 2;
// The relative tolerance of node comparisons between polygons, of the canvas's half diagonal.
constexpr double kPolygonSameNodeFraction = 1e-5;

// Scales with the view: a half diagonal of 500 gives a tolerance of 0.005. A polygon without a
// host or canvas gets 0, which asks for a distance of zero between compared nodes.
double polygonCanvasTolerance(const FamilyHost* host) {
    const Canvas* canvas = host != nullptr ? host->GetCanvas() : nullptr;
    return canvas != nullptr ? kPolygonSameNodeFraction * canvas->HalfDiagonal() : 0.0;
}

// "On" a polygon's node or side: within this many world units.
constexpr double kSegmentOnPolygon = 0.001;

// The boundary tests follow the inside test because an end may lie on the outline and still count
// as held. Ends are also compared with the corners; the points between them, in
// segmentPointInside, only with the sides.
bool segmentEndInside(PolygonBase_c* polygon, std::complex<double> z) {
    return polygon->IsPointInside(z) || polygon->IsNearNode(z, kSegmentOnPolygon) ||
           polygon->IsNearSide(z, kSegmentOnPolygon);
}

bool segmentPointInside(PolygonBase_c* polygon, std::complex<double> z) {
    return polygon->IsPointInside(z) || polygon->IsNearSide(z, kSegmentOnPolygon);
}

}  // namespace

// PolygonNode_c.

PolygonNode_c::PolygonNode_c() : PolygonNode_c(0.0, 0.0) {}

PolygonNode_c::PolygonNode_c(double x, double y) : std::complex<double>(x, y) {
    SetModified(1);
}

// The base is named explicitly because a hand-written copy constructor would otherwise start it at
// its default; the assignment then brings over the storages and the flag.
PolygonNode_c::PolygonNode_c(const PolygonNode_c& other) : std::complex<double>(other) {
    *this = other;
}

// Copies the flag directly instead of through SetModified, so copying a node leaves the
// needs-update flags of the storages it now shares as they were.
PolygonNode_c& PolygonNode_c::operator=(const PolygonNode_c& other) {
    if (this == &other) return *this;
    m_storages = other.m_storages;
    m_modified = other.m_modified;
    std::complex<double>::operator=(other);
    return *this;
}

// Marks only the storages of the side that starts here. The side that ends here is stored with the
// previous node, and its storages depend on this position too, but this call does not mark them.
PolygonNode_c& PolygonNode_c::SetPosition(std::complex<double> z) {
    std::complex<double>::operator=(z);
    SetModified(1);
    return *this;
}

// Passes 0 as well as 1 on to the storages, so clearing a node also clears what hangs on it. The
// lists may hold null entries, which are skipped.
void PolygonNode_c::SetModified(int value) {
    for (int level = 0; level < m_storages.GetCount(); ++level) {
        InfArray<PolyElementStorage_c*>& list = m_storages[level];
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list[i] != nullptr) list[i]->SetNeedsUpdate(&value);
        }
    }
    m_modified = value;
}

// Layer 1 goes to level 0, layer 3 to level 2. The element must already have its layer, counted
// from 1, or the index is wrong. Nothing here checks for a storage that is already listed;
// HasStorage answers that.
void PolygonNode_c::AddStorage(PolyElementStorage_c* storage) {
    const int level = storage->GetElement()->GetLayer() - 1;
    m_storages[level].Add(storage);
}

int PolygonNode_c::HasStorage(const PolyElement_c* element) const {
    for (int level = 0; level < m_storages.GetCount(); ++level) {
        const InfArray<PolyElementStorage_c*>& list = m_storages.At(level);
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.At(i) != nullptr && list.At(i)->GetElement() == element) return 1;
        }
    }
    return 0;
}

void PolygonNode_c::RemoveStorage(const PolyElement_c* element) {
    for (int level = 0; level < m_storages.GetCount(); ++level) {
        InfArray<PolyElementStorage_c*>& list = m_storages[level];
        // Runs from the end so that a removal shifts only entries that have already been looked
        // at.
        for (int i = list.GetCount() - 1; i >= 0; --i) {
            if (list[i] != nullptr && list[i]->GetElement() == element) list.RemoveAt(i);
        }
    }
}

void PolygonNode_c::ClearStorages() {
    for (int level = 0; level < m_storages.GetCount(); ++level) m_storages[level].RemoveAll();
    m_storages.RemoveAll();
}

void PolygonNode_c::UpdateStorages(std::complex<double> next) {
    // Repeats the mark so that storages added after the node was last marked are flagged too
    // before their Update call. The flags are cleared only after every storage has seen both ends
    // of the side.
    if (m_modified != 0) SetModified(1);
    for (int level = 0; level < m_storages.GetCount(); ++level) {
        InfArray<PolyElementStorage_c*>& list = m_storages[level];
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list[i] != nullptr) list[i]->Update(*this, next);
        }
    }
    SetModified(0);
}

// PolygonBase_c: construction.

PolygonBase_c::PolygonBase_c() = default;

PolygonBase_c::PolygonBase_c(const std::complex<double>* nodes, int count, const char* key) {
    m_numNodes = count;
    for (int i = 0; i < count; ++i) m_nodes[i].SetPosition(nodes[i]);
    m_closed = 1;
    SetKey(key);
}

PolygonBase_c::PolygonBase_c(const std::complex<double>* nodes, int count, const int* key,
                             int keyLength) {
    m_numNodes = count;
    for (int i = 0; i < count; ++i) m_nodes[i].SetPosition(nodes[i]);
    m_closed = 1;
    SetKeyFromZYFON(key, keyLength);
}

PolygonBase_c::~PolygonBase_c() {
    if (m_host != nullptr) {
        // The polygon and its elements leave the error set first, while all the element pointers
        // are still valid; the loop below may delete the elements.
        m_host->RemoveFromErrorSet(this);
        for (int i = 0; i < m_numElements; ++i) m_host->RemoveFromErrorSet(m_elements[i]);
    }
    // Deleting an element detaches it, which shortens the lists under the loop.
    for (int i = m_numElements - 1; i >= 0; i = std::min(i - 1, m_numElements - 1)) {
        // With 6 elements, i starts at 5. If deleting that element removes only itself, the next i
        // is min(4, 4) = 4; if it takes two others along and leaves 3, the next i is min(4, 2) =
        // 2, still inside the list.
        PolyElement_c* element = m_elements[i];
        // A nonzero answer means the family has dealt with the element, so its pointer must not be
        // used again. Otherwise the element lives on and is detached here, and ForgetPolygon keeps
        // it from referring to a destroyed polygon.
        if (m_host != nullptr && m_host->DeleteElement(element) != 0) continue;
        DetachAreaElement(element);
        DetachElement(element);
        element->ForgetPolygon();
    }
}

// Nodes.

std::complex<double> PolygonBase_c::GetNode(int i) const {
    return i >= 0 && i < m_numNodes ? std::complex<double>(m_nodes.At(i))
                                    : std::complex<double>{0.0, 0.0};
}

// Wraps round the outline: with 4 nodes, 0 goes back to 3, and NextNodeIndex takes 3 to 0. Neither
// checks the range, so the polygon must have nodes.
void PolygonBase_c::PreviousNodeIndex(int* i) const {
    *i = *i == 0 ? m_numNodes - 1 : *i - 1;
}

void PolygonBase_c::NextNodeIndex(int* i) const {
    *i = *i == m_numNodes - 1 ? 0 : *i + 1;
}

// The node objects carry storages and a flag beside their coordinates, so they cannot be handed
// over as a plain array of complex numbers. The copy stops at the buffer's 100 entries.
void PolygonBase_c::FillZYFONNodes() {
    for (int i = 0; i < m_numNodes && i < kMaxPolygonNodes; ++i) m_zyfonNodes[i] = m_nodes[i];
}

// Point tests.

bool PolygonBase_c::IsPointInside(std::complex<double> z) {
    // Refilled on every call because moving a node does not touch the buffer; this is also why the
    // test cannot be const.
    FillZYFONNodes();
    int count = m_numNodes;
    return ENGNlfbninsidelist(&z, &count, m_zyfonNodes);
}

// The index is read as well as written: it names a node to pass over if another is near. With 2
// given and nodes 2 and 5 near, the answer is 5; with only node 2 near, the result is true and the
// index stays 2. Passing -1 takes the first near node. On a miss neither output is touched.
bool PolygonBase_c::FindNodeNear(std::complex<double> z, std::complex<double>* zNode, int* index,
                                 double tolerance) const {
    bool found = false;
    for (int i = 0; i < m_numNodes; ++i) {
        if (IsPointNearPoint(z, m_nodes.At(i), tolerance) == 0) continue;
        *zNode = m_nodes.At(i);
        found = true;
        if (i != *index) {
            *index = i;
            break;
        }
    }
    return found;
}

bool PolygonBase_c::IsNearNode(std::complex<double> z, double tolerance) const {
    std::complex<double> node;
    int index = -1;
    return FindNodeNear(z, &node, &index, tolerance);
}

bool PolygonBase_c::SnapToNode(std::complex<double>* z, double tolerance) const {
    std::complex<double> node;
    int index = -1;
    if (!FindNodeNear(*z, &node, &index, tolerance)) return false;
    *z = node;
    return true;
}

bool PolygonBase_c::FindSideNear(std::complex<double> z, std::complex<double>* zOnSide,
                                 double tolerance, int* side) const {
    // Tries the closing side first and returns the first side within tolerance, not the nearest.
    // In a square, a point on node 0 lies on sides 3 and 0 and is reported on 3. The closing side
    // is tried even if the polygon is not marked closed.
    const int n = m_numNodes;
    if (n < 3) return false;
    // The engine routine takes its arguments by address, so it works on local copies, and the
    // caller's outputs are written only on a hit.
    auto near = [&](int from, int to, int index) {
        std::complex<double> a = m_nodes.At(from);
        std::complex<double> b = m_nodes.At(to);
        std::complex<double> point = z;
        std::complex<double> nearest;
        double distance = 0.0;
        double tol = tolerance;
        if (!ENGNlfnearsegment(&point, &a, &b, &nearest, &distance, &tol)) return false;
        *zOnSide = nearest;
        *side = index;
        return true;
    };
    if (near(n - 1, 0, n - 1)) return true;
    for (int i = 0; i < n - 1; ++i) {
        if (near(i, i + 1, i)) return true;
    }
    return false;
}

bool PolygonBase_c::IsNearSide(std::complex<double> z, double tolerance) const {
    std::complex<double> onSide;
    int side = 0;
    return FindSideNear(z, &onSide, tolerance, &side);
}

bool PolygonBase_c::SnapToSide(std::complex<double>* z, double tolerance) const {
    std::complex<double> onSide;
    int side = 0;
    if (!FindSideNear(*z, &onSide, tolerance, &side)) return false;
    *z = onSide;
    return true;
}

// Segment tests.

bool PolygonBase_c::FindCrossedSide(std::complex<double> z1, std::complex<double> z2,
                                    std::complex<double>* zCross, int* index) const {
    // Returns the first crossing in the order the sides are tried, which need not be the one
    // nearest z1. The closing side gives index 0, and side i gives i + 1, the place where a node
    // put on that side would go.
    const int n = m_numNodes;
    if (m_closed != 0 && n > 0) {
        if (SegmentsCross(z1, z2, m_nodes.At(n - 1), m_nodes.At(0), zCross) != 0) {
            *index = 0;
            return true;
        }
    }
    // An open polygon of 5 nodes starts at side 2, so its last side, from node 3 to node 4, is not
    // tested; a segment drawn on from node 4 would share that node with it. Closed, the same
    // polygon starts at side 3.
    for (int i = m_closed != 0 ? n - 2 : n - 3; i >= 0; --i) {
        if (SegmentsCross(z1, z2, m_nodes.At(i), m_nodes.At(i + 1), zCross) != 0) {
            *index = i + 1;
            return true;
        }
    }
    return false;
}

bool PolygonBase_c::IsSegmentOnBoundary(const Segment_c& segment, double tolerance) const {
    for (std::complex<double> end : {segment.GetStart(), segment.GetEnd()}) {
        if (!IsNearNode(end, tolerance) && !IsNearSide(end, tolerance)) return false;
    }
    // PointAt runs from -1 at the start to 1 at the end, so 0 is the middle. This and the samples
    // below reject a chord whose ends lie on two different sides.
    if (!IsNearSide(segment.PointAt(0.0), tolerance)) return false;
    const double length = segment.Length();
    // The ends and the middle have already passed, and a length of zero must not reach the
    // division below.
    if (zyfon::sameTo5Digits(length, 0.0)) return true;
    // A segment of four sampling lengths gives a step of 0.5 and tests at -0.5, 0 and 0.5. One no
    // longer than a single sampling length gives a step of at least 2, so the loop does not run.
    const double step = 2.0 / (length / kSamplingLength);
    for (double X = -1.0 + step; X < 1.0; X += step) {
        if (!IsNearSide(segment.PointAt(X), tolerance)) return false;
    }
    return true;
}

// Looks at the two ends only: a segment that passes right through the polygon with both ends away
// from the outline does not touch it in this sense.
bool PolygonBase_c::TouchesSegment(const Segment_c& segment, double tolerance) const {
    return IsNearNode(segment.GetStart(), tolerance) || IsNearSide(segment.GetStart(), tolerance) ||
           IsNearNode(segment.GetEnd(), tolerance) || IsNearSide(segment.GetEnd(), tolerance);
}

// Relations between polygons.

bool PolygonBase_c::HasNodeInside(PolygonBase_c* other, double tolerance) {
    for (int i = 0; i < m_numNodes; ++i) {
        const std::complex<double> node = m_nodes[i];
        // Nodes on the other polygon's outline are left out, so neighbours that share a corner or
        // a side do not count as overlapping.
        if (other->IsPointInside(node) && !other->IsNearNode(node, tolerance) &&
            !other->IsNearSide(node, tolerance)) {
            return true;
        }
    }
    return false;
}

// Both directions are needed: when one polygon encloses the other, only the inner one has nodes
// inside. Two polygons that cross like a plus sign have none either way, which is why
// IsPartlyInside goes on to test the sides.
bool PolygonBase_c::AnyNodeInside(PolygonBase_c* other, double tolerance) {
    return HasNodeInside(other, tolerance) || other->HasNodeInside(this, tolerance);
}

// The order and the starting node do not matter: the counts must agree and each node of the other
// polygon must have one near it here. The tolerance comes from this polygon's canvas.
bool PolygonBase_c::HasSameNodes(const PolygonBase_c* other) const {
    if (other->m_numNodes != m_numNodes) return false;
    const double tolerance = polygonCanvasTolerance(m_host);
    for (int i = 0; i < other->m_numNodes; ++i) {
        std::complex<double> node;
        int index = -1;
        if (!FindNodeNear(other->m_nodes.At(i), &node, &index, tolerance)) return false;
    }
    return true;
}

int PolygonBase_c::IsInside(PolygonBase_c* polygon) {
    if (polygon == nullptr || m_numNodes == 0) return 0;
    const int n = m_numNodes;
    // The closing side is tested whether or not the polygon is marked closed, and one side that is
    // not held settles the answer. A polygon without nodes is never inside.
    if (!polygon->HoldsSegment(Segment_c(m_nodes[n - 1], m_nodes[0]))) return 0;
    for (int i = 0; i < n - 1; ++i) {
        if (!polygon->HoldsSegment(Segment_c(m_nodes[i], m_nodes[i + 1]))) return 0;
    }
    return 1;
}

int PolygonBase_c::IsPartlyInside(PolygonBase_c* polygon) {
    if (polygon == nullptr || m_numNodes == 0) return 0;
    if (AnyNodeInside(polygon, polygonCanvasTolerance(m_host))) return 1;
    const int n = m_numNodes;
    // Unlike the node test above, this one counts the outline, so a corner shared within 0.001 is
    // enough for 1. Only this polygon's sides are tried against the other.
    if (polygon->HoldsSegmentPartly(Segment_c(m_nodes[n - 1], m_nodes[0]))) return 1;
    for (int i = 0; i < n - 1; ++i) {
        if (polygon->HoldsSegmentPartly(Segment_c(m_nodes[i], m_nodes[i + 1]))) return 1;
    }
    return 0;
}

// Drawing.

void PolygonBase_c::DrawSides() {
    for (int i = 0; i + 1 < m_numNodes; ++i) DrawLine(DrawCanvas(), m_nodes[i], m_nodes[i + 1]);
    if (m_closed != 0 && m_numNodes > 1)
        DrawLine(DrawCanvas(), m_nodes[m_numNodes - 1], m_nodes[0]);
}

void PolygonBase_c::DrawNodes() {
    for (int i = 0; i < m_numNodes; ++i)
        DrawBoldCircleMarker(DrawCanvas(), m_nodes[i], kPolygonNodeMarkerPixels);
}

void PolygonBase_c::DrawShape() {
    DrawSides();
    DrawNodes();
}

void PolygonBase_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void PolygonBase_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

// Expects the caller to have opened the object drawing, as DrawStatus does. An error takes
// precedence over selection in the colour, so only the depth level, 7 instead of 6, tells a
// selected polygon in error from an unselected one.
void PolygonBase_c::DrawWithStatusPen() {
    Canvas& canvas = DrawCanvas();
    const bool selected = IsSelected() != 0;
    const bool inError = HasError();
    if (!selected && !inError) {
        canvas.SetPenColor(canvas.GetForegroundColor());
        DrawShape();
        return;
    }
    canvas.SetPenDepthLevel(!inError    ? kPolygonSelectedDepth
                            : !selected ? kPolygonErrorDepth
                                        : kPolygonSelectedErrorDepth);
    canvas.SetPenColor(inError ? pen::kError : pen::kSelected);
    DrawShape();
    // Puts the level back so that whatever is drawn next does not inherit the raised one; the
    // plain case above never changes it.
    canvas.SetPenDepthLevel(kPolygonDefaultDepth);
}

// Reset and engine exchange.

void PolygonBase_c::Reset() {
    // Only the counts and flags are cleared. The node slots and element arrays keep their old
    // contents beyond the new counts, so they must be read through the counts.
    m_closed = 0;
    m_numNodes = 0;
    m_numAreaElements = 0;
    m_numElements = 0;
    m_selected = 0;
    SetChanged();
}

void PolygonBase_c::WriteInput(std::FILE* file) {
    std::fprintf(file, "  input %s\n", m_key);
    for (int i = 0; i < m_numNodes; ++i) {
        WriteLine(file, lines::kPolygonNode, {m_nodes[i].real(), m_nodes[i].imag()});
    }
}

void PolygonBase_c::PutInZYFON() {
    FillZYFONNodes();
    // The engine receives addresses, so it gets copies of the counts and cannot alter the members.
    int count = m_numNodes;
    int keyLength = m_keyLength;
    ENGNbnputpolygon(m_zyfonNodes, &count, m_zyfonKey, &keyLength);
    SetModified(0);
}

void PolygonBase_c::FromZYFON(int polygon) {
    m_closed = 1;
    int count = 0;
    int key[kKeyLength + 1]{};
    int keyLength = 0;
    ENGNbngetpolygon(m_zyfonNodes, &count, key, &keyLength, &polygon);
    // The count comes from the engine and drives the reads from the 100-entry buffer, so it is
    // limited before use.
    count = std::clamp(count, 0, kMaxPolygonNodes);
    // SetPosition marks each node as modified, so its side storages are flagged for an update.
    // Clearing the polygon's own flag at the end leaves those marks in place.
    for (int i = 0; i < count; ++i) m_nodes[i].SetPosition(m_zyfonNodes[i]);
    m_numNodes = count;
    SetKeyFromZYFON(key, keyLength);
    SetModified(0);
}

// A segment against the polygon: its ends, its middle and points every sampling length apart
// along it, each inside or on the polygon (or, partly, any one of them).

bool PolygonBase_c::HoldsSegment(const Segment_c& segment) {
    if (!segmentEndInside(this, segment.GetStart()) || !segmentEndInside(this, segment.GetEnd())) {
        return false;
    }
    // The middle is tried before the samples, as it can reject a segment that bulges out of a
    // concave polygon without walking along it.
    if (!segmentPointInside(this, segment.PointAt(0.0))) return false;
    const double length = segment.Length();
    if (zyfon::sameTo5Digits(length, 0.0)) return true;
    const double step = 2.0 * kSamplingLength / length;
    for (double X = -1.0 + step; X < 1.0; X += step) {
        if (!segmentPointInside(this, segment.PointAt(X))) return false;
    }
    return true;
}

bool PolygonBase_c::HoldsSegmentPartly(const Segment_c& segment) {
    if (segmentEndInside(this, segment.GetStart()) || segmentEndInside(this, segment.GetEnd())) {
        return true;
    }
    if (segmentPointInside(this, segment.PointAt(0.0))) return true;
    const double length = segment.Length();
    // No point tested so far was inside, so a segment of zero length has nothing left to try and
    // the answer is false, where HoldsSegment at the same place answers true.
    if (zyfon::sameTo5Digits(length, 0.0)) return false;
    const double step = 2.0 * kSamplingLength / length;
    for (double X = -1.0 + step; X < 1.0; X += step) {
        if (segmentPointInside(this, segment.PointAt(X))) return true;
    }
    return false;
}

}  // namespace aem
