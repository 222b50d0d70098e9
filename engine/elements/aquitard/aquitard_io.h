// The aquitards in the solution file: the counts of points and polygons, the per-kind totals, the
// node tolerance, the list counts of each kind by layer and side (each table twice, as the block's
// format holds them) and by boundary, the lists, the polygons, the per-point values, the
// multiquadric coefficients, the multi-kind tables and the labels. Counts are checked before they
// size a transfer; the per-list constants are not in the file, the after-read refit rebuilds them.
#pragma once

namespace zyfon {

void atio(int mode, int unit, int& error);
// After the whole file was read: the aquitard-polygons are polygons of the file (error -2 with
// the message when one is not).
void atcheckread(int& error);

}  // namespace zyfon
