// The straight segment between two points that the model objects use for picking, snapping and
// containment: sides of polygons and curvilinear elements are tested as segments.
#pragma once

#include <complex>

namespace aem {

class Canvas;
class PolygonBase_c;
class PolygonLookup;

class Segment_c {
  public:
    Segment_c() = default;
    Segment_c(std::complex<double> start, std::complex<double> end) : m_start(start), m_end(end) {}
    virtual ~Segment_c() = default;

    std::complex<double> GetStart() const { return m_start; }
    std::complex<double> GetEnd() const { return m_end; }
    void SetStart(std::complex<double> z) { m_start = z; }
    void SetEnd(std::complex<double> z) { m_end = z; }

    // The line with pen width 4, then the ends.
    void Draw(Canvas& canvas) const;
    // A 6-pixel circle at each end.
    void DrawEnds(Canvas& canvas) const;
    // Whether z lies within the tolerance of the segment; distance: the last one computed.
    bool IsNear(std::complex<double> z, double* distance, double tolerance) const;
    // The end within the tolerance of z (1 before 2).
    bool NearEnd(std::complex<double> z, double tolerance, int* end) const;
    bool SnapToEnd(std::complex<double>* z, double tolerance) const;
    // The polygons' own tests (PolygonBase_c::HoldsSegment), asked through the model's polygons.
    bool IsInsidePolygon(const PolygonLookup& polygons, PolygonBase_c* polygon) const;
    bool IsPartlyInsidePolygon(const PolygonLookup& polygons, PolygonBase_c* polygon) const;
    // The point at local coordinate X (-1 at the start, 1 at the end).
    std::complex<double> PointAt(double X) const;
    double Length() const { return std::abs(m_end - m_start); }

  private:
    std::complex<double> m_start{0.0, 0.0};
    std::complex<double> m_end{0.0, 0.0};
};

}  // namespace aem
