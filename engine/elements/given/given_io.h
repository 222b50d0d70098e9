// The given flow in the solution file and in the binary layout file.
//
// Solution block: the pond count, the rain (rate, centre; A^2, B^2 and angle together with the
// uniform-flow angles of layers 1 to 4 in one transfer of 7 reals), the direction factor and rate
// of the uniform flow of each layer in use, then the ponds' centres, radii and rates. The angles
// of layers 5 and 6 are not carried: a read keeps them (their direction factors do travel).
// Layout block: for layer 1 only, each pond as the circle code, its centre and its radius.
#pragma once

#include <cstdint>

namespace zyfon {

void gvio(int mode, int unit, int& error);
void gvlayoutio(int mode, int unit, int& error, int layer);

}  // namespace zyfon
