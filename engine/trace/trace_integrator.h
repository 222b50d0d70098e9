// The pathline integrator: one pathline through the three-dimensional flow field, forward or
// backward in time, with an adaptive predictor-corrector (Heun) step.
//
// trstep makes one step of the pathline under way and is the function that steps a particle:
// the density tracer drives it directly (after trscalesteps, with the terminations switched off)
// and checks its start points with trcheckstep in initial mode. Each step: the predictor along
// the velocity V0 at the start, the corrector velocity V1 at the predicted point with the
// reversal test, a look-ahead step along V1, and the Heun step along (V0 + V1)/2; every trial
// step passes through trcheckstep, and any event falls back to the minimum step. After an
// uneventful step the next one grows by the increase factor up to the maximum step.
//
// trstartpathline traces one pathline from a start state until a check stops it, the loop test
// finds it stuck, or it has made kTraceMaxSteps steps.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/trace/trace_draw.h"

namespace zyfon {

inline constexpr std::int32_t kTraceMaxSteps = 100000;

// One step of the pathline in p; first is true for its first step. A velocity of zero (or not
// finite) ends the pathline where it is with code 201.
void trstep(Logical first, PathState& p, Logical& stop, std::int32_t& code);
// Traces one pathline; p holds the start state and receives the last point. The model time is
// the start time again afterwards. The result is the code that ended the pathline.
std::int32_t trstartpathline(PathState& p);
// Reversal of the horizontal velocity within the step P0 -> P1; may replace v1.
void trreversal(const float p0[3], const float v0[3], const float p1[3], float v1[3],
                Logical& reversed, Logical& stop);
// The concentration c0 at time t0 carried to time t by first-order decay.
float trdecay(float c0, float t, float t0);

// A ring of n pathlines traced backward in time from one maximum step outside the well at
// (x0, y0) of radius r, at elevation z0 and time t0, each closed with the pathline separator.
void trwellpaths(float x0, float y0, float z0, float t0, float r, std::int32_t n);

}  // namespace zyfon
