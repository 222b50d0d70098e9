// SECTION (main menu SEC): a vertical cross-section of the model along a straight line of the map.
//
// For the layers of a chosen range the menu computes one quantity (head, discharge potential,
// stream function, top of the saturated zone or leakage) at equally spaced points of the section
// line into the curves of QvSec, and draws them over the layer geometry in a window whose
// horizontal axis is the distance along the line and whose vertical axis is the value times the
// vertical factor VFAC. The section line, the abscissae, the point count and VFAC live in the
// cross-section block of the grid record; the drawing goes into the front end's section line set
// and the console is in section mode while the section is shown.
//
// The menu's settings last for the whole program run; a model reset leaves them alone.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/types.h"
#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The main menu's SEC: runs the menu until RETURN, or until the console's return path walks out
// of it (the section, the settings and the curves are then kept for the next entry).
MenuStep secinput(MainContext& context);

// SECT: the section line from words 2 to 5 (drawn on the map), or the current one reported; then
// secsetup. Two equal end points are refused and the line is kept.
void secline();
// Length and direction cosines of the section line; the window 0, 0, length, length (not
// established).
void secsetup();
// Abscissae k = x1 + (k - 1) (x2 - x1) / (count - 1) over the window's x range for the section
// point count (clamped to 5000 with its message); the zero variant also empties the second
// cross-section array.
void secabscissae();
void secabscissaezero();
// Computes the chosen quantity of the layers end down to start at every section point into
// QvSec.secvalue; the extreme values (0, the values, and the base, top or saturated top as the
// flags say) give the window 0, VFAC min, last abscissa, VFAC max (not established).
void seccompute(std::int32_t start, std::int32_t end, float& max, float& min, Logical surface,
                Logical top, Logical base, Logical lkup);
// The curves of the layers from the larger to the smaller of start and end.
void secdrawvalues(std::int32_t start, std::int32_t end, Logical flip);
// One polyline through (a(k), vfac v(k)), or (x2 - a(k), vfac v(k)) when flip is set.
void secdrawcurve(std::int32_t count, std::span<const float> a, std::span<const float> v,
                  float vfac, float x2, Logical flip);
// The plan window (corners and NX) kept while the section is shown, and brought back (the window
// established and the abscissae refilled over it).
void secsavewindow();
void secrestorewindow();

// The menu's settings back to their program-start values (engine reset for tests).
void secstartstate();

}  // namespace zyfon
