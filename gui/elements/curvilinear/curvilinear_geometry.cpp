/*
 * Keeps one curvilinear element, an arc given by node 1, node 2 and an anchor where the two end
 * tangents meet, together with the String Data points along it. The engine derives the arc's
 * values from those three points in UpdateArc, and drawing, picking, length measurement and the
 * curved inside tests all read them, so an edit of the points has to end there. Edits come in
 * pairs: a "Can" method tries the change on the element itself, tests the shape and puts the old
 * points back, and its partner makes the change for good. String Data are kept as fractions of the
 * arc length, so they can follow the arc when its shape changes.
 */
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/model/family_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/numerics_routines.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/model/error_set.h"
#include "gui/model/geometry.h"
#include "gui/model/line_kind.h"
#include "gui/model/model_values.h"
#include "gui/model/segment.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/draw_primitives.h"

namespace aem {

namespace {

using Point = CurviElement_c::Point;

// The distance of p from the line through a and b.
double curviDistanceFromLine(Point p, Point a, Point b) {
    Point foot = p;
    ProjectOntoLine(&foot, a, b);
    return std::abs(p - foot);
}

Point curviProjected(Point p, Point a, Point b) {
    ProjectOntoLine(&p, a, b);
    return p;
}

// Local coordinates put start at -1 and end at +1, so one local unit is half the distance between
// them. With start 0 and end 10, the point 7.5 has local coordinate 0.5; the imaginary part is the
// height off the line, in the same half lengths.
Point curviLocal(Point z, Point start, Point end) {
    return ENGNzlocalpair(&z, &start, &end);
}

Point curviGlobal(Point local, Point start, Point end) {
    return ENGNzglobalpair(&local, &start, &end);
}

// Without model values the current layer is taken to be 1.
int curviCurrentLayer(const ModelValues* values) {
    return values != nullptr ? values->Layer() : 1;
}

}  // namespace

// The tolerance for "on the line" follows the view: with a half diagonal of 2000 it is 0.02, and
// zooming in makes it smaller.
double CurviEpsilon(const Canvas& canvas) {
    return 1e-5 * canvas.HalfDiagonal();
}

CurviElement_c::CurviElement_c(const Point& node1, FamilyHost* host) : m_node1(node1) {
    m_host = host;
    SetOrders(Values() != nullptr ? Values()->CurviDOF() : 6,
              Values() != nullptr ? Values()->CurviFactor() : 4.0);
}

void CurviElement_c::SetOrders(int order, double overspecification) {
    m_order.fill(order);
    m_overspecification.fill(overspecification);
}

// Cuts the element and its String Data off from the host. The destructor then finds no host and
// leaves the error set alone, so this must come before the host goes away if the element outlives
// it.
void CurviElement_c::LeaveHost() {
    m_host = nullptr;
    for (int i = 0; i < m_stringData.GetCount(); ++i) m_stringData[i]->SetHost(nullptr);
}

CurviElement_c::~CurviElement_c() {
    // The element and its faulty points leave the error set before the list is emptied, or the set
    // would go on pointing at objects that are gone.
    if (m_host != nullptr) {
        m_host->RemoveFromErrorSet(this);
        for (int i = 0; i < m_stringData.GetCount(); ++i) {
            if (m_stringData[i]->HasError()) m_host->RemoveFromErrorSet(m_stringData[i]);
        }
    }
    SetChanged();
    while (m_stringData.GetCount() > 0) m_stringData.RemoveAt(0);
}

// A TIP record has no anchor.
void CurviElement_c::WriteInput(std::FILE* file) {
    if (!m_tip) WriteLine(file, lines::kStringPoint, {m_anchor.real(), m_anchor.imag()});
    WriteLine(file, lines::kStringPoint, {m_node2.real(), m_node2.imag()});
}

void CurviElement_c::WriteStringData(std::FILE* file, int layer) {
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        if (m_stringData[i]->GetLayer() == layer) m_stringData[i]->WriteInput(file);
    }
}

// Points.

void CurviElement_c::SetNode1(Point p) {
    m_node1 = p;
    m_pointCount = std::max(m_pointCount, 1);
}

void CurviElement_c::SetAnchor(Point p) {
    m_anchor = p;
    m_pointCount = std::max(m_pointCount, 2);
}

void CurviElement_c::SetNode2(Point p) {
    m_node2 = p;
    // Node 2 completes the element whatever the count was before.
    m_pointCount = 3;
    m_complete = 1;
}

void CurviElement_c::SetPoints(Point node1, Point anchor, Point node2, double tol) {
    m_node1 = node1;
    m_anchor = anchor;
    m_node2 = node2;
    m_pointCount = 3;
    m_complete = 1;
    // Centring may move the anchor, so it comes before the arc is computed from it.
    CentreStraightAnchor();
    UpdateArc(tol);
}

// Tries the three points in place and restores the old ones. The arc's values need no restoring,
// because the shape test reads only the points.
int CurviElement_c::CanSetPoints(Point node1, Point anchor, Point node2, double tol) {
    const Point old1 = m_node1, oldAnchor = m_anchor, old2 = m_node2;
    const int oldCount = m_pointCount;
    m_node1 = node1;
    m_anchor = anchor;
    m_node2 = node2;
    // The shape test accepts anything with fewer than three points, so the count must be 3 for the
    // trial to test something.
    m_pointCount = 3;
    const int valid = IsShapeValid(tol);
    m_node1 = old1;
    m_anchor = oldAnchor;
    m_node2 = old2;
    m_pointCount = oldCount;
    return valid;
}

// Geometry.

