// The two settings submenus of TRACE: SET FACTORS (steps, factors, neighbourhood, markers,
// direction, terminations, loop test, listing of points) and TRANSPORT (retardation per layer and
// separating boundary, initial concentration and decay).
#pragma once

#include <string>
#include <vector>

namespace zyfon {

void trsetfactors();
void trtransport();

// The lines of a model script that give the settings that change a pathline or its travel time
// (steps, factors, neighbourhood, loop test, direction, terminations, retardation of the layers
// and boundaries in use, initial concentration and decay) where they differ from a new
// session's: a TRACE block with its SET and TRANSPORT blocks, none when nothing differs. The
// fractions of the window that lengths not given as lengths follow have no command and are not
// written.
std::vector<std::string> trsettings();

}  // namespace zyfon
