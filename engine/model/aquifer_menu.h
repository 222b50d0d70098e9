// The AQUIFER menu: the layer system, polygon entries and aquifer points, the system base,
// measured heads and the settings of the inhomogeneities' boundary elements.
//
//     aquifer
//       layer 2              the menu layer (a layer beyond those in use is added)
//       perm 25              layer values while no polygon is chosen (also thic, base, poro)
//       poly zone1           choose a polygon (no key: the POLYGON menu enters one)
//       perm 250 250 50      an aquifer point of that polygon: x y value
//       glob                 back to layer values
//       mhead                measured heads of the chosen polygon, lines x y head [[label]]
//       return               leaves when the layer system is consistent
//
// Conductivity and thickness must be positive: a zero, negative or unreadable value is refused
// with the menu's message and nothing is stored.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

// Runs the menu until a successful RETURN. The storage and work vector are the engine's; the
// measured-head solve on RETURN uses them (dimension: the largest set it solves).
void aqinput(std::span<double> storage, int dimension, std::span<double> work);

// One measured-head line (x y head [[label]]) into set `set` of the layer, tied to the polygon.
void aqmhinput(int layer, double delta, int polygon, int& pointsSinceMhead);

// The measured-head solve of every set, with quarters of the work vector as its rows.
void aqmhstart(std::span<double> storage, int dimension, std::span<double> work);

// Takes ORDER, OVERSPEC and AUTO as the front end holds them when the engine is set up: the values
// of a new session.
void aqmenusetup();
// The menu's settings as a new session has them (RESET and the menu's RESET): DELTA 0, and ORDER,
// OVERSPEC and AUTO those of aqmenusetup, sent to the front end again (left to the front end
// before the set-up pass has run).
void aqmenureset();

}  // namespace zyfon
