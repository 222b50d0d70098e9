// The double-root elements' housekeeping: drawing, layout records, their entries in the tracer's
// line list and reset.
#pragma once

#include <string>
#include <vector>

#include "engine/model/registry.h"

namespace zyfon {

// The elements of the layer (move to the first end point, draw to the second) and, with pole
// drawing on, a marker at each pole and at its image.
void drdraw(int layer);
// The layout records of the elements of a layer: per element the name record and its two end
// points (1P2E13.5), then with pole drawing on four records per pole (pole, its point, image,
// its point).
std::vector<std::string> drlayoutlines(int layer);
void drlayout(int layer, int unit);
// Each double-root element with its largest coordinate and its length, for the advice on single
// precision.
void drprecisionsites(const PrecisionSiteVisitor& visit);

// The elements appended to the tracer's line list (trace_elements.h): for each layer in use and
// kind, each element of that layer and kind, with the tracing kind of its own kind; cracks and
// leaky walls with their width and porosity, the others with 0 and 0. Nothing without elements.
void drtrsend(int& n, const TraceLineArrays& arrays);

// Tolerance 0.001, radius 2, no elements, no coefficients in use, every group starting at slot 1,
// pole drawing off, every slot's layer 1, values 0, width 1, porosity 0.3 and label blank; the
// solution is invalidated.
void drreset();

}  // namespace zyfon
