// The grid routines of the engine's driver: the default grid file and the grid files and contour
// plots the front end asks for, each run on the grid view of the work storage (side 1769).
//
// The default grid file "qvdflt.ra" holds only the values of the current grid (as many as its NX
// and NY give), so that the grid can be brought back after the solver or a set-up has used the
// storage the grid shares with it. Every change of the grid rewrites it, and everything that reads
// the grid's values (contours, grid files, exports) takes them back from it first.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr char kDefaultGridFile[] = "qvdflt.ra";

// Re-opens the plot display, resets the pens and writes the current values to the default file.
void mngridsavedefault();
// Reads the current values back from the default file (nothing to read while there is no grid):
// into the engine's grid storage, or into values, a grid storage of side 1769.
void mngridreaddefault();
void mngridreaddefault(std::span<float> values);
// Without a grid: establishes the window, sets up an empty grid for it and writes its values;
// otherwise mngridsavedefault.
void mngridinitdefault();
// Brings the front end's views up to date after a model change (the front end pulls the model)
// and reads the default grid file back into the grid storage.
void mnrefresh();
// The whole grid from or to the file named by the front end (character codes and their count);
// a read keeps the plot window as it was and rewrites the default file.
void mngridreadfile(const std::int32_t* codes, std::int32_t length);
void mngridwritefile(const std::int32_t* codes, std::int32_t length);
// The contour plot of the front end's plot dialog on the engine's grid.
void mncontourwork(Logical useDefaults, std::int32_t& count, float& start, float& increment,
                   float& end, std::int32_t& status, std::int32_t mode);
// How many levels that plot would draw for the same request (0 when none), nothing drawn.
std::int32_t mncontourcount(Logical useDefaults, std::int32_t count, float start, float increment,
                            float end, std::int32_t mode);

}  // namespace zyfon
