#include "gui/model/segment.h"

#include "gui/bridge/gui.h"
#include "gui/bridge/linesink_routines.h"
#include "gui/bridge/numerics_routines.h"
#include "gui/model/family_host.h"
#include "gui/model/polygon_lookup.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/draw_primitives.h"

namespace aem {

namespace {

constexpr int kSegmentPenWidth = 4;
}  // namespace

void Segment_c::Draw() const {
    const int width = gui().canvas->GetPenWidth();
    gui().canvas->SetPenWidth(kSegmentPenWidth);
    DrawLine(m_start, m_end);
    gui().canvas->SetPenWidth(width);
    DrawEnds();
}

// The polygons' own tests (PolygonBase_c::HoldsSegment), asked through the model's polygons; no
// polygon holds anything while there are none.
bool Segment_c::IsInsidePolygon(PolygonBase_c* polygon) const {
    return gui().familyHost != nullptr &&
           gui().familyHost->Polygons().IsSegmentInside(polygon, *this);
}

bool Segment_c::IsPartlyInsidePolygon(PolygonBase_c* polygon) const {
    return gui().familyHost != nullptr &&
           gui().familyHost->Polygons().IsSegmentPartlyInside(polygon, *this);
}

void Segment_c::DrawEnds() const {
    DrawCircleMarker6(m_start);
    DrawCircleMarker6(m_end);
}

std::complex<double> Segment_c::PointAt(double X) const {
    std::complex<double> local{X, 0.0};
    std::complex<double> start = m_start;
    std::complex<double> end = m_end;
    return ENGNzglobalpair(&local, &start, &end);
}

bool Segment_c::IsNear(std::complex<double> z, double* distance, double tolerance) const {
    *distance = std::abs(m_start - z);
    if (m_start == m_end) return *distance <= tolerance;
    std::complex<double> point = z;
    std::complex<double> start = m_start;
    std::complex<double> end = m_end;
    std::complex<double> nearest;
    double tol = tolerance;
    if (ENGNlfnearsegment(&point, &start, &end, &nearest, distance, &tol)) return true;
    *distance = std::abs(m_start - z);
    if (*distance <= tolerance) return true;
    *distance = std::abs(m_end - z);
    return *distance <= tolerance;
}

bool Segment_c::NearEnd(std::complex<double> z, double tolerance, int* end) const {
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
