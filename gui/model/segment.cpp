/*
 * Draws a straight segment and answers picking, snapping and containment questions about it.
 * Polygon tests go to the PolygonLookup, distance to the segment is asked of the engine, and
 * SnapToEnd relies on NearEnd to choose the end.
 */
#include "gui/model/segment.h"

#include "gui/bridge/linesink_routines.h"
#include "gui/bridge/numerics_routines.h"
#include "gui/model/polygon_lookup.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/draw_primitives.h"

namespace aem {

namespace {

constexpr int kSegmentPenWidth = 4;
}  // namespace

void Segment_c::Draw(Canvas& canvas) const {
    const int width = canvas.GetPenWidth();
    canvas.SetPenWidth(kSegmentPenWidth);
    DrawLine(canvas, m_start, m_end);
    // The caller's pen width is back before the end markers are drawn, so they don't take the
    // segment's width.
    canvas.SetPenWidth(width);
    DrawEnds(canvas);
}

bool Segment_c::IsInsidePolygon(const PolygonLookup& polygons, PolygonBase_c* polygon) const {
    return polygons.IsSegmentInside(polygon, *this);
}

bool Segment_c::IsPartlyInsidePolygon(const PolygonLookup& polygons, PolygonBase_c* polygon) const {
    return polygons.IsSegmentPartlyInside(polygon, *this);
}

void Segment_c::DrawEnds(Canvas& canvas) const {
    DrawCircleMarker6(canvas, m_start);
    DrawCircleMarker6(canvas, m_end);
}

std::complex<double> Segment_c::PointAt(double X) const {
    // The engine routine takes pointers, so it gets local copies and the const members stay
    // untouched.
    std::complex<double> local{X, 0.0};
    std::complex<double> start = m_start;
    std::complex<double> end = m_end;
    return ENGNzglobalpair(&local, &start, &end);
}

bool Segment_c::IsNear(std::complex<double> z, double* distance, double tolerance) const {
    *distance = std::abs(m_start - z);
    // A segment of zero length is tested as a single point and never reaches the engine.
    if (m_start == m_end) return *distance <= tolerance;
    std::complex<double> point = z;
    std::complex<double> start = m_start;
    std::complex<double> end = m_end;
    std::complex<double> nearest;
    double tol = tolerance;
    // After a no from the engine both ends are still tried, start first; on a miss *distance is
    // left as the distance to the end.
    if (ENGNlfnearsegment(&point, &start, &end, &nearest, distance, &tol)) return true;
    *distance = std::abs(m_start - z);
    if (*distance <= tolerance) return true;
    *distance = std::abs(m_end - z);
    return *distance <= tolerance;
}

bool Segment_c::NearEnd(std::complex<double> z, double tolerance, int* end) const {
    // The start wins even when the end is nearer: for a segment from 0 to 1, z = 0.6 and tolerance
    // 1 give end 1.
    if (std::abs(m_start - z) <= tolerance) {
        *end = 1;
        return true;
    }
    if (std::abs(m_end - z) <= tolerance) {
        *end = 2;
        return true;
    }
    return false;
}

bool Segment_c::SnapToEnd(std::complex<double>* z, double tolerance) const {
    int end = 0;
    if (!NearEnd(*z, tolerance, &end)) return false;
    *z = end == 1 ? m_start : m_end;
    return true;
}

}  // namespace aem
