// The closed walls of the model, and the check before a solution that no closed wall holds a net
// given discharge that nothing inside can balance (engine/model/enclosure_geometry.h says why such
// a model has no steady state).
//
// The walls come from the families of orders::kWalls. The impermeable walls of one layer close
// rings where they meet end to end, cross or end on one another within the coincidence distance
// (socoindistance); each area they close in, less the rings inside it, is an enclosure
// (wall_rings.h): an element inside an inner ring lies outside the outer ring's enclosure, so the
// outer ring is judged by what lies between the two. What lies inside is added up by the families
// of orders::kEnclosureContents.
//
// Walls that meet leak where they do (each wall's jump is zero at its ends, and has no step where
// another crosses it): a solve is advised of every place where two walls, impermeable or leaky,
// meet, cross or end on one another, or where one meets or crosses itself (wall_rings.h), and of
// the enclosures left out of the check by an element whose water passes their walls.
//
// The check decides by where the elements lie and what they are given, not by the system of
// equations: the system of such a model is singular in exact arithmetic, but rounding can leave a
// pivot of any size, and a solution from it would be a number without meaning.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/model/enclosure_geometry.h"

namespace zyfon {

// An enclosure and the walls that close it in, in order along it (from the first wall the
// families hand over).
struct WalledEnclosure {
    std::vector<std::string> walls;
    Enclosure enclosure;
};

// The model's enclosures, layer by layer (layers in use only). Found once for the walls as they
// are: the list holds until the walls, the coincidence distance or the number of layers change.
const std::vector<WalledEnclosure>& soenclosures();

// The enclosure of one wall whose ends meet within the coincidence distance and whose line is a
// simple polygon; nothing for any other wall.
std::optional<Enclosure> soclosedwall(const Wall& wall);

// Leaves out of each enclosure those of its layer that lie within it and within no other one
// that lies within it (a ring inside a ring inside a ring: the outer leaves out the middle one).
void soleaveoutinner(std::span<Enclosure> enclosures);

// What every family's elements do in the enclosure.
EnclosureContents socontents(const Enclosure& enclosure);

// True when every enclosure's balance and every condition inside one can be met by the levels
// and the strengths the solution finds, each serving one (unbalancedenclosure); otherwise false
// after the message naming the wall of such an enclosure, its net given discharge when it has
// one, and the elements of solved strength that lie in it (ERROR stream).
bool socheckenclosures();

// Advice before a solve (ERROR stream, no error): the first place where two walls meet (or a
// wall meets itself) and the number of others; the first place where a wall crosses a side of an
// aquifer zone between its nodes and the number of others (zone_walls.h); the first enclosure that
// an element leaves out of the check with water that passes its wall, and the number of others.
void soadvisewalls();

}  // namespace zyfon
