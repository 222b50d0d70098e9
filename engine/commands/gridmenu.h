// The GRID module: a menu that selects the quantity to grid, sets the window, the title and the
// grid elevation, computes the grid and writes it as a listing or, through two submenus, as a
// Surfer or ArcInfo grid or a layout file. "GRID n" typed with the module keyword computes at once
// and returns without showing the menu.
#pragma once

#include <cstdint>
#include <span>

#include "engine/output/gridcompute.h"

namespace zyfon {

// The grid computation (GRID n) with the number of increments n in word 2 of the current line:
// the solution's note (mnresultnote), the grid set up, filled and its extremes found, the default
// grid file rewritten and the front end told; false (with its message, or the parser's flags set)
// when nothing was computed.
bool grcompute(std::span<float> values, std::int32_t& nxout, std::int32_t m,
               const GridFunctions& functions);

// values: the grid storage of side m; nxout returns NX on every exit; functions: the value
// functions of quantity codes 1..19 (grfunctions).
void grinput(std::span<float> values, std::int32_t& nxout, std::int32_t m,
             const GridFunctions& functions);

}  // namespace zyfon
