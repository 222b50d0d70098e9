// The tracing record QvTr: the settings of particle tracing, the state of pathline recording, and
// the element lists the passage tests read.
//
// Lengths that scale with the view (maximum and minimum step, neighbourhood, loop distance) are
// kept both as a fraction of the window diagonal and as a length; trscalesteps turns the
// fractions into lengths for the current window before every pathline, except for a length the
// user gave as a length (its "given" flag). trreset gives every setting the value it has at
// program start; the lengths are 0 until the first trscalesteps.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/model/limits.h"
#include "engine/model/trace_elements.h"

namespace zyfon {

inline constexpr int kTraceMaxPoints = 2000;  // point list (wells)
inline constexpr int kTraceMaxLines = 2000;   // line list (line sinks, double roots, sides)
inline constexpr int kTraceMaxCurves = 900;   // curvilinear list

// N values of 1 (a record's default member initializers cannot call a member function of the
// record, whose class is not complete there).
template <std::size_t N>
constexpr std::array<float, N> trones() {
    std::array<float, N> a{};
    a.fill(1.0f);
    return a;
}

// Settings 1-36, with the values of a new session, which trreset gives them again.
struct TraceSettings {
    float maxstep = 0.0f;               // maximum step length
    float minstep = 0.0f;               // minimum step length
    float neighborhood = 0.0f;          // element band width where an element has none
    float maxstepfactor = 0.008f;       // maxstep / window diagonal
    float minstepfactor = 0.0015f;      // minstep / window diagonal
    float neighborhoodfactor = 0.005f;  // neighborhood / window diagonal
    float increasefactor = 1.2f;        // growth of the step after an uneventful step
    float decreasefactor = 0.8f;        // reduction of a rejected look-ahead step
    Logical forward = kTrue;            // forward in time
    Logical maxstepgiven = kFalse;      // maxstep was given as a length
    Logical minstepgiven = kFalse;
    Logical neighborhoodgiven = kFalse;
    Logical stopvelocity = kFalse;  // terminations (SET TERMINATE)
    Logical stopdistance = kFalse;
    Logical stoptime = kFalse;
    Logical stophead = kFalse;
    float minvelocity = 0.0f;
    float maxdistance = 0.0f;  // limit of the 3-D distance travelled
    float maxtime = 0.0f;
    float minhead = 0.0f;
    std::int32_t loopsteps = 20;  // loop test: steps within one layer
    float loopdistance = 0.0f;    // loop test: distance
    float loopfactor = 0.0045f;   // loopdistance / window diagonal
    Logical loopgiven = kFalse;
    Logical timemarkers = kFalse;  // markers at equal intervals of travel time
    Logical concmarkers = kFalse;  // markers at equal intervals of concentration
    float markerinterval = 0.1f;   // program time units, or concentration
    float markersize = 0.03f;      // marker tick as a fraction of the window
    Logical writepoints = kFalse;  // list pathline points
    float writeinterval = 1.0f;    // 3-D distance between listed points
    Logical retardation = kFalse;  // a retardation factor applies
    std::array<float, kMaxLayers + 1> layerretardation = trones<kMaxLayers + 1>();  // [1..6]
    std::array<float, kMaxBoundaries + 1> boundaryretardation = trones<kMaxBoundaries + 1>();
    float concentration0 = 1.0f;  // initial concentration of new pathlines
    Logical decay = kFalse;       // first-order decay is on
    float decayrate = 0.0f;       // per program time unit
};

// Recording and section state (the second block).
struct TraceRecording {
    Logical pathavailable = kFalse;                   // a pathline can be looked up
    Logical sectiontracing = kFalse;                  // the cursor menu works in the section view
    std::array<float, kMaxLayers + 1> sectionlow{};   // per layer, lowest section coordinate
    std::array<float, kMaxLayers + 1> sectionhigh{};  // per layer, highest section coordinate
    Logical recording = kFalse;                       // pathline points go to the save file
    Logical readfileopen = kFalse;                    // a pathline file opened by READ is open
    std::int32_t saveunit = 0;                        // unit of the save file
    std::int32_t readunit = 0;                        // unit of the READ file
};

// The point list (1-based; entries 1..npointel are valid).
struct TracePointList {
    std::int32_t npointel = 0;
    std::array<float, kTraceMaxPoints + 1> pointx{}, pointy{}, pointtop{}, pointradius{};
    std::array<std::int32_t, kTraceMaxPoints + 1> pointkind{}, pointlayer{};
};

// The line list (1-based; entries 1..nlineel are valid).
struct TraceLineList {
    std::int32_t nlineel = 0;
    std::array<float, kTraceMaxLines + 1> linex1{}, liney1{}, linex2{}, liney2{}, linetop{};
    std::array<std::int32_t, kTraceMaxLines + 1> linekind{}, linelayer{};
    std::array<float, kTraceMaxLines + 1> linelength{}, lineangle{}, linewidth{}, lineporosity{};
};

// The curvilinear list (1-based; entries 1..ncurvel are valid). Values per element: index 1
// start, 2 middle, 3 end of the element for widths and porosities; 1 before the start and 2
// beyond the end for the end slopes.
struct TraceCurveList {
    std::int32_t ncurvel = 0;
    std::array<float, kTraceMaxCurves + 1> curvx1{}, curvy1{}, curvx2{}, curvy2{};
    std::array<std::int32_t, kTraceMaxCurves + 1> curvkind{}, curvlayer{};
    std::array<ComplexF, kTraceMaxCurves + 1> curvbigg{};
    std::array<float, kTraceMaxCurves + 1> curvmaxy{};
    std::array<std::array<float, 3>, kTraceMaxCurves + 1> curvendslope{};
    std::array<std::int32_t, kTraceMaxCurves + 1> curvshape{};
    std::array<float, kTraceMaxCurves + 1> curvlength{}, curvslope{};
    std::array<std::array<float, 4>, kTraceMaxCurves + 1> curvwidth{}, curvporosity{};
};

struct QvTrRecord {
    TraceSettings settings{};
    Logical cursoron = kTrue;  // the TRACE cursor is on; not reset
    TraceRecording block2{};
    TracePointList points{};
    TraceLineList lines{};
    TraceCurveList curves{};
};

extern QvTrRecord QvTr;

// Settings 1-36 to the values of a new session; the four lengths, the cursor flag, the second block
// and the element lists are left alone.
void trreset();
// The lengths not given as lengths become their fraction of the current window diagonal.
void trscalesteps();
Logical lftrforward();
// 0.01 x minstep: the overshoot factor of the passage tests.
float trsmallstep();
// The pathline pen's line type of a layer: 1 -> 4, 2 -> 5, 3 -> 6, 4 -> 2, anything else 1.
void trlinetype(std::int32_t layer);
// The plot shows a vertical section (the grid record's section flag).
Logical lftrsection();
float trvfac();
float trwindowright();

}  // namespace zyfon
