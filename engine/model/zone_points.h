// Points on the boundary of an aquifer zone, as the reported values see them.
//
// At a point on a side or node of a polygon entry, the zone's properties, its potential constant
// and the jump of the doublets along its sides each decide on their own which side the point
// belongs to: the inside test counts sides and nodes as inside, a doublet's logarithm picks a side
// by the sign of a zero. So the plain evaluation there mixes the two sides. Reported values take
// the limit from the zone the inside test assigns the point to (aqzoneentry): they are evaluated
// at points of that zone on a short path into it.
//
// On a side: the path leaves along the side's normal into the zone; a point within 1e-12 of the
// side's length (or, far from the origin, within some 50 rounding errors of its coordinates) counts
// as on it. Values there are taken a billionth of the side's length inside (the path's first
// point), where the zone's fields differ from their limits by far less than the single precision
// of the reports.
// At a node (within the aquifer's node tolerance, a fraction of half the longer adjoining side,
// of a node of any entry of the layer): the path leaves the node along the bisector of the
// zone's corner (or along a side's normal, where the node lies on another entry's side). Its two
// points lie at twice and four times that tolerance, outside every entry's node neighbourhood;
// the limit is extrapolated linearly from them.
// When no direction reaches the zone (a polygon that folds back on itself), the point stays a
// plain point.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

struct ZoneApproach {
    enum class Where { kPlain, kSide, kNode };
    Where where = Where::kPlain;  // how the point lies against the zones of the layer
    Complex from;                 // the point itself; at a node, the node
    Complex direction;            // unit vector from `from` into the point's zone
    double reach = 0.0;           // distance of the path's first point from `from`
};

// How values at z of the layer reach z from its zone. Thread-safe.
ZoneApproach aqzoneapproach(int layer, Complex z);

}  // namespace zyfon
