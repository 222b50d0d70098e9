// Plot-mode settings (the DRAWSET menu) and the operations that start a picture.
//
// DRAWIN opens (or re-opens) the display: it resets the display driver, applies the palette, sets
// the default marker, derives the device extent from the display's aspect ratio and
// re-establishes the plot window while the front end keeps its own canvas window. dwnewpage
// records a new page, opens the display, ends the drawing burst and resets the pens.
//
// The optional text window reserves the top lines of the device space for text while the tracer
// runs; it needs a character cell, which a display without a reported size does not have.
#pragma once

#include <cstdint>

namespace zyfon {

inline constexpr std::int32_t kTextWindowLines = 7;
inline constexpr std::int32_t kPalettes = 4;

// The DRAWSET menu (PSET).
void DRAWSET();
// Opens the display (see above).
void DRAWIN();
// New page with the pens reset, and one that keeps them.
void dwnewpage();
void dwnewpagekeep();

// Text window: lays it out after the display opened; gives the device extent back.
void dwtextsetup();
void dwtextreset();
void dwsavedevice();
void dwrestoredevice();

// Back to the program-start state (engine reset for tests).
void dwpagestartstate();

}  // namespace zyfon
