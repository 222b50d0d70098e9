// Keyed geometries and plane geometry. Geometry_c is the base of polygons, curvilinear strings and
// curvilinear elements: an upper-case key of at most 32 characters that the engine also stores,
// kept as text and as the engine's integer characters. The free helpers below are the segment
// crossing, line intersection, proximity and projection the polygon and curvilinear code share.
// All points are x + iy in model units.
#pragma once

#include <complex>

#include "gui/model/element_classes.h"

namespace aem {

inline constexpr int kKeyLength = 32;
// The world length between the points at which a side or a segment is sampled.
inline constexpr double kSamplingLength = 10.0;

class Geometry_c : public AEMObject_c {
  public:
    Geometry_c();

    int IsSelected() const override { return m_selected; }
    void ToggleSelected() override { m_selected = m_selected != 0 ? 0 : 1; }

    // Slots 23-24.
    virtual void DrawNodes() = 0;
    virtual void Reset() = 0;

    // The key from the user's text, upper-cased and cut at 32 characters; the key "AREL" never
    // marks the geometry modified.
    void SetKey(const char* text);
    // The key from the engine's characters (at most 32 taken).
    void SetKeyFromZYFON(const int* chars, int n);
    const char* GetKey() const { return m_key; }
    const int* GetZYFONKey() const { return m_zyfonKey; }
    int GetKeyLength() const { return m_keyLength; }
    bool IsAREL() const;

  protected:
    char m_key[kKeyLength + 1]{};      // upper case, NUL-terminated
    int m_zyfonKey[kKeyLength + 1]{};  // the engine's copy, blank-padded
    int m_keyLength = kKeyLength;      // characters the engine takes
    int m_selected = 0;
};

// 1 and the crossing in z when the segments p1-p2 and q1-q2 cross strictly inside both (segments
// meeting at an end do not cross); else 0 and z untouched.
int SegmentsCross(std::complex<double> p1, std::complex<double> p2, std::complex<double> q1,
                  std::complex<double> q2, std::complex<double>* z);
// 1 and the intersection of the infinite lines through p1, p2 and q1, q2; 0 for parallel lines.
int LineIntersection(std::complex<double> p1, std::complex<double> p2, std::complex<double> q1,
                     std::complex<double> q2, std::complex<double>* z);
int IsPointNearPoint(std::complex<double> p, std::complex<double> q, double tolerance);
// Replaces z by its foot on the line through a and b (a itself when a = b).
void ProjectOntoLine(std::complex<double>* z, std::complex<double> a, std::complex<double> b);

}  // namespace aem