int CurviElement_c::IsStraight() {
    return ENGNlfstwithintol(&m_node1, &m_anchor, &m_node2) ? 1 : 0;
}

// Compares the anchor's height above the chord with 0.4 tol. With nodes 10 apart and a local
// height of 0.06, h is 0.06 * 10 / 2 = 0.3, which counts as straight for tol 1. As a side effect
// m_length is left at the chord length.
int CurviElement_c::IsNearlyStraight(double tol) {
    const double h = std::abs(LocalCoordinate(m_anchor).imag()) * std::abs(m_node1 - m_node2) / 2.0;
    m_length = std::abs(m_node1 - m_node2);
    if (0.4 * tol > h) return 1;
    return IsStraight();
}

// An unfinished element counts as valid. The anchor must lie further than tol from node 1 and
// further than 0.3 tol from node 2, and the engine must accept the angle. The comparisons are
// negated so that a distance that is not a number is refused too.
int CurviElement_c::IsShapeValid(double tol) {
    if (m_pointCount != 3) return 1;
    if (!(std::abs(m_node1 - m_anchor) > tol) || !(std::abs(m_node2 - m_anchor) > 0.3 * tol)) {
        return 0;
    }
    double angle = 1.6;
    return ENGNlfcuangleok(&m_node2, &m_node1, &m_anchor, &angle) ? 1 : 0;
}

void CurviElement_c::UpdateArc(double) {
    ENGNcuarcthrough(&m_node1, &m_anchor, &m_node2, &m_bigG, &m_dymima, &m_angle1, &m_angle2);
    m_length = 1.5 * std::abs(m_node1 - m_node2);
    SetModified(1);
}

// A straight element keeps its anchor midway between the nodes, which also makes the anchor its
// handle.
void CurviElement_c::CentreStraightAnchor() {
    if (IsStraight() != 0) m_anchor = (m_node1 + m_node2) / 2.0;
}

Point CurviElement_c::LocalCoordinate(Point z) {
    return curviLocal(z, m_node1, m_node2);
}

Point CurviElement_c::GlobalCoordinate(Point local) {
    return curviGlobal(local, m_node1, m_node2);
}

// Maps a point to the arc's parameter, whose real part runs from -1 at node 1 to +1 at node 2. The
// ends are fixed for any m_bigG, since local * local - 1 is 0 there. On a straight element the
// parameter is the local coordinate itself.
Point CurviElement_c::LocalLambda(Point z) {
    const Point local = LocalCoordinate(z);
    if (IsStraight() != 0) return local;
    return m_bigG * (local * local - 1.0) + local;
}

// The local point where the arc is dragged. For m_bigG = 0.4i, g is 0.4, h is 1.25 and the root is
// 0.75, which gives 0.5i; LocalLambda maps that to 0.4i * (-1.25) + 0.5i = 0, a real parameter, so
// the handle lies on the arc.
Point CurviElement_c::LocalHandle() {
    if (IsStraight() != 0) return LocalCoordinate(m_anchor);
    const double g = std::abs(m_bigG);
    const double h = 1.0 / (2.0 * g);
    // Above g = 0.5 the value under the root would be negative; it is held at 0 so that the result
    // stays a number.
    return -(h - std::sqrt(std::max(h * h - 1.0, 0.0))) * g / m_bigG;
}

Point CurviElement_c::HandlePoint() {
    if (IsStraight() != 0) return m_anchor;
    return GlobalCoordinate(LocalHandle());
}

// The reverse of HandlePoint: finds the tangent directions at both nodes for an arc through the
// handle p, and takes their intersection as the anchor. For the local handle 0.5i both angles have
// tangent 1 / 1.25 = 0.8, so the lines from -1 and +1 meet at the local anchor 0.8i. If the lines
// do not meet, the origin is returned.
Point CurviElement_c::AnchorFromHandle(Point p) {
    const Point local = LocalCoordinate(p);
    const double x = local.real(), y = local.imag();
    const double r = std::abs(local);
    const double g1 = std::atan(2.0 * y / (r * r + 2.0 * x + 1.0));
    const double g2 = std::atan(2.0 * y / (r * r - 2.0 * x + 1.0));
    // A point one local unit from each node along its tangent is enough to fix the line; pi - g2
    // turns the right one back towards node 1.
    const Point left = GlobalCoordinate(-1.0 + std::polar(1.0, g1));
    const Point right = GlobalCoordinate(1.0 + std::polar(1.0, std::numbers::pi - g2));
    Point anchor{0.0, 0.0};
    if (LineIntersection(m_node1, left, m_node2, right, &anchor) == 0) return {0.0, 0.0};
    return anchor;
}

Point CurviElement_c::ArcPoint(double lambda) {
    Point l{lambda, 0.0};
    return ENGNcuarcpointpair(&l, &m_bigG, &m_dymima, &m_node1, &m_node2);
}

// The length from node 1 to p, summed over chords between samples of the arc. The step is in the
// parameter, which spans 2, so 0.01 gives about 200 chords; it must be positive or the loop would
// not end.
double CurviElement_c::ArcLengthTo(Point p, double step) {
    if (IsStraight() != 0) return std::abs(curviProjected(p, m_node1, m_node2) - m_node1);
    double lambda = -1.0;
    Point previous = m_node1;
    double sum = 0.0;
    while (lambda < 1.0) {
        lambda += step;
        const Point sample = ArcPoint(lambda);
        // The first chord at least as long as the distance to p is taken to be the one that holds
        // p, and the rest is measured straight to it. If no chord qualifies, the whole length is
        // returned.
        if (std::abs(p - previous) <= std::abs(sample - previous)) {
            return sum + std::abs(p - previous);
        }
        sum += std::abs(sample - previous);
        previous = sample;
    }
    return sum;
}

