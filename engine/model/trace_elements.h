// The elements a family hands the tracer: how many of each kind, and the gatherers that append them
// to the tracer's element lists.
//
// Before any pathline is traced, TRFILL copies the elements that can stop, deflect or capture a
// particle into three flat single-precision lists (points, lines, curvilinear elements), so that
// the passage tests never consult the families. Each family of orders::kTraceElements counts its
// elements by kind and gathers them through the `trace` hooks of its registry entry; TRFILL
// compares what was gathered with the counts. A gatherer receives one list as the running count n
// (in and out) and its member arrays, whose index 0 holds the list's entry 1: it appends one entry
// per element by raising n and writing every array at the new entry, and writes nothing beyond the
// arrays' length.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

// Tracing kind codes of line and curvilinear entries: how an element treats a particle.
enum TraceKind : std::int32_t {
    kTraceExtracting = 1,   // captures when the flow converges on it, or the particle is withdrawn
    kTracePermeable = 2,    // passes; the elevation is carried over in the saturated thickness
    kTraceImpermeable = 3,  // not captured; crossed like a permeable boundary
    kTraceCrack = 4,        // captures
    kTraceDrain = 5,        // captures
};
inline constexpr std::int32_t kTraceWellKind = 2;  // kind code of every point entry
// Shape codes of curvilinear entries.
inline constexpr std::int32_t kTraceCurveStraight = 1;
inline constexpr std::int32_t kTraceCurveArc = 2;

// Elements handed to the tracer, by kind.
struct TraceElementCounts {
    int points = 0;  // point elements (wells)
    int lines = 0;   // line elements (line sinks, double-root elements, aquifer polygon sides)
    int curves = 0;  // curvilinear elements
};

// The point list (wells).
struct TracePointArrays {
    std::span<float> x, y;          // position
    std::span<float> top;           // aquifer top of the layer at the position
    std::span<std::int32_t> kind;   // kTraceWellKind
    std::span<std::int32_t> layer;  // layer
    std::span<float> radius;        // well radius
};

// The line list (line sinks, double-root elements, the sides of the aquifer's polygon entries).
struct TraceLineArrays {
    std::span<float> x1, y1, x2, y2;  // end points
    std::span<float> top;             // aquifer top of the layer at the element's midpoint
    std::span<std::int32_t> kind;     // tracing kind code
    std::span<std::int32_t> layer;
    std::span<float> length, angle;  // modulus and direction angle of end minus start
    std::span<float> width;          // the element's width; 0 when it has none
    std::span<float> porosity;       // the element's porosity; 0 when it has none
};

// The curvilinear list. Per element: widths and porosities at index 1 start, 2 middle, 3 end;
// end slopes at index 1 before the start and 2 beyond the end (index 0 unused).
struct TraceCurveArrays {
    std::span<float> x1, y1, x2, y2;  // start and end node
    std::span<std::int32_t> kind;     // tracing kind code
    std::span<std::int32_t> layer;    // layer of the element's string
    std::span<ComplexF> bigg;         // arc coefficient G of lambda = Z + G(Z^2 - 1)
    std::span<float> maxy;            // extreme offset of the arc from its chord, chord-local
    std::span<std::array<float, 3>> endslope;
    std::span<std::int32_t> shape;   // kTraceCurveStraight or kTraceCurveArc
    std::span<float> length, slope;  // chord length and direction angle
    std::span<std::array<float, 4>> width, porosity;
};

using TraceCountFn = TraceElementCounts (*)();
using TracePointsFn = void (*)(int& n, const TracePointArrays& arrays);
using TraceLinesFn = void (*)(int& n, const TraceLineArrays& arrays);
using TraceCurvesFn = void (*)(int& n, const TraceCurveArrays& arrays);

// Appends the segment z1..z2 of a layer to the line list (nothing when the arrays are full): the
// aquifer top at its midpoint, its length and direction angle, and the given kind, width and
// porosity.
void traddline(int& n, const TraceLineArrays& arrays, ComplexF z1, ComplexF z2, int kind, int layer,
               float width, float porosity);

}  // namespace zyfon
