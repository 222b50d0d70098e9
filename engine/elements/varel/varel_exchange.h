// The varels' upkeep and exchange with the front end: reset and clear, the change flag the front
// end polls, the entry points through which the front end pushes its varel polygons, points and
// constant elements and pulls them back, and the counts it asks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// Empties the family and restores its settings; the change flag becomes true so that the front
// end fetches the emptied family. The storage series, the coefficient blocks, the drawing
// switches, the superblock factor and the store's items other than the computed heads keep their
// values: the counts make them unreachable.
void qvreset();
// Empties the family on request of the front end; keeps every setting, the parameter-estimation
// marks, the mode and the change flag.
void qvclear();

// The varels changed since the front end last synchronised.
Logical qvgetsync();
void qvsetsync(Logical flag);

// A new varel polygon on keyed polygon `key` of the layer, its kind and boundary left to the
// caller: its number. The store keeps what earlier models left at that number, so its constant
// strengths start at 0 here.
std::int32_t qvnewpolygon(std::int32_t layer, std::int32_t key);
// The store's values of new point i to 0: given and computed strength, resistivities, heads,
// separating head, thickness and porosity.
void qvnewpoint(std::int32_t i);

// The varels of the layer that the drawing switches show: per group (constant elements, given,
// resistance, multi-resistance, leaky points; top then bottom, leaky: the separating boundary
// above then below) the polygon of each run of entries of one varel polygon and the points; then
// the storage points of the layer. qvdraw plots outlines and markers, qvlayoutlines gives the
// layout records ("varel point" "<kind>" 1 and the coordinate line) and qvlayout writes them.
void qvdraw(std::int32_t layer);
std::vector<std::string> qvlayoutlines(std::int32_t layer);
void qvlayout(std::int32_t layer, std::int32_t unit);

// The geometry a varel needs, with the node tolerance (NODE, a fraction of the polygon's longest
// side) as the measure: keyed polygon `key` bounds one area once (no two sides cross or touch, its
// area above the tolerance times the longest side squared); and position z keeps that distance
// from every point of varel polygon k, so that no two cone bases of a polygon coincide. Each
// refusal writes its message on the error stream.
bool qvpolygonbounds(std::int32_t key);
bool qvpointapart(std::int32_t k, Complex z);

// A new varel polygon on keyed polygon `key` of the layer: its number, or 0 when nothing was
// stored (300 varel polygons, a keyed polygon of more than 100 sides or one that would bring the
// sides of all varel polygons above 4500, or one that bounds no area: qvpolygonbounds). Kind 4
// (leaky) takes the separating boundary above the layer for boundary 1, else the one below; when
// that is no separating boundary 1..5 (above layer 1, below layer 6) nothing is stored either.
std::int32_t qvputpolygon(std::int32_t layer, std::int32_t key, std::int32_t boundary,
                          std::int32_t kind);

// One varel point or constant element from the front end.
struct VarelPut {
    std::int32_t kind = 1;  // 1..4, -1 a constant element; a negative kind comes back positive
    std::int32_t layer = 1;
    std::int32_t boundary = 1;     // 1 top, 2 bottom
    std::int32_t separating = 1;   // leaky points: the separating boundary 1..5
    std::int32_t useAquitard = 0;  // nonzero: resistivity (and head) from the aquitard data
    std::int32_t polygon = 1;      // varel polygon (from qvputpolygon)
    Complex position;
    Logical extra = kFalse;
    double porosity = 0.0, thickness = 0.0;
    double resistivity = 0.0;  // with the aquitard flag, the aquitard's value comes back here
    double resistivity2 = 0.0, sepHead = 0.0, head = 0.0, head2 = 0.0;  // taken from nothing
    double given = 0.0;
    std::array<std::int32_t, 16> label{};
};
// Whether a point or constant element lies within the input bounds: its position, the given
// strength of the given kind and of a constant element, and the resistivity, head, thickness and
// porosity that its kind takes (a resistivity and head taken from the aquitard data are not
// looked at). The first value outside is reported.
bool qvwithinbounds(const VarelPut& in);
// False when nothing was stored: 2000 points, 300 constant elements, a polygon, layer, boundary
// or separating boundary out of range, more than 45000 control points, a point too close to
// another of its polygon (qvpointapart) or a value outside its bound (qvwithinbounds).
bool qvput(VarelPut& in);

// Counts over layers 1..6 and boundaries 1, 2 (leaky: separating boundaries 1..5).
std::int32_t qvcountres();
std::int32_t qvcountgiven();
std::int32_t qvcountconst();
std::int32_t qvcountmres();
std::int32_t qvcountleaky();

// One element for the front end: in, n (1 .. the count of its kind); out, the layer (leaky: the
// separating boundary, in both), the top flag and n's slot in its list; the keyed polygon and
// the label as 16 character codes.
struct VarelSent {
    std::int32_t layer = 0;
    std::int32_t top = 0;
    std::int32_t n = 0;
    Complex position;
    std::int32_t useAquitard = 0;
    Logical extra = kFalse;
    double value = 0.0;  // given: the given strength
    double resistivity = 0.0, head = 0.0, thickness = 0.0, porosity = 0.0;
    std::int32_t key = 0;
    std::array<std::int32_t, 16> label{};
    std::int32_t labelLength = 16;
};
// False (nothing written) when n lies outside 1 .. the count.
bool qvsendres(VarelSent& out);
bool qvsendleaky(VarelSent& out);
bool qvsendgiven(VarelSent& out);  // the given points, then the constant elements
bool qvsendmres(VarelSent& out);

}  // namespace zyfon
