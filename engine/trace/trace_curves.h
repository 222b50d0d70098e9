// Passage of a pathline step near the curvilinear elements of the tracing lists.
//
// A curvilinear element (a straight segment or an arc between two nodes) is handled in its
// straightened coordinate lambda: lambda = Z for a straight element and Z + G(Z^2 - 1) for an
// arc, Z being the chord-local coordinate (2z - za - zb)/(zb - za). The element is then the
// segment -1 <= Re lambda <= 1 on Im lambda = 0, and |Im lambda| measures the distance in
// element units (half the chord length). The crossing, band, passage and band-edge tests of the
// line elements are repeated in lambda; width and porosity vary linearly along the element
// between its start, middle and end.
//
// trculambda and lftrnearcurv keep one-entry caches of their last inputs and outputs; like the
// line caches they are emptied when the lists are filled and at the start of every pathline.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/trace/trace_passage.h"

namespace zyfon {

// Empties the two curvilinear caches.
void trcurvepassagereset();
// lambda of the horizontal point z for curvilinear element i.
void trculambda(ComplexF& lambda, int i, ComplexF z);
// Chord-local coordinates of the element's point at Re lambda (Zon, clamped to the nodes) and of
// the points at lambda + ih and lambda - ih (Zp, Zm).
void LABTOBZ(int i, ComplexF lambda, float h, ComplexF& zon, ComplexF& zp, ComplexF& zm);
// Direction angle of element i at the chord-local point Z (radians); the end slopes beyond the
// nodes of an arc.
float trcuangle(int i, ComplexF bigZ);
// Width and porosity of element i at the point, interpolated along the element.
float trcuwidth(int i, const TracePoint& p);
float trcuporosity(int i, const TracePoint& p);
// Distance of the point from element i in element units, when the point lies in its layer.
Logical lftrcurvdist(int i, const TracePoint& p, float& d);
Logical lftrnearcurv(Logical initial, const TracePoint& start, const TracePoint& end,
                     std::int32_t& i, Logical& sink);
Logical lftrcupass(int i, const TracePoint& start, TracePoint& end);
// Shortens the step at the band of curvilinear element i. A step parallel to the element in
// lambda where it meets a band edge cannot be placed: "INTERNAL ERROR: RSIN = 0 IN TRCUMOVE IN
// TRACING" goes to the error unit and the result is false (the pathline ends); otherwise true.
bool TRCUMOVE(int i, const TracePoint& start, TracePoint& end);

}  // namespace zyfon
