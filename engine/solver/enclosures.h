// The closed walls of the model, and the check before a solution that no closed wall holds a net
// given discharge that nothing inside can balance (engine/model/enclosure.h says why such a
// model has no steady state).
//
// The walls come from the families of orders::kWalls. Pieces of one layer whose ends lie within
// the coincidence distance of each other (socoindistance) join: a piece whose two ends meet is a
// closed wall by itself, and pieces that join end to end into a ring form a closed chain. Pieces
// with a loose end take no part; nor does a ring where three or more ends meet at one point, or
// one whose outline crosses itself: the check cannot tell their inside then. What lies inside is
// added up by the families of orders::kEnclosureContents.
//
// The check decides by where the elements lie and what they are given, not by the system of
// equations: the system of such a model is singular in exact arithmetic, but rounding can leave a
// pivot of any size, and a solution from it would be a number without meaning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/model/enclosure.h"

namespace zyfon {

// An enclosure and the walls that close it in, in order along it.
struct WalledEnclosure {
    std::vector<std::string> walls;
    Enclosure enclosure;
};

// The model's closed walls and closed chains of walls, layer by layer (layers in use only).
std::vector<WalledEnclosure> soenclosures();

// The enclosure of one wall that closes on itself by these rules; nothing for any other wall.
std::optional<Enclosure> soclosedwall(const Wall& wall);

// What every family's elements do in the enclosure.
EnclosureContents socontents(const Enclosure& enclosure);

// True when no enclosure holds a net given discharge that nothing inside balances; otherwise
// false after the message naming the first such wall and its net discharge (ERROR stream).
bool socheckenclosures();

}  // namespace zyfon
