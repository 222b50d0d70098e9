// Drawing, layout records and zeroing of the curvilinear strings.
#pragma once

#include <string>
#include <vector>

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

}  // namespace zyfon
