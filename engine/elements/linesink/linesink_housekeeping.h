// The line sinks' housekeeping: reset, counts, layout records and the model-script block.
#pragma once

#include <string>
#include <vector>

namespace zyfon {

// Removes every line sink; the superblock factor becomes 1.5. Geometry, parameters, stored heads
// and the solved-heads flag keep their values until slots are used again.
void lsreset();
int lscount();

// Layout records of the line sinks of a layer: per line sink the quoted element name, an empty
// quoted text and -2, then each end point as 1P2E13.5.
std::vector<std::string> lslayoutlines(int layer);
// The same records written to an open text unit.
void lslayout(int layer, int unit);

// The "linesink" block of a model script (empty without line sinks): per kind the layers that
// hold it, each element in the several-line form the LINE-SINK module reads back. Coordinates and
// values carry 9 significant digits, so that the single-precision values read back exactly.
std::vector<std::string> lsscriptlines();

}  // namespace zyfon
