// The aquifer in the solution file: the layer system, the polygon entries, the aquifer points and
// the measured heads, in one block for both directions.
//
// Counts are checked before they size a transfer: the layer count (error -100), the entries,
// points and sides (-2, each check printing its message before the block ends), then the
// measured-head counts, the per-layer point counts and the lists' lengths (-2).
#pragma once

namespace zyfon {

void aqio(int mode, int unit, int& error);
// After the whole file was read: the polygons of the entries and measured-head groups are polygons
// of the file (error -2 with the message when one is not).
void aqcheckread(int& error);
// After the whole file was read: the aquifer's own bookkeeping follows the entries read.
void aqafterread();

}  // namespace zyfon
