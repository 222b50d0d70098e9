// The area sinks in the binary layout file: for the layer, the elements whose drawing switch is
// on (leaky ones on the boundaries in use), each a closed outline z1, z2, z3, z4, z1.
#pragma once

namespace zyfon {

void arlayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