// The counterpart of ArcLengthTo: walks from startLambda until the chords add up to the length,
// towards node 1 when the length is negative. The result on a curve is one of the samples, so its
// accuracy is that of the step.
Point CurviElement_c::PointAtArcLength(double startLambda, double length, double step) {
    if (IsStraight() != 0) {
        // Length is turned into parameter by dividing by half the chord: with nodes 10 apart, 2.5
        // from node 1 gives -1 + 2.5 / 5 = -0.5, a quarter of the way.
        const double lambda = startLambda + length / (std::abs(m_node2 - m_node1) / 2.0);
        return GlobalCoordinate({lambda, 0.0});
    }
    double lambda = startLambda;
    Point previous = ArcPoint(lambda);
    double sum = 0.0;
    const double target = std::abs(length);
    const double direction = length >= 0.0 ? 1.0 : -1.0;
    while (direction > 0.0 ? lambda < 1.0 : lambda > -1.0) {
        if (sum >= target) return previous;
        lambda += direction * step;
        const Point sample = ArcPoint(lambda);
        sum += std::abs(sample - previous);
        previous = sample;
    }
    return previous;
}

// The anchor serves both directions, but the arc's values depend on which node is first and must
// be computed again.
void CurviElement_c::Reverse() {
    std::swap(m_node1, m_node2);
    CentreStraightAnchor();
    UpdateArc(0.0);
}

// Editing.

void CurviElement_c::ConstrainAnchor(Point& p, Point previousAnchor, double tol) {
    if (m_pointCount != 2) return;
    // Past node 1 (the engine's test): onto the tangent line; else just beyond node 1 on it.
    Point projected{0.0, 0.0};
    if (ENGNlfcupastend(&p, &previousAnchor, &m_node1, &projected)) {
        p = projected;
        return;
    }
    // In local coordinates node 1 is at 1, and the extra part comes to tol in real distance. With
    // the previous anchor 10 away and tol 1, beyond is 1.2, and 0.2 * 5 = 1.
    const double beyond = 1.0 + 2.0 * tol / std::abs(m_node1 - previousAnchor);
    p = curviGlobal({beyond, 0.0}, previousAnchor, m_node1);
}

// Moves one node and leaves the end tangents' directions as they are. It returns 1 when the points
// were changed, 0 when the target is out of range and -1 when no anchor could be found; in the
// last two cases the element is as before. The arc is left to the caller.
int CurviElement_c::TryMoveNodeSmooth(Point from, Point to, Point neighbourAnchor,
                                      int keepOnTangent, double tol, int which) {
    Point& node = which == 1 ? m_node1 : m_node2;
    const Point other = which == 1 ? m_node2 : m_node1;
    const Point oldNode = node, oldAnchor = m_anchor;
    const int oldCount = m_pointCount;
    Point a = node, b = m_anchor;
    const int sector = ENGNcusector(&a, &b, &from, &to);
    const bool across = sector == 3 || sector == 4 || sector == 7 || sector == 8;
    if (across) {
        node = to;
        // The new node's offset from the old tangent is given to the old anchor as well, so the
        // line from node to shifted runs parallel to that tangent. Where it meets the unchanged
        // tangent of the other node is the new anchor.
        const double y = curviLocal(node, oldNode, oldAnchor).imag();
        const Point shifted = curviGlobal({1.0, y}, oldNode, oldAnchor);
        Point anchor{0.0, 0.0};
        if (LineIntersection(other, oldAnchor, node, shifted, &anchor) == 0) {
            node = oldNode;
            m_anchor = oldAnchor;
            m_pointCount = oldCount;
            return -1;
        }
        m_anchor = anchor;
    } else if (keepOnTangent == 0) {
        node = to;
    } else {
        // The node may only slide along the line between this anchor (-1) and the neighbour's
        // (+1), so the join stays smooth. The margin keeps it 0.3 tol from both: with anchors 10
        // apart and tol 1, m is 0.06 and x may run from -0.94 to 0.94.
        const double x = curviLocal(to, m_anchor, neighbourAnchor).real();
        const double m = 0.6 * tol / std::abs(m_anchor - neighbourAnchor);
        if (x < m - 1.0 || x > 1.0 - m) return 0;
        node = curviGlobal({x, 0.0}, m_anchor, neighbourAnchor);
    }
    m_pointCount = 3;
    return 1;
}

// Makes the move for real, tests the shape, then restores the node, the anchor and the count. Both
// refusals of the trial give 0.
int CurviElement_c::CanMoveNodeSmooth(Point from, Point to, Point neighbourAnchor,
                                      int keepOnTangent, double tol, int which) {
    Point& node = which == 1 ? m_node1 : m_node2;
    const Point oldNode = node, oldAnchor = m_anchor;
    const int oldCount = m_pointCount;
    const int tried = TryMoveNodeSmooth(from, to, neighbourAnchor, keepOnTangent, tol, which);
    const int valid = tried == 1 ? IsShapeValid(tol) : 0;
    node = oldNode;
    m_anchor = oldAnchor;
    m_pointCount = oldCount;
    return valid;
}

void CurviElement_c::MoveNodeSmooth(Point from, Point to, Point neighbourAnchor, int keepOnTangent,
                                    double tol, int which) {
    // Any result but 1 has left the points alone, so the arc still fits them.
    if (TryMoveNodeSmooth(from, to, neighbourAnchor, keepOnTangent, tol, which) != 1) return;
    CentreStraightAnchor();
    UpdateArc(tol);
}

