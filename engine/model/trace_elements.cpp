/*
 * Appends one segment to the tracer's parallel line arrays, deriving its geometry from the end
 * points.
 */
#include "engine/model/trace_elements.h"

#include <cmath>

#include "engine/model/aquifer.h"

namespace zyfon {

void traddline(int& n, const TraceLineArrays& a, ComplexF z1, ComplexF z2, int kind, int layer,
               float width, float porosity) {
    const auto i = static_cast<std::size_t>(n);
    // Only x1's length is tested, so the other arrays must be at least as long; when full, n stays
    // unchanged.
    if (i >= a.x1.size()) return;
    ++n;
    a.x1[i] = z1.real();
    a.y1[i] = z1.imag();
    a.x2[i] = z2.real();
    a.y2[i] = z2.imag();
    a.top[i] = aqtopsp(layer, 0.5f * (z1 + z2));
    a.kind[i] = kind;
    a.layer[i] = layer;
    const ComplexF d = z2 - z1;
    a.length[i] = std::abs(d);
    // Radians in -pi..pi: from 0 to 2i gives length 2, angle pi/2.
    a.angle[i] = std::atan2(d.imag(), d.real());
    a.width[i] = width;
    a.porosity[i] = porosity;
}

}  // namespace zyfon
