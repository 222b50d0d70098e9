// The area sinks in the solution file and in the binary layout file.
//
// Solution block: the count, the per-layer-and-side counts and lists of the kinds (layers in use),
// the corners, tolerances and per-element values, labels, settings and drawing switches, the
// superblock coefficients of the element sides and the box lists; counts are checked before they
// size a transfer, element numbers, box entries and pieces before anything indexes with them, and
// a read prepares the local geometry of the elements again. Layout block:
// for the layer, the elements whose drawing switch is on (leaky ones on the boundaries in use),
// each a closed outline z1, z2, z3, z4, z1.
#pragma once

namespace zyfon {

void ario(int mode, int unit, int& error);

void arlayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
