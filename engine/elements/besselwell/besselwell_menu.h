// The manual level of the WELL-AREL module (its keyword MANUAL): one Bessel-well element built by
// hand, with lambda, the cut-off and series settings, a boundary of corner points, the face (top
// or bottom of the layer) and the well. Leaving after an element was added runs the coefficient
// set-up.
#pragma once

#include <cstdint>

namespace zyfon {

// Runs the level until RETURN; AUTO runs `automatic` (the WELL-AREL menu) as a nested menu.
void bwinput(void (*automatic)());
// Reads one corner from words 1 and 2 of the current line.
void bwcorner();
// Reads the well line and adds the element on the face (1 top, 2 bottom) of the layer.
void bwwellinput(int layer, int face);
// Copies the corners and 1/lambda into element k.
void bwstoreelement(int k);
// Closes the corner list and orders it counter-clockwise.
void bwboundary();

// A cut-off argument r0 outside [kBesselCutoffLowest, kBesselCutoffLimit]: the refusal with its
// range and the value kept is written; true when refused.
bool bwcutoffrefused(double r0, double kept);

// Reads the powers m and n of a cut-off from words 2 and 3 of a POWE line into m and n, which hold
// the powers in force: false, with m and n as they were, when a word is missing or unreadable
// (the menu's message) or the tables cannot hold the pair (the range and the powers that stay).
bool bwreadpowers(std::int32_t& m, std::int32_t& n);

}  // namespace zyfon
