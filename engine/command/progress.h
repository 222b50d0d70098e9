// The progress line of long computations, and the engine's yield point.
//
// A computation calls luprogressstep once per unit of work (every caller shows 10 dots a row)
// and luprogressinit once after its loop. Each step lets the front end handle its events and draw
// one frame, so the program stays responsive on its one thread. The console shows rows of dots,
// each row led by the number of steps before it, right-aligned in four columns:
//        0 ..........
//       10 ..........
//       20 .....
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// One step of the display.
void luprogressstep(std::int32_t perRow);

// Ends the display: finishes the console line and resets the counts. abort tells whether the
// front end asked to stop the computation.
void luprogressinit(Logical& abort);

// Back to the start state of the display (the engine reset for tests).
void luprogressreset();

}  // namespace zyfon