// Moves a node with the anchor fixed, and snaps it onto the line through the anchor and the other
// node when the element would be almost straight. The snapped position is also written to p, so
// the caller can give the same point to the neighbour.
int CurviElement_c::TryMoveNodeKeepAnchor(Point& p, double tol, int which) {
    Point& node = which == 1 ? m_node1 : m_node2;
    const Point other = which == 1 ? m_node2 : m_node1;
    const double eps = CurviEpsilon(DrawCanvas());
    double limit = 0.4 * tol;
    // An element that is straight now gets a wider limit, so it does not flicker between straight
    // and curved: with tol 1 it snaps below 0.4 but is released only at 0.44. This must be
    // measured before the node moves.
    if (curviDistanceFromLine(m_anchor, m_node1, m_node2) < eps) limit *= 1.1;
    node = p;
    const double d = curviDistanceFromLine(m_anchor, m_node1, m_node2);
    if (d > 0.0 && d < limit) {
        node = curviProjected(node, m_anchor, other);
        p = node;
    }
    return 1;
}

// Asks only for finished elements and refuses a point on top of node 2. The node is put back, but
// p keeps any snapping, which FitSharedNode relies on.
int CurviElement_c::CanMoveNode1KeepAnchor(Point& p, double tol) {
    if (m_pointCount != 3 || std::abs(p - m_node2) <= CurviEpsilon(DrawCanvas())) return 0;
    const Point old = m_node1;
    TryMoveNodeKeepAnchor(p, tol, 1);
    const int valid = IsShapeValid(tol);
    m_node1 = old;
    return valid;
}

void CurviElement_c::MoveNode1KeepAnchor(Point& p, double tol) {
    TryMoveNodeKeepAnchor(p, tol, 1);
    if (m_pointCount != 3) return;
    CentreStraightAnchor();
    UpdateArc(tol);
}

// Unlike node 1, node 2 may be tried when only node 1 and the anchor exist, since this is how a
// new element gets its end.
int CurviElement_c::CanMoveNode2KeepAnchor(Point& p, double tol) {
    if (m_pointCount <= 1 || std::abs(p - m_node1) <= CurviEpsilon(DrawCanvas())) return 0;
    const Point old = m_node2;
    const int oldCount = m_pointCount;
    // Counted as finished for the trial, or the shape test would accept any point.
    m_pointCount = 3;
    TryMoveNodeKeepAnchor(p, tol, 2);
    const int valid = IsShapeValid(tol);
    m_node2 = old;
    m_pointCount = oldCount;
    return valid;
}

// On an element that has only node 1 and an anchor this also finishes it.
void CurviElement_c::MoveNode2KeepAnchor(Point& p, double tol) {
    TryMoveNodeKeepAnchor(p, tol, 2);
    if (m_pointCount <= 1) return;
    m_pointCount = 3;
    m_complete = 1;
    CentreStraightAnchor();
    UpdateArc(tol);
}

// Tries a drag of the handle, which moves the anchor and slides the nodes shared with the
// neighbours so that both joins stay smooth. The element itself is restored in every case; the new
// points go out through the three references, and only when the shape is valid. The neighbours'
// points are read, not changed.
int CurviElement_c::CanMoveHandle(Point point, Point leftNode1, Point leftAnchor, int hasLeft,
                                  Point& node1Out, Point& anchorOut, Point& node2Out,
                                  Point rightAnchor, int hasRight, Point rightNode2, double tol) {
    if (m_pointCount != 3) return 0;
    const Point old1 = m_node1, oldAnchor = m_anchor, old2 = m_node2;
    const double eps = CurviEpsilon(DrawCanvas());
    double limitL = 0.4 * tol, limitR = 0.4 * tol, limitM = 0.4 * tol;
    const double lengthLimit = 0.3 * tol;
    // As with the nodes, parts that are straight now get a wider snapping limit, measured before
    // anything moves: with tol 1, 0.44 for a neighbour and 0.48 for this element instead of 0.4.
    if (hasLeft != 0 && curviDistanceFromLine(leftAnchor, m_node1, leftNode1) < eps) limitL *= 1.1;
    if (hasRight != 0 && curviDistanceFromLine(rightAnchor, m_node2, rightNode2) < eps) {
        limitR *= 1.1;
    }
    if (curviDistanceFromLine(m_anchor, m_node1, m_node2) < eps) limitM *= 1.2;
    m_anchor = AnchorFromHandle(point);
    bool recomputed = false;
    // Straightening this element or a neighbour moves the anchor, which can upset the other
    // conditions, so all are checked again until a pass changes nothing. Five passes bound the
    // loop in case the corrections keep undoing each other.
    for (int pass = 0; pass < 5; ++pass) {
        bool changed = false;
        bool snapped = false;
        double d = curviDistanceFromLine(m_anchor, m_node1, m_node2);
        // A distance below eps is already straight; without that lower bound each pass would count
        // as a change.
        if (eps < d && d < limitM) {
            m_anchor = curviProjected(m_anchor, m_node1, m_node2);
            snapped = true;
            changed = true;
        }
        if (hasLeft != 0) {
            const Point before = m_node1;
            // The shared node must lie on the line between the two anchors, which is the common
            // tangent.
            m_node1 = curviProjected(m_node1, leftAnchor, m_anchor);
            d = curviDistanceFromLine(leftAnchor, m_node1, leftNode1);
            if (eps < d && d < limitL) {
                // The left neighbour has become almost straight: the node goes onto that
                // neighbour's own line and the anchor is pulled onto the same line, so the join
                // stays smooth.
                m_node1 = curviProjected(before, leftAnchor, leftNode1);
                m_anchor = curviProjected(m_anchor, m_node1, leftAnchor);
                changed = true;
            }
        }
        if (hasRight != 0) {
            const Point before = m_node2;
            m_node2 = curviProjected(m_node2, rightAnchor, m_anchor);
            d = curviDistanceFromLine(rightAnchor, m_node2, rightNode2);
            if (eps < d && d < limitR) {
                m_node2 = curviProjected(before, rightAnchor, rightNode2);
                m_anchor = curviProjected(m_anchor, m_node2, rightAnchor);
                changed = true;
            }
        }
        // Done at most once: when the anchor is far from the dragged point and nothing was
        // corrected, it is computed again from the nodes as they now stand, because the local
        // coordinates it depends on have shifted with them.
        if (std::abs(m_anchor - point) > lengthLimit && !changed && !snapped && !recomputed) {
            m_anchor = AnchorFromHandle(point);
            recomputed = true;
            changed = true;
        }
        if (!changed) break;
    }
    // The anchor may have moved after a node was placed, so both nodes are put on the final
    // tangents before the test.
    if (hasLeft != 0) m_node1 = curviProjected(m_node1, leftAnchor, m_anchor);
    if (hasRight != 0) m_node2 = curviProjected(m_node2, rightAnchor, m_anchor);
    const int valid = IsShapeValid(tol);
    if (valid != 0) {
        node1Out = m_node1;
        anchorOut = m_anchor;
        node2Out = m_node2;
    }
    m_node1 = old1;
    m_anchor = oldAnchor;
    m_node2 = old2;
    return valid;
}

