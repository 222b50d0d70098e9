// Walls across the sides of aquifer zones.
//
// Along a side of an aquifer polygon (a zone) a doublet carries the jump of potential that keeps
// the head continuous where the conductivity, thickness or base change: a jump that follows the
// head there. Where an impermeable or leaky wall crosses the side the head steps, and so must
// that jump; one doublet's polynomial along the side cannot, and heads on both sides of the wall
// come out wrong (centimetres to metres, more than the solve's accuracy). With a node of the
// polygon where the wall crosses, the side is two doublets there and the jump may step. A solve
// is advised of every place where a wall crosses a side of a zone of its layer away from the
// polygon's nodes (as walls meet, wall_rings.h: within the coincidence distance and the wall's
// fuzz); a wall that ends on the side, or touches it, changes no head there.
#pragma once

#include <span>

#include "engine/model/enclosure_geometry.h"

namespace zyfon {

// Advice before a solve (ERROR stream, no error): the first place where one of the walls crosses
// a side of an aquifer polygon of its layer between the polygon's nodes, naming the wall, the
// polygon and the point, and the number of other such places.
void soadvisezonesides(std::span<const Wall> walls);

}  // namespace zyfon
