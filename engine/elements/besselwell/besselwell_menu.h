// The manual level of the WELL-AREL module (its keyword MANUAL): one Bessel-well element built by
// hand, with lambda, the cut-off and series settings, a boundary of corner points, the face (top
// or bottom of the layer) and the well. Leaving after an element was added runs the coefficient
// set-up.
#pragma once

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

}  // namespace zyfon
