// The settings of the engine's modules that a model script carries: those that change what the
// model computes and that no object of the front end writes. Each module gives the lines of its
// settings that differ from those of a new session, in the order in which a script needs them:
// the model time and the check of coinciding control points, the tolerances of the polygon
// relations before any polygon, then the element families' settings before any element, and
// TRACE's last: its retardation factors are those of the layers that the aquifer blocks before
// them have brought into use. The doublets' settings come on their own, after every aquifer
// block: each layer check that makes the zones' doublets again resets the doublet family.
#pragma once

#include <string>
#include <vector>

namespace zyfon {

std::vector<std::string> modelsettingslines();

// Writes them, or the doublets' settings (dbsettings), through the model-line callback into the
// script being written.
void mnwritesettings();
void dbwritesettings();

}  // namespace zyfon
