// The two settings submenus of TRACE: SET FACTORS (steps, factors, neighbourhood, markers,
// direction, terminations, loop test, listing of points) and TRANSPORT (retardation per layer and
// separating boundary, initial concentration and decay).
#pragma once

namespace zyfon {

void trsetfactors();
void trtransport();

}  // namespace zyfon
