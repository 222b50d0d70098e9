// The plot window, the viewport and the engine's integer device coordinates.
//
// Everything the engine draws is given in world coordinates; the plot window (X1, Y1)-(X2, Y2)
// of `Grid` is the part shown. Establishing the window hands it to the front end's canvas, sets
// SCALE to 1 and records it in a running plot recording. Beside it the engine keeps a device
// space (extent IDEVX x IDEVY, viewport origin IX1, IY1) for its own integer bookkeeping: the
// tracer's cursor, the viewport and the plot recording. The front end draws in world
// coordinates, so device coordinates never reach it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/types.h"
#include "engine/draw/range.h"

namespace zyfon {

// Clipping rectangle of the device space and the rotation of a plot layer. The grid reset
// sets them; no drawing of this system consults them (the front end clips to its canvas).
struct MinMaxRecord {
    float xmin = 0.0f;
    float ymin = 0.0f;
    float xmax = 0.0f;
    float ymax = 0.0f;
    std::int32_t rotation = 0;
    float rotationCos = 0.0f;
    float rotationSin = 0.0f;
};
extern MinMaxRecord MinMax;

// What the engine derives from a window (the plot window, the superblocks' box window), in single
// precision as it keeps the corners: the width and height, the centre, the diagonal and the lengths
// that fractions of the diagonal give (grdiagfrac: the tolerances given as negative fractions).
// A window is taken only where they are finite numbers: each corner at most kWindowCornerLimit
// in magnitude (the sum of two is then one) and the diagonal at most kWindowDiagonalLimit, the
// largest length whose square single precision holds. A fraction of the diagonal at most that
// limit in magnitude then gives a finite length in every window taken.
inline constexpr float kWindowCornerLimit = 0x1.fffffep126f;   // 1.70141E+38, half the largest
inline constexpr float kWindowDiagonalLimit = 0x1.fffffep63f;  // 1.84467E+19
// A window beyond those limits is refused at once on the ERROR stream, the window named as `what`
// ("WINDOW", "BOX WINDOW"): "+++THE WINDOW'S CORNERS MUST LIE BETWEEN -1.70141E+38 AND
// 1.70141E+38" / "   AND ITS DIAGONAL MUST NOT EXCEED 1.84467E+19; THE WINDOW STAYS+++". True when
// refused.
bool grwindowrefused(float x1, float y1, float x2, float y2, std::string_view what);

// Establishes the stored window: a window of positive width and height goes to the front end,
// SCALE becomes 1 and code 103 is recorded; otherwise the messages name the fault and nothing
// else changes.
void grsetwindow();
// Stores the corners, then establishes them (the front end's window, fit to canvas).
void grputwindow(float x1, float y1, float x2, float y2);
void grgetwindow(float& x1, float& y1, float& x2, float& y2);

// WINDOW [x1 y1 x2 y2] on the current (split) line; a window grwindowrefused refuses stays as it
// was.
void grwindow();
// "WINDOW X1 Y1 X2 Y2 =" and the corners on the output unit.
void grprintwindow();
// VIEW [size [fx fy]] on the current line.
void grviewport();

// World to device and back (single precision).
void grtodevice(float x, float y, std::int32_t& ix, std::int32_t& iy);
void grworldtodevice(ComplexF point, std::int32_t& ix, std::int32_t& iy);
void grdevicetoworldxy(std::int32_t ix, std::int32_t iy, float& x, float& y);
void grdevicetoworld(std::int32_t ix, std::int32_t iy, ComplexF& point);

// A device coordinate: the integer held in the integer range (a viewport origin far out, or one
// scaled with a device width from a grid file, must not overflow).
std::int32_t grdeviceclamp(std::int64_t value);
// Nearest integer, halves away from zero.
std::int32_t dwround(float a);
// Integer part (toward zero). Both keep the result in the integer range (a window without width
// or height gives infinite ratios) and give 0 for a value that is not a number.
std::int32_t dwtruncate(float a);

// The window's diagonal, a fraction of it, and a length as a fraction of it.
float grdiagonal();
float grdiagfrac(float f);
float grdiagratio(float d);
// The point lies in the window, edges included.
Logical lfgrinwindow(ComplexF point);

}  // namespace zyfon
