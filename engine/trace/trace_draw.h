// Drawing, markers and listing of pathline points, the TRACE window slots and its two pens.
//
// trplotpoint extends the pathline in the line type of its layer (in plan view, or inside a
// vertical section at (s, z x VFAC), mirrored at the window's right edge when tracing backward),
// ticks it where it passes a multiple of the marker interval of time or concentration, circles a
// change of layer, and hands every point and marker to the pathline file. trprintpoint lists the
// points at every write interval of 3-D distance.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// One pathline state, advanced in place by the integrator.
struct PathState {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float s = 0.0f;    // horizontal distance travelled
    float s3d = 0.0f;  // 3-D distance travelled
    float t = 0.0f;    // time, program units
    float c = 0.0f;    // concentration
};

// mode 0 for the start point of a pathline, 1 for every following point.
void trplotpoint(std::int32_t mode, std::int32_t layer, const PathState& p);
void trprintpoint(Logical first, std::int32_t layer, const PathState& p);

// The two window slots: plan (1) and section (2).
void trsaveplanwindow();
void trrestoreplanwindow();
void trsavesectionwindow();
void trrestoresectionwindow();

// Marker type and size n at the point; line colour and type n from p1 to p2.
void trmarker(std::int32_t n, ComplexF point);
void trline(std::int32_t n, ComplexF p1, ComplexF p2);
// Whether the tracing cursor is on (asked by the front end's tools).
Logical lftrcursoron();

}  // namespace zyfon
