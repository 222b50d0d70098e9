// The superblocks in the solution file: the box counts and series length (checked), the switch,
// the box window and sizes, the centres, the radii, the column and row centres (the box count of
// values each, of which the columns' and rows' own are kept), the drawing switch, and the series
// of every box and the outside pseudo-box in each layer in use.
#pragma once

namespace zyfon {

void sbio(int mode, int unit, int& error);

}  // namespace zyfon
