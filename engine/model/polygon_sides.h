// Side lists of the polygon store: the sides of several polygons as separate elements, grouped in
// up to 6 numbered lists of at most 5000 sides in all (the well-area family builds its element
// lists from them), and the doublets placed along the sides of a polygon.
//
// A family starts the lists (bninitsides), adds its sides list by list (every side of list 1
// before any side of list 2, ...) and reads them back until the next start. Sides are numbered
// globally in that order; a side keeps its orientation: (a, b) and (b, a) are different sides.
#pragma once

#include <functional>
#include <span>

#include "engine/base/types.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

// Lists 1..n are started empty (n is kept within 0..6).
void bninitsides(int n);
// Adds the side start->end to list g unless the list holds it already: added tells which, number
// is the side's number within the list. Beyond 5000 sides in all the side is refused with a
// message on the ERROR stream: added false and number 0.
void bnaddside(const Complex& start, const Complex& end, Logical& added, int& number, int g);
Complex bnsidestart(int j, int g);
Complex bnsideend(int j, int g);
int bnsideindex(int j, int g);  // global number of side j of list g
int bnnsidesall();              // sides in lists 1..list count
void bndrawside(int j, int g, const PlotPen& pen);
// The "side" layout record of side j of list g: a header line and its two end points.
void bnsiderecord(int j, int g, const LayoutWriter& write);

// Stores one doublet: first and second end point, layer, order u, overspecification v, and the
// number of control points u * v (the doublet family's store).
using DoubletStore = std::function<void(const Complex& first, const Complex& second, int layer,
                                        int order, int overspecification, int controlPoints)>;
// One doublet along every side of polygon k, in node order (the last from node n to node 1). A
// side is cut at every point of `cuts` that lies on it between its ends (within the general
// tolerance, in local units), in order along the side: one doublet per piece, from and to the
// cut points as given.
void bnsidedoublets(int k, int layer, int u, int v, const DoubletStore& store,
                    std::span<const Complex> cuts = {});

}  // namespace zyfon
