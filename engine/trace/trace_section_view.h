// The section view of a picked pathline: the section submenu of TRACE (level 2), the section built
// along the picked pathline, and the drawing of its layer curves.
//
// The pathline's map track is unrolled into the horizontal axis, the distance s travelled along
// it. trsectionfill turns the cross-section block's first array (map x on entry) into those
// abscissae and its second (map y on entry) into the bottom curve, the base of the last layer of
// the range, and fills per layer the top of the saturated zone (secvalue) and the base
// (secbase) in QvSec. The submenu lets the user set the window, VFAC and LOWB before PLOT.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

// The bottom curve, then per layer from the larger to the smaller of start and end the secvalue
// curve (drawvalues) and the secbase curve (drawbases), over the section's points.
void secdrawlayers(std::int32_t start, std::int32_t end, Logical flip, Logical drawbases,
                   Logical drawvalues);
// Builds the section from the picked pathline; max and min of the curves; sets the window's x
// range to the first and last s and its y range to VFAC x the curves' range widened by 1 percent
// on each side (the window is not established here).
void trsectionfill(std::int32_t start, std::int32_t end, float& max, float& min);
// The submenu. plotted after PLOT; plotted and returned after RETURN; both false when control goes
// back to the front end in the middle of the menu.
void trsectionmenu(std::int32_t lmin, std::int32_t lmax, Logical flip, Logical& plotted,
                   Logical& returned);

// A new pathline was picked: the next call builds its section and announces it.
void trsectionnewview();

// Back to the program-start state of the submenu's settings (engine reset for tests).
void trsectionstartstate();

}  // namespace zyfon
