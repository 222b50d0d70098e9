// Contour levels and the contour plot.
//
// The levels are a start, an increment (positive, negative, or 0 for a single level) and an end.
// The PLOT command asks for them (grplotinput): "D [n]" asks for n default levels, rounded to two
// significant digits, "C" clears the plot, a reply starting with L or R abandons, and one to
// three numbers give the start, the increment and the end. grcontour then traces the current grid
// once per level inside one contour line set of the front end; grcontourgui does both for the
// front end's plot dialog, which can first ask grcontourguicount how many levels that will be.
//
// Levels are computed and stepped in single precision, as the level rounding depends on it (0.7
// x 100 truncates to 70 in single precision, to 69 in double); stepping by repeated addition can
// leave out a last level that lies exactly on the series.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

struct ContourLevelsRecord {
    float CLSTART = 0.0f;  // first level
    float CLINC = 0.0f;    // increment; 0: a single level
    float CLEND = 0.0f;    // end level
};
extern ContourLevelsRecord ContourLevels;

// The level request of the PLOT command on the grid values (the grid storage, as the contour plot
// will trace it). A grid without a finite value is refused with "+++ GRID HAS NO VALUES TO
// CONTOUR +++" and nothing is asked.
void grplotinput(std::span<const float> values);
// The same for the TRACE module: true when the request was abandoned.
Logical grplotlevels(std::span<const float> values);
// The contour plot of the current grid at the levels of the last request (nothing when it was
// abandoned). values is the grid storage.
void grcontour(std::span<const float> values);
// Levels from the front end and the plot. count, start, increment and end are read and written
// back; status is -1 when there is no grid; mode tells how many of start, increment and end are
// given (1, 2, 3) when useDefaults is false. A grid without a finite value draws nothing (count
// 0, with the message of the level request).
void grcontourgui(std::span<const float> values, Logical useDefaults, std::int32_t& count,
                  float& start, float& increment, float& end, std::int32_t& status,
                  std::int32_t mode);
// How many levels grcontourgui would trace for the same request, without drawing or changing
// anything: 0 when it would trace none (no grid, no finite value, default levels on a flat grid).
std::int32_t grcontourguicount(std::span<const float> values, Logical useDefaults,
                               std::int32_t count, float start, float increment, float end,
                               std::int32_t mode);

// Back to the program-start state (engine reset for tests).
void grcontourstartstate();

}  // namespace zyfon
