// The checks every trial step and every start point of a pathline pass through.
//
// trcheckstep keeps the particle inside the saturated aquifer system (on the water table, just
// inside the next layer or separating boundary, as the vertical leakage directs), inside the
// window, away from point, line and curvilinear elements (the passage tests) and inside the section
// bounds, and applies the terminations. It reports what happened as a step code and a stop flag; in
// initial mode it checks the point P0 alone.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/trace/trace_passage.h"

namespace zyfon {

// Step codes.
inline constexpr std::int32_t kStepNothing = 0;
inline constexpr std::int32_t kStepLeavesAquifer = 1;
inline constexpr std::int32_t kStepOutsideWindow = 2;
inline constexpr std::int32_t kStepSectionBound = 3;
inline constexpr std::int32_t kStepLayerChange = 101;
inline constexpr std::int32_t kStepPointElement = 102;
inline constexpr std::int32_t kStepLineElement = 103;
inline constexpr std::int32_t kStepCurvilinear = 104;
inline constexpr std::int32_t kStepVelocity = 201;
inline constexpr std::int32_t kStepDistance = 202;
inline constexpr std::int32_t kStepTime = 203;
inline constexpr std::int32_t kStepHead = 204;
inline constexpr std::int32_t kStepLooping = 205;
inline constexpr std::int32_t kStepCapped = 206;  // the step cap of a pathline

// What a step check reads besides the two points.
struct StepTrack {
    float s1 = 0.0f;    // horizontal distance at P1 (the horizontal coordinate in a section)
    float s3d1 = 0.0f;  // 3-D distance at P1
    float s3d0 = 0.0f;  // 3-D distance at the pathline's start
    float t1 = 0.0f;    // time at P1
    float t0 = 0.0f;    // time at the start
    float speed = 0.0f;
};

struct StepOutcome {
    Logical passed =
        kFalse;  // the step passed through a line or curvilinear element (set by the check)
    Logical stop = kFalse;
    std::int32_t code = kStepNothing;
    // The step cannot be placed at all (it runs parallel to a line or curvilinear element where it
    // meets the element's band edge): the pathline ends where the step began.
    bool unplaceable = false;
};

// Checks the step P0 -> P1 (P1 may move); initial checks P0 alone. outcome.passed is left as
// the caller set it unless an element is passed.
void trcheckstep(Logical initial, const TracePoint& p0, TracePoint& p1, const StepTrack& track,
                 StepOutcome& outcome);
// Checks a start point (its pore velocity and the step check in initial mode): true when the
// pathline ends there, with its code.
Logical trstartstops(const TracePoint& p, float s, float s3d, float t, std::int32_t& code);
// Checks a start point; when it is rejected, writes "PATHLINE NOT CREATED DUE TO INCORRECT
// CONDITIONS AT INITIAL POINT" and "CODE = " with the code, and returns true.
Logical lftrbadstart(const TracePoint& p, float s, float s3d, float t, std::int32_t& code);
// The termination message of a code that ends a pathline (message unit); nothing for others.
void trtermmessage(std::int32_t code);

}  // namespace zyfon