// Tells whether the tangent at one end can be turned to pass through point. An unfinished element
// has nothing to object to.
int CurviElement_c::CanTurnEndTangent(Point point, int end, double tol) {
    if (m_pointCount != 3) return 1;
    const Point node = end == 2 ? m_node2 : m_node1;
    const Point far = end == 2 ? m_node1 : m_node2;
    // The anchor must lie on the other side of the node from point, or the string would fold back
    // on itself. With node 0, point 10 and anchor -5 the local value is -2, which passes.
    if (!(curviLocal(m_anchor, node, point).real() < -1.0)) return 0;
    const Point oldAnchor = m_anchor;
    if (IsNearlyStraight(tol) == 0) {
        Point anchor{0.0, 0.0};
        // The tangent at the far end stays, so the anchor can only slide along it to where the new
        // tangent crosses.
        if (LineIntersection(far, m_anchor, node, point, &anchor) == 0) return 0;
        m_anchor = anchor;
    } else {
        const double eps = CurviEpsilon(DrawCanvas());
        // A nearly straight element cannot bend here: it accepts only a tangent on which its
        // anchor and its far node already lie.
        if (curviDistanceFromLine(m_anchor, node, point) > eps ||
            curviDistanceFromLine(far, node, point) > eps) {
            return 0;
        }
    }
    const int valid = IsShapeValid(tol);
    m_anchor = oldAnchor;
    return valid;
}

// Makes the turn that CanTurnEndTangent tests, without testing it again. A nearly straight element
// keeps its anchor, and so does one whose lines do not meet.
void CurviElement_c::TurnEndTangent(Point point, int end, double tol) {
    if (m_pointCount != 3) return;
    if (IsNearlyStraight(tol) == 0) {
        Point anchor{0.0, 0.0};
        const int met = end == 2 ? LineIntersection(m_node1, m_anchor, m_node2, point, &anchor)
                                 : LineIntersection(m_node1, point, m_node2, m_anchor, &anchor);
        if (met != 0) m_anchor = anchor;
    }
    CentreStraightAnchor();
    UpdateArc(tol);
}

// Looks for a place for the node that ends this element and starts the next. Neither element is
// moved; point is written only on success, and the caller then makes the moves.
int CurviElement_c::FitSharedNode(CurviElement_c* next, Point* point, double tol) {
    Point p = *point;
    Point forNext = p, forThis = p;
    for (int pass = 0; pass < 20; ++pass) {
        const int nextAccepts = next->CanMoveNode1KeepAnchor(forNext, tol);
        const int thisAccepts = nextAccepts != 0 ? CanMoveNode2KeepAnchor(forThis, tol) : 0;
        if (nextAccepts == 0 || thisAccepts == 0) continue;
        // Each element may have snapped its own copy of the point. Only a point that both take
        // unaltered is a solution; otherwise the snapped one, this element's first, is offered to
        // both in the next pass.
        const bool thisAdjusted = forThis != p;
        const bool nextAdjusted = forNext != p;
        if (!thisAdjusted && !nextAdjusted) {
            *point = p;
            return 1;
        }
        p = thisAdjusted ? forThis : forNext;
        forThis = p;
        forNext = p;
    }
    return 0;
}

// Picking.

int CurviElement_c::IsNear(Point p, Point& nearest, double tol) {
    if (IsNearlyStraight(tol) == 0) {
        double distance = 0.0;
        return ENGNlfcunearelement(&p, &m_node1, &m_node2, &m_bigG, &m_dymima, &nearest, &distance,
                                   &tol)
                   ? 1
                   : 0;
    }
    // Clamping keeps the nearest point on the element: a local value of 1.4 becomes 1, which is
    // node 2.
    const double x = std::clamp(LocalCoordinate(p).real(), -1.0, 1.0);
    nearest = GlobalCoordinate({x, 0.0});
    return std::abs(p - nearest) < tol ? 1 : 0;
}

