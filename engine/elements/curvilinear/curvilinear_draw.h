// Drawing, layout records, zeroing and the tracer's list of the curvilinear strings.
#pragma once

#include <string>
#include <vector>

#include "engine/model/trace_elements.h"

namespace zyfon {

// Arcs as 201 points from t = -1 to 1, straight and tip elements as their two nodes; the control
// points as markers while nodal points are to be plotted.
void cudraw(int layer);
// The layout records of the strings of a layer: "curvilinear element" records (-201 points or
// -2), and " curvy control points " records while nodal points are to be plotted.
std::vector<std::string> culayoutlines(int layer);
void culayout(int layer, int unit);
// Every computed strength (not those of given strings) to zero, with the solved series.
void cuzerostrengths();

// The elements of every string appended to the tracer's curvilinear list (trace_elements.h), in
// string order: nodes, kind by the string's kind, the string's layer, the arc coefficient and the
// arc's extreme offset, the end slopes (for a straight element the chord's direction twice; for an
// arc the direction from the start to the anchor point and from the anchor point to the end),
// shape, chord length and direction, and the widths and porosities at the element's start, middle
// and end: those of the first, the middle and the last control point on it (0 when it has none).
void cutrsend(int& n, const TraceCurveArrays& arrays);

}  // namespace zyfon
