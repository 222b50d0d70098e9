// Grid computation: the value of one quantity of the active layer at every point of a regular
// lattice over the plot window.
//
// grsetup lays the lattice out for the current window and NX (the caller's number of increments
// plus one): square cells, NY from the window's height, both sides at most 10000 points and the
// number of points at most the caller's capacity m x m; it says so when it had to change NX or NY.
// grfill then adds the value function's result at every point, column by column, with one
// progress step per column; the columns after the first are computed in parallel (one thread per
// column, so the values do not depend on the number of threads). grminmax finds the extremes.
//
// The values live in the caller's array (the grid view of the work storage), value (i, j) at
// element (j - 1) x NX + i (1-based), so NX is the leading dimension.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/types.h"
#include "engine/draw/grid.h"
#include "engine/model/evaluation.h"

namespace zyfon {

// The value functions of quantity codes 1..19; an empty entry is a quantity that cannot be
// computed yet.
using GridFunctions = std::array<GridValueFn, kGridKinds>;
inline constexpr std::int32_t kCallerGridFunctions = 9;

// The caller's value functions of codes 1..9 completed with the fixed ones of codes 10..19.
GridFunctions grfunctions(const std::array<GridValueFn, kCallerGridFunctions>& callerKinds);

// Lays out the lattice (see above), zeroes the values and returns NX in nxout.
void grsetup(std::span<float> values, std::int32_t& nxout, std::int32_t m);
// Adds f at every grid point to the value there.
void grfill(std::span<float> values, std::int32_t nxout, GridValueFn f);
// ZMIN and ZMAX of all NX x NY values (a value that is not a number never becomes an extreme).
void grminmax(std::span<const float> values, std::int32_t nxout);

}  // namespace zyfon
