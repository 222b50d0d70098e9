// The aquitards' upkeep and exchange: reset and clear, the drawing and the layout records of a
// layer, counts and limits, and the front end's storing of polygons and points.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// Empties the record (points, polygons, lists, coefficients, labels; the table rows rewound);
// the drawing switches survive. Reset also restores the node tolerance and the placement, marks
// the data changed for the front end and invalidates the solution; clear keeps the tolerance, the
// placement and the marker.
void atreset();
void atclear();

int atmaxpoints();
int atmaxpolygons();
int atmaxnodes();
int atnresistance();
int atnleaky();
int atnhead();
int atnmres();
int atnmhead();

Logical atgetsync();
int atsetsync(Logical flag);

// Polygon outlines and markers of the data points of the layer whose drawing switch is on.
void atdraw(int layer);
std::vector<std::string> atlayoutlines(int layer);
void atlayout(int layer, int unit);

// One point from the front end; false when nothing was stored (see atstorepoint). The label
// arrives as 16 character codes.
bool atput(int kind, int layer, int side, int boundary, int polygon, Complex z, double delta,
           double value, std::span<const double> column1, std::span<const double> column2, int rows,
           std::span<const std::int32_t, 16> label);

}  // namespace zyfon
