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

// Establishes the stored window: a window of positive width and height goes to the front end,
// SCALE becomes 1 and code 103 is recorded; otherwise the messages name the fault and nothing
// else changes.
void grsetwindow();
// Stores the corners, then establishes them (the front end's window, fit to canvas).
void grputwindow(float x1, float y1, float x2, float y2);
void grgetwindow(float& x1, float& y1, float& x2, float& y2);

// WINDOW [x1 y1 x2 y2] on the current (split) line.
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
