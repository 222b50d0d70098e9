// The closed walls of the model, and the check before a solution that no closed wall holds a net
// given discharge that nothing inside can balance (engine/model/enclosure_geometry.h says why such
// a model has no steady state).
//
// The walls come from the families of orders::kWalls. The walls of one layer close rings where
// they meet end to end, cross or end on one another within the coincidence distance
// (socoindistance); each area they close in is an enclosure (wall_rings.h). What lies inside is
// added up by the families of orders::kEnclosureContents.
//
// The check decides by where the elements lie and what they are given, not by the system of
// equations: the system of such a model is singular in exact arithmetic, but rounding can leave a
// pivot of any size, and a solution from it would be a number without meaning.
#pragma once

#include <optional>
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

// The model's enclosures, layer by layer (layers in use only).
std::vector<WalledEnclosure> soenclosures();

// The enclosure of one wall whose ends meet within the coincidence distance and whose line is a
// simple polygon; nothing for any other wall.
std::optional<Enclosure> soclosedwall(const Wall& wall);

// What every family's elements do in the enclosure.
EnclosureContents socontents(const Enclosure& enclosure);

// True when no enclosure holds a net given discharge that nothing inside balances; otherwise
// false after the message naming the first such wall and its net discharge (ERROR stream).
bool socheckenclosures();

}  // namespace zyfon
