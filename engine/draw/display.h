// The display driver: the device layer under the pen primitives and the display opening.
//
// It knows one device, DISPLAY (device names "DISPLAY " and "DISPLAY2"), keeps the drawing
// attributes, a colour map from pen colour values 1..10 to the front end's colour indices, the
// marker size in pixels, the device extent and the character cell, and turns each primitive into
// calls of the front end's drawing stubs. Points pass through unchanged (as doubles): the front
// end draws in world coordinates.
//
// The front end reports no display size (its size call leaves 0 x 0). The driver then gives the
// display the full extent 32767 x 32767 and no character cell (no text window), instead of the
// divisions by zero the aspect and cell computations would make.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr std::int32_t kDeviceExtent = 32767;
inline constexpr std::int32_t kDescriptionLength = 19;
inline constexpr std::int32_t kInquiryLength = 66;
inline constexpr std::int32_t kColourMapLength = 10;

// Indices (0-based) of the attribute and inquiry arrays.
namespace attribute {
inline constexpr std::size_t kFormat = 0;
inline constexpr std::size_t kLineType = 1;
inline constexpr std::size_t kLineColour = 2;
inline constexpr std::size_t kMarkerType = 3;
inline constexpr std::size_t kMarkerColour = 4;
inline constexpr std::size_t kTextColour = 6;
inline constexpr std::size_t kName = 11;  // 8 characters
}  // namespace attribute
namespace inquiry {
inline constexpr std::size_t kDeviceClass = 45;  // 0 while open, -1 after closing
inline constexpr std::size_t kExtentX = 51;
inline constexpr std::size_t kExtentY = 52;
inline constexpr std::size_t kErrorNumber = 58;
}  // namespace inquiry

using DeviceDescription = std::array<std::int32_t, kDescriptionLength>;
using Inquiry = std::array<std::int32_t, kInquiryLength>;

struct GssSunRecord {
    float displayWidth = 0.0f;  // size of the display for the aspect ratio (pixels after opening)
    float displayHeight = 0.0f;
    float characterWidth = 0.0f;                             // device units per character
    float characterHeight = 0.0f;                            // device units per text line
    DeviceDescription attributes{};                          // the description after opening
    Inquiry inquiry{};                                       // the caller's inquiry after opening
    std::array<std::int32_t, kColourMapLength> colourMap{};  // colour index of values 1..10
    std::int32_t pixelWidth = 0;                             // as reported by the front end
    std::int32_t pixelHeight = 0;
    std::int32_t markerSize = 0;    // pixels
    std::int32_t textLineFlag = 0;  // 0: compute the character cell before the next position
    std::int32_t textRow = 0;
    std::int32_t textColumn = 0;
    std::int32_t textX = 0;
    std::int32_t textY = 0;
    Logical mouse = kFalse;   // DRAWSET MOUSE (the window's auto-clear of contours)
    std::int32_t extent = 0;  // the longer device axis
};
extern GssSunRecord GssSun;

// Opens the display with the description (19 values) and fills the inquiry's extent.
std::int32_t dsopen(const DeviceDescription& description, Inquiry& inquiry);
// Closes the display when it is open (a second close does nothing).
std::int32_t dsclose();
std::int32_t dsmove(Complex point);
std::int32_t dsdraw(Complex point);
std::int32_t dsmarker(Complex point);
std::int32_t dsflush();
std::int32_t dsstatus();
std::int32_t dserror();

// Attributes: colours through the colour map, types and sizes as given.
std::int32_t dslinecolor(std::int32_t value);
std::int32_t dsmarkercolor(std::int32_t value);
std::int32_t dstextcolor(std::int32_t value);
std::int32_t dslinetype(std::int32_t value);
std::int32_t dsmarkertype(std::int32_t value);
std::int32_t dsmarkersize(std::int32_t value);
// Marker size in pixels of a marker-size value, and the symbol of a marker-type value.
std::int32_t dsmarkerpixels(std::int32_t value);
char dsmarkersymbol(std::int32_t value);

// Assigns the colour index nearest the RGB triple (per mille) to colour value v.
std::int32_t dspalettecolor(std::int32_t v, const std::array<std::int32_t, 3>& rgb,
                            std::array<std::int32_t, 3>& copy);
// Quantised level 1..4 of one colour component.
std::int32_t dslevel(std::int32_t component);

// Character cell: columns and rows of the display; 0 when the display reports no size.
void dscellsize(std::int32_t& rows, std::int32_t& columns);
// The cell as columns, rows, columns, rows, 1, extent x, extent y.
std::int32_t dstextcell(std::array<std::int32_t, 7>& cell);
std::int32_t dstextpos(std::int32_t x, std::int32_t y, std::int32_t& xOut, std::int32_t& yOut);
std::int32_t dsresettext();
// The line-type attribute (the front end's request).
void dwsetdriverlinetype(std::int32_t value);
// The mouse setting of DRAWSET. The window takes it as its switch that a new contour plot first
// clears the earlier contours.
void dwsetmouse(Logical on);
Logical lfdwmouse();

// Back to the program-start state (engine reset for tests).
void dsstartstate();

}  // namespace zyfon
