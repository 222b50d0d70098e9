// Pens, markers and the drawing primitives every engine drawing goes through.
//
// Element layouts, contour lines, pathlines, sections and the base map are drawn point by point
// with dwplot (pen 0 moves, 1 draws a line, -1 draws a marker) and circles with dwcircle, in world
// coordinates. The pen settings (line colour, line type, marker type, marker size) select entries
// of small pen tables; the entry's value goes to the display driver, and every pen change is also
// recorded as a plot code in a running plot recording.
//
// `DwMn` holds the plot driver's settings (changed by DRAWSET), the pen tables and the text
// window; the pen state beside it remembers the base pen (the first positive colour and line type
// set) and the current pen, which dwsetpen restores.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/draw/display.h"

namespace zyfon {

inline constexpr std::int32_t kPenCodes = 10;  // entries of every pen table
inline constexpr std::int32_t kMarkerHeights = 5;

// A pen table: the codes DRAWSET may change (count) and the pen value of codes 1..10.
struct PenTable {
    std::int32_t count = 0;
    std::array<std::int32_t, kPenCodes> entries{};

    // The pen value of code 1..10.
    std::int32_t value(std::int32_t code) const {
        return entries[static_cast<std::size_t>(code - 1)];
    }
    static bool validCode(std::int32_t code) { return code >= 1 && code <= kPenCodes; }
};

struct DwMnRecord {
    Logical pagePause = kTrue;      // PAGE: pause before a new page (tracer and pathline display)
    Logical colourMode = kTrue;     // COLOR (true) or BW (false)
    Logical paletteSet = kTrue;     // the palette is applied when the display is opened
    Logical autoClear = kTrue;      // AUTOCLEARPLOT: a new grid or plot first clears the contours
    std::int32_t deviceNumber = 0;  // handed to the driver, which serves its one device
    // Format, start attributes and the device name as character codes.
    DeviceDescription description{1, 1,   1,   3,   1,   1,   1,   0,   0,  1,
                                  1, 'D', 'I', 'S', 'P', 'L', 'A', 'Y', ' '};
    // Red, green, blue (per mille) of colour values 1, 2 and 3.
    std::array<std::int32_t, 9> palette{600, 600, 600, 600, 0, 600, 0, 600, 600};
    PenTable markerSizes{2, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1}};
    PenTable markerTypes{2, {1, 2, 3, 4, 5, 6, 7, 1, 1, 1}};
    PenTable lineTypes{4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    PenTable lineColours{4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    FixedText<8> deviceName{"DISPLAY2"};  // COLOR, BW and SCREEN; copied by RETURN
    std::int32_t textLine = 1;            // next line of the text window
    std::int32_t maxTextLines = 5;        // TEXT ON n (at most 7)
    std::int32_t textX = 0;               // start of the current text line, device units
    std::int32_t textY = 0;
    std::int32_t textCursorX = 0;  // the text position as the driver returned it
    std::int32_t textCursorY = 0;
    std::int32_t characterWidth = 0;  // device units per character
    std::int32_t lineHeight = 0;      // device units per text line
    Logical textOff = kTrue;          // TEXT OFF (true) or ON (false)
    Logical tracing = kFalse;         // the tracer's menu is active: the text window takes room
    std::int32_t textColumns = 0;     // characters per line
    std::array<std::int32_t, kMarkerHeights> markerHeights{797, 1480, 2167, 2845, 3528};
};
extern DwMnRecord DwMn;

// Pen state and the settings kept beside the record.
struct PenState {
    Logical colourPending = kTrue;    // no positive line colour set yet
    Logical lineTypePending = kTrue;  // no positive line type set yet
    std::int32_t baseColour = 1;      // pen values of the first positive colour and line type
    std::int32_t baseLineType = 1;
    std::int32_t currentColour = 1;  // pen values of the latest positive colour and line type
    std::int32_t currentLineType = 1;
    std::int32_t lastPrompted = 1;  // colour value of the last pen-change prompt
    Logical longFormat = kTrue;     // LONG
    Logical manualColour = kFalse;  // MANCOLOR: pen-change prompts instead of colours
    std::int32_t paletteCode = 0;   // last PALETTE code
};
extern PenState Pens;

// pen 0 moves to the point, 1 draws a line to it, -1 draws the current marker; others nothing.
// Pens of dwplot.
inline constexpr std::int32_t kPenMove = 0;
inline constexpr std::int32_t kPenLine = 1;
inline constexpr std::int32_t kPenMarker = -1;

// Pen codes by the role they play in the system's drawings (codes index the pen tables, so the
// value drawn is the table's entry, which DRAWSET may change).
inline constexpr std::int32_t kPenBase = 1;            // layouts; the pen after every reset
inline constexpr std::int32_t kPenStreamContours = 2;  // contours of the stream function
inline constexpr std::int32_t kPenHeadContours = 3;    // contours of every other grid
inline constexpr std::int32_t kPenMap = 4;             // the base map and the superblock boxes
// Marker-type codes by the symbol they draw with the start tables.
inline constexpr std::int32_t kMarkerCircle = 1;  // "o"
inline constexpr std::int32_t kMarkerPlus = 2;    // "+"
inline constexpr std::int32_t kMarkerCross = 3;   // "x"
inline constexpr std::int32_t kMarkerHash = 4;    // "#"
inline constexpr std::int32_t kMarkerStar = 5;    // "*"
inline constexpr std::int32_t kMarkerQ = 8;       // "Q"
// Marker-size codes: 1 small (12 pixels), 2 large (17 pixels), 4 the superblock centres.
inline constexpr std::int32_t kMarkerSmall = 1;
inline constexpr std::int32_t kMarkerLarge = 2;
inline constexpr std::int32_t kMarkerBoxCentre = 4;

// Draws to (pen kPenLine), moves to (kPenMove) or marks (kPenMarker) the world point.
void dwplot(ComplexF point, std::int32_t pen);
// A circle of the world radius in the front end's current pen colour.
void dwcircle(ComplexF centre, float radius);
// Line (and marker) colour code n; a negative n sets the colour of -n without remembering it.
// Nothing in black-and-white mode.
void dwlinecolor(std::int32_t n);
// Line type code n; a negative n sets the type of -n without remembering it.
void dwlinetype(std::int32_t n);
void dwmarkertype(std::int32_t n);
void dwmarkersize(std::int32_t n);
// What dwsetpen restores; the negative code restores it from the current pen.
inline constexpr std::int32_t kPenColour = 1;
inline constexpr std::int32_t kPenLineType = 2;
inline constexpr std::int32_t kPenColourAndLineType = 12;
// Restores the base pen (k >= 0) or the current pen (k < 0): colour (kPenColour), line type
// (kPenLineType), both (kPenColourAndLineType).
void dwsetpen(std::int32_t k);
// Line colour 1 and line type 1, and the text window reset.
void dwresetpens();
// "CHANGE PEN (COLOR TYPE= cc), THEN PRESS ENTER" when the colour differs from the last prompt.
void dwpenprompt(std::int32_t colour);
// Position 1..10 of the value in the table; 1 when absent.
std::int32_t dwtableindex(std::int32_t value, const std::array<std::int32_t, kPenCodes>& table);

// The automatic clearing of contour plots (DRAWSET AUTOCLEARPLOT), also set by the front end.
Logical lfdwautoclear();
void dwsetautoclear(Logical value);

// Records and pen state back to their program-start values (engine reset for tests).
void dwstartstate();

}  // namespace zyfon
