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

// One point from the front end; false when nothing was stored (see atstorepoint and
// atwithinbounds). The label
// arrives as 16 character codes.
bool atput(int kind, int layer, int side, int boundary, int polygon, Complex z, double delta,
           double value, std::span<const double> column1, std::span<const double> column2, int rows,
           std::span<const std::int32_t, 16> label);

// One data point for the front end, by kind (its number, atkindnumber; any other number is read as
// the resistance kind) and its number n (1..count of the kind; layers 1..6 and sides 1, 2 in turn,
// leaky points by boundary 1..5).
struct AquitardSent {
    int layer = 0;  // leaky: the boundary
    int upper = 0;  // 1 on side 1, 0 on side 2; leaky: the boundary
    int n = 0;      // in: the number; out: the position in its list
    Complex z;
    double delta = 0.0;
    double value = 0.0;           // resistance, leaky and fixed-head kinds
    std::vector<double> column1;  // multi kinds: the values of the table rows
    std::vector<double> column2;  // multi kinds: their separating heads
    int rows = 0;                 // multi kinds
    int polygon = 0;              // the polygon store's number of the point's polygon
    std::array<std::int32_t, 16> label{};
    int labelLength = 16;
};
// False (nothing written) when n lies outside 1 .. the count of the kind.
bool atsend(int kind, AquitardSent& out);
// Table rows of the n-th multi-resistance (multi-head) point; 0 outside 1 .. the count.
int atmrespairs(int n);
int atmheadpairs(int n);

// The codes of the varels' data points, numbered as the varel kinds whose points they are (not as
// the aquitard kinds): kResistance adds a resistance point, kLeaky a leaky one, and their removal
// codes (the negatives, atremovalcode) remove such points again. A code of another number (the
// kind of another varel) stores no point.
enum class AtDataPointCode : std::int32_t {
    kRemoveLeaky = -4,
    kRemoveResistance = -2,
    kResistance = 2,
    kLeaky = 4,
};
constexpr AtDataPointCode atremovalcode(AtDataPointCode code) {
    return static_cast<AtDataPointCode>(-static_cast<std::int32_t>(code));
}
// The varels' data points. AtDataPointCode::kResistance adds a resistance point (layer, side),
// kLeaky a leaky point (boundary in `sideOrBoundary`), in one series: `first` starts
// it, a change of `polygon` (a polygon store number) opens a new aquitard polygon, and a call with
// `last` true ends it, fitting the new points and marking the data changed. The negative codes
// remove the most recent such points again in a series of their own (a change of polygon drops the
// aquitard polygon). Other codes store nothing; nothing is stored past 1000 points or 300
// polygons.
void atputdatapoint(Complex z, double value, int layer, int sideOrBoundary, int polygon,
                    AtDataPointCode code, bool first, bool last);

}  // namespace zyfon