// Node 1 wins when both are within reach. Without a hit, node and which are left as they were.
int CurviElement_c::FindNodeNear(Point p, Point& node, double tol, int& which) {
    if (IsPointNearPoint(p, m_node1, tol) != 0) {
        node = m_node1;
        which = 1;
        return 1;
    }
    if (IsPointNearPoint(p, m_node2, tol) != 0) {
        node = m_node2;
        which = 2;
        return 1;
    }
    return 0;
}

int CurviElement_c::IsHandleNear(Point p, double tol) {
    return std::abs(HandlePoint() - p) <= tol ? 1 : 0;
}

// The String Data go into the error set with their element and leave it in ClearError. Both
// methods use the host directly, so they must not be called after LeaveHost.
void CurviElement_c::MarkError() {
    AEMObject_c::MarkError();
    for (int i = 0; i < m_stringData.GetCount(); ++i) m_host->AddToErrorSet(m_stringData[i]);
}

void CurviElement_c::ClearError() {
    AEMObject_c::ClearError();
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        m_host->RemoveFromErrorSet(m_stringData[i]);
    }
}

// Goes back to an element with only its first point, free of any string. Node 1 and the String
// Data list are kept.
void CurviElement_c::Reset() {
    m_pointCount = 1;
    m_tip = false;
    m_selected = 0;
    m_complete = 0;
    m_visible = 1;
    m_string = nullptr;
    SetOrders(6, 2.0);
    SetChanged();
}

// Inside tests.

std::vector<Point> CurviElement_c::HalfArcSamples(Point p, int towardsNode2, double unit) {
    std::vector<Point> samples;
    const double lambda0 = LocalLambda(p).real();
    const Point z0 = ArcPoint(lambda0);
    const Point node = towardsNode2 != 0 ? m_node2 : m_node1;
    const double d = std::abs(node - z0);
    const double sign = towardsNode2 != 0 ? 1.0 : -1.0;
    double n = d / unit;
    // Close to the node the number of steps is raised, by about 3.2 times for a start at 0.9, as 1
    // / (3 * 0.105).
    if (sign * lambda0 > 0.7) n = (-1.0 / (3.0 * std::log(sign * lambda0))) * d / unit;
    n = std::min(n, 300.0);
    // Written as a negation so that it also catches a value that is not a number, which the
    // logarithm gives when p is the node itself. The list is then empty.
    if (!(n > 0.0)) return samples;
    const double delta = (sign - lambda0) / n;
    for (double lambda = lambda0 + delta; sign * lambda <= 1.0; lambda += delta) {
        samples.push_back(ArcPoint(lambda));
        if (samples.size() > 301) break;
    }
    return samples;
}

int CurviElement_c::ArcIsInside(PolygonBase_c* polygon, bool partly) {
    constexpr double kTol = 0.001;
    // Nodes may lie on the polygon's border, within kTol of a side or corner.
    const auto nodeOk = [polygon](Point z) {
        return polygon->IsPointInside(z) || polygon->IsNearNode(z, kTol) ||
               polygon->IsNearSide(z, kTol);
    };
    const Point handle = HandlePoint();
    const bool handleOk = polygon->IsPointInside(handle) || polygon->IsNearSide(handle, kTol);
    const double unit = kSamplingLength;
    if (partly) {
        // The nodes and the handle are tested first, since one hit settles the question without
        // sampling the arc.
        if (nodeOk(m_node1) || nodeOk(m_node2) || handleOk) return 1;
        for (int side = 0; side < 2; ++side) {
            for (const Point& z : HalfArcSamples(handle, side, unit)) {
                if (polygon->IsPointInside(z)) return 1;
            }
        }
        return 0;
    }
    if (!nodeOk(m_node1) || !nodeOk(m_node2) || !handleOk) return 0;
    for (int side = 0; side < 2; ++side) {
        for (const Point& z : HalfArcSamples(handle, side, unit)) {
            // The points between must be truly inside: unlike the nodes and the handle, they get
            // no allowance for the border.
            if (!polygon->IsPointInside(z)) return 0;
        }
    }
    return 1;
}

int CurviElement_c::IsInside(PolygonBase_c* polygon) {
    // A straight element needs no sampling; the polygon tests the segment between the nodes.
    if (IsStraight() != 0) return polygon->HoldsSegment(Segment_c(m_node1, m_node2)) ? 1 : 0;
    return ArcIsInside(polygon, false);
}

int CurviElement_c::IsPartlyInside(PolygonBase_c* polygon) {
    if (IsStraight() != 0) {
        return polygon->HoldsSegmentPartly(Segment_c(m_node1, m_node2)) ? 1 : 0;
    }
    return ArcIsInside(polygon, true);
}

// Drawing.

void CurviElement_c::PenByStatus() {
    // Selection goes before error, so a selected element in the error set is drawn in the
    // selection colour.
    if (m_selected != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
    } else if (IsInErrorSet() != 0) {
        DrawCanvas().SetPenColor(pen::kError);
    } else {
        DrawCanvas().SetPenColor(0);
    }
}

void CurviElement_c::DrawShape() {
    if (m_visible == 0) return;
    // While node 2 is missing, the tangent from node 1 to the anchor is shown.
    if (m_pointCount == 2) {
        DrawLine(DrawCanvas(), m_node1, m_anchor);
        return;
    }
    if (m_complete != 1) return;
    if (IsStraight() != 0) {
        DrawLine(DrawCanvas(), m_node1, m_anchor);
        DrawLine(DrawCanvas(), m_anchor, m_node2);
    } else {
        // The arc is drawn in two halves, each starting at the handle.
        const Point handle = HandlePoint();
        DrawArcToNode1(handle);
        DrawArcToNode2(handle);
        // The arc's point at parameter 0, halfway along its parameter from node 1 to node 2.
        if (Values() != nullptr && Values()->CurviDrawExtra() != 0) {
            DrawTriangleMarker(DrawCanvas(), ArcPoint(0.0), 9);
        }
    }
    if (Values() != nullptr && Values()->ShowCurviHandles() != 0) DrawHandle();
}

