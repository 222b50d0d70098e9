// Grid text exports and the layout text file, each written on a unit the caller has opened as a
// formatted file:
//   - the plain listing (GRID WRIT): one line "X Y value" (1P, 3E13.5) per grid point, columns
//     outer;
//   - the Surfer ASCII grid "DSAA": counts, the x, y and value ranges, then the rows from the
//     bottom up, 5 values per line, every row on a new line;
//   - the ArcInfo ASCII grid: ncols, nrows, the lower-left corner of the lower-left cell, the
//     cell size and the no-data marker, then the rows from the top down;
//   - the layout file: the layout records of the element families for one layer.
//
// Both grids are georeferenced by the grid itself (the window and spacing of its set-up, GX1 to
// DY), not by whatever window is current when the file is written. When the grid's row spacing
// differs from its column spacing, the ArcInfo header gives "dx" and "dy" instead of "cellsize",
// so that every row lies where it was computed.
//
// The grid writers write the grid there is: their callers ask lfgrwritable (lfgrarcinfowritable
// for the ArcInfo grid, lfgrlayoutwritable for the layout) before they open the file, so that a
// grid that cannot be written, or a layout of nothing, leaves the file of that name as it was.
// Each writer returns 0, or the status of the first write that failed (nothing more is written
// then).
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

std::int32_t grwriteascii(std::span<const float> values, std::int32_t nxout, std::int32_t unit);
// Also sets ZMIN and ZMAX from the values.
std::int32_t grwritesurfer(std::span<const float> values, std::int32_t nxout, std::int32_t unit);
std::int32_t grwritearcinfo(std::span<const float> values, std::int32_t nxout, std::int32_t unit);
// lfgrwritable, and a grid of more than one column: one column has no cell size ("+++ERROR - ONLY
// ONE GRID COLUMN+++" on the error unit, and false).
Logical lfgrarcinfowritable();
// The layout records of every element family for the layer, in the families' layout order.
void grwritelayout(std::int32_t layer, std::int32_t unit);
// The active layer has something to lay out (a family writes a record for it); otherwise
// "+++NOTHING TO LAY OUT IN LAYER" with the layer and "; NO FILE IS WRITTEN+++" on the error unit,
// and false: the layout file's caller asks this before it opens the file, as the grid writers'
// callers ask lfgrwritable, so that the file of the name given stays as it was.
Logical lfgrlayoutwritable();

}  // namespace zyfon