void CurviElement_c::DrawArcToNode1(Point from) {
    // The spacing follows the view, a hundredth of the half diagonal, so the curve looks equally
    // smooth at any zoom.
    const double unit = DrawCanvas().HalfDiagonal() / 100.0;
    DrawCanvas().MoveTo(ArcPoint(LocalLambda(from).real()));
    for (const Point& z : HalfArcSamples(from, 0, unit)) DrawCanvas().DrawTo(z);
    // The samples can stop short of the node, so the last stretch is drawn to it explicitly.
    DrawCanvas().DrawTo(m_node1);
}

void CurviElement_c::DrawArcToNode2(Point from) {
    const double unit = DrawCanvas().HalfDiagonal() / 100.0;
    DrawCanvas().MoveTo(ArcPoint(LocalLambda(from).real()));
    for (const Point& z : HalfArcSamples(from, 1, unit)) DrawCanvas().DrawTo(z);
    DrawCanvas().DrawTo(m_node2);
}

void CurviElement_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void CurviElement_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

// Opens no drawing frame of its own; DrawStatus puts the frame around it.
void CurviElement_c::DrawWithStatusPen() {
    PenByStatus();
    DrawShape();
    DrawNodes();
}

void CurviElement_c::DrawShapeInErrorColour() {
    DrawCanvas().SetPenColor(pen::kError);
    DrawShape();
}

void CurviElement_c::DrawStringDataShapes() {
    const int layer = curviCurrentLayer(Values());
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        if (m_stringData[i]->GetLayer() == layer) m_stringData[i]->DrawShape();
    }
}

void CurviElement_c::DrawStringDataWithStatusPen() {
    const int layer = curviCurrentLayer(Values());
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        if (m_stringData[i]->GetLayer() == layer) m_stringData[i]->DrawWithStatusPen();
    }
}

// Unlike the two methods above, this draws the selected points of all layers.
void CurviElement_c::DrawSelectedStringData() {
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        if (m_stringData[i]->IsSelected() != 0) m_stringData[i]->DrawShape();
    }
}

void CurviElement_c::DrawNodes() {
    if (m_visible == 0) return;
    if (m_pointCount > 0) DrawBoldCircleMarker(DrawCanvas(), m_node1, 6);
    if (m_pointCount >= 3) DrawBoldCircleMarker(DrawCanvas(), m_node2, 6);
}

void CurviElement_c::DrawNodesFramed() {
    DrawCanvas().BeginObjectDraw();
    DrawNodes();
    DrawCanvas().EndObjectDraw();
}

void CurviElement_c::DrawNodeMarker(int which) {
    if (m_visible == 0) return;
    DrawCircleMarker(DrawCanvas(), which == 1 ? m_node1 : m_node2, 6);
}

void CurviElement_c::DrawHandle() {
    if (m_visible == 1 && m_pointCount > 2) DrawPlusMarker(DrawCanvas(), HandlePoint(), 9);
}

void CurviElement_c::DrawHandleFramed() {
    DrawCanvas().BeginObjectDraw();
    DrawHandle();
    DrawCanvas().EndObjectDraw();
}

// String Data.

// A point's side of its owner: it takes the owner, and the owner takes it into its list.

void CU_c::SetElement(CurviElement_c* element) {
    // Setting the same owner again does nothing, so the point is not handed to the list a second
    // time.
    if (element == m_element) return;
    m_element = element;
    element->AddStringData(this);
    m_modified = 1;
}

void CurviElement_c::SetStringDataPosition(CU_c* cu) {
    if (cu == nullptr) {
        std::printf("quesCU==NULL\n");
        return;
    }
    // Stored as a fraction of the whole length: 3 along an arc of 12 gives 0.25. Both lengths are
    // measured with the same step, so their errors largely cancel.
    cu->SetRelativePosition(ArcLengthTo(cu->GetPosition(), 0.01) / ArcLengthTo(m_node2, 0.01));
}

// Puts the points back on the arc after its shape has changed, each at its old fraction: 0.25 on
// an arc that is now 20 long is placed 5 from node 1. It uses the stored fractions, so those must
// date from before the change.
void CurviElement_c::RepositionStringData() {
    SetModified(1);
    if (m_stringData.GetCount() == 0) return;
    m_length = ArcLengthTo(m_node2, 0.01);
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        CU_c* cu = m_stringData[i];
        cu->SetPosition(PointAtArcLength(-1.0, cu->GetRelativePosition() * m_length, 0.01));
    }
}

void CurviElement_c::SortStringData() {
    // The sort is stable, so points at the same position keep their order.
    m_stringData.StableSort([](const CU_c& a, const CU_c& b) {
        return a.GetRelativePosition() < b.GetRelativePosition();
    });
}

void CurviElement_c::DeleteSelectedStringData() {
    // Runs backwards, because removing an entry shifts the ones after it.
    for (int i = m_stringData.GetCount() - 1; i >= 0; --i) {
        if (m_stringData[i]->IsSelected() != 0) m_stringData.RemoveAt(i);
    }
}

int CurviElement_c::CountStringData(int kind, int layer) const {
    int count = 0;
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        const CU_c* cu = m_stringData.At(i);
        if (cu->GetKind() == kind && cu->GetLayer() == layer) ++count;
    }
    return count;
}

// Gives the kind of the first point found on the layer, or 0 when the layer has none.
int CurviElement_c::StringDataKindOnLayer(int layer) const {
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        if (m_stringData.At(i)->GetLayer() == layer) return m_stringData.At(i)->GetKind();
    }
    return 0;
}

void CurviElement_c::SetQDrainDischarge(double value, int layer) {
    if (CountStringData(kinds::kCuQDrain.kind, layer) == 0) return;
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        CU_c* cu = m_stringData[i];
        if (cu->GetKind() == kinds::kCuQDrain.kind && cu->GetLayer() == layer) {
            // The kind was tested just above, which is what makes this cast valid. Each matching
            // point gets the same value.
            static_cast<CUQDrain_c*>(cu)->SetTotalDischarge(value);
        }
    }
}

std::vector<CU_c*> CurviElement_c::StringDataNear(Point p, double tol) const {
    std::vector<CU_c*> found;
    const int layer = curviCurrentLayer(Values());
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        CU_c* cu = m_stringData.At(i);
        if (cu->GetLayer() == layer && cu->IsNear(p, tol) != 0) found.push_back(cu);
    }
    return found;
}

std::vector<CU_c*> CurviElement_c::SelectedStringDataNear(Point p, double tol) const {
    std::vector<CU_c*> found = StringDataNear(p, tol);
    std::erase_if(found, [](const CU_c* cu) { return cu->IsSelected() == 0; });
    return found;
}

// A selected point is preferred, so where points overlap the user's selection decides; otherwise
// the first in list order is taken.
CU_c* CurviElement_c::FindStringDataNear(Point p, double tol) const {
    const std::vector<CU_c*> selected = SelectedStringDataNear(p, tol);
    if (!selected.empty()) return selected.front();
    const std::vector<CU_c*> any = StringDataNear(p, tol);
    return any.empty() ? nullptr : any.front();
}

int CurviElement_c::OpenStringDataDialogsNear(Point p, double tol) {
    const std::vector<CU_c*> found = StringDataNear(p, tol);
    for (CU_c* cu : found) cu->OpenDialog();
    return found.empty() ? 0 : 1;
}

int CurviElement_c::OpenSelectedStringDataDialogsNear(Point p, double tol) {
    const std::vector<CU_c*> found = SelectedStringDataNear(p, tol);
    for (CU_c* cu : found) cu->OpenDialog();
    return found.empty() ? 0 : 1;
}

// Toggles only the first point found, even when several are within reach, and redraws it at once.
int CurviElement_c::ToggleStringDataNear(Point p, double tol) {
    const std::vector<CU_c*> found = StringDataNear(p, tol);
    if (found.empty()) return 0;
    found.front()->ToggleSelected();
    found.front()->DrawStatus();
    return 1;
}

// ToggleSelected flips the state, so selected points must be skipped. The result is the number of
// all points, not of those changed.
int CurviElement_c::SelectAllStringData() {
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        if (m_stringData[i]->IsSelected() == 0) m_stringData[i]->ToggleSelected();
    }
    return m_stringData.GetCount();
}

int CurviElement_c::DeselectAllStringData() {
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        if (m_stringData[i]->IsSelected() != 0) m_stringData[i]->ToggleSelected();
    }
    return m_stringData.GetCount();
}

void CurviElement_c::DeselectStringDataOffLayer() {
    const int layer = curviCurrentLayer(Values());
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        CU_c* cu = m_stringData[i];
        if (cu->IsSelected() != 0 && cu->GetLayer() != layer) cu->ToggleSelected();
    }
}

// An element without points on the layer needs only to be selected itself.
int CurviElement_c::IsSelectedWithStringDataOnLayer(int layer) const {
    if (m_selected == 0) return 0;
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        const CU_c* cu = m_stringData.At(i);
        if (cu->GetLayer() == layer && cu->IsSelected() == 0) return 0;
    }
    return 1;
}

bool CurviElement_c::PushStringDataOfKind(int kind, int layer) {
    bool stored = true;
    for (int i = 0; i < m_stringData.GetCount(); ++i) {
        CU_c* cu = m_stringData[i];
        // The push stands before "&& stored" so that it still runs after an earlier refusal; the
        // other way round, the remaining points would be skipped.
        if (cu->GetKind() == kind && cu->GetLayer() == layer) stored = cu->PushInZYFON() && stored;
    }
    return stored;
}

// Engine exchange.

bool CurviElement_c::PushSegment() {
    int tip = m_tip ? 1 : 0;
    return ENGNlfstaddsegment(&tip, &m_node1, &m_node2, &m_anchor);
}

// Sends the order and overspecification of one layer and then marks the element as no longer
// modified.
void CurviElement_c::PushOrder(int element, int layer) {
    const std::size_t slot = LayerSlot(layer);
    ENGNlfcusetelementdof(&element, &m_order[slot], &m_overspecification[slot]);
    SetModified(0);
}

// Takes the points from the engine and completes the element. The engine's anchor is centred first
// if the element is straight, and the arc is computed from the result.
void CurviElement_c::ReadSegment(int string, int segment) {
    int tip = 0;
    ENGNstsendsegment(&string, &segment, &tip, &m_node1, &m_node2, &m_anchor);
    m_tip = tip != 0;
    CentreStraightAnchor();
    UpdateArc(0.0);
    m_complete = 1;
    m_pointCount = 3;
}

// Fills only the slot of the given layer; the other layers keep their values.
void CurviElement_c::ReadOrder(int string, int element, int layer) {
    const std::size_t slot = LayerSlot(layer);
    ENGNCUSENDELEMENT(&string, &element, &m_order[slot], &m_overspecification[slot]);
}

}  // namespace aem
