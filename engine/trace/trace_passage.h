// Passage of a pathline step near the point and line elements of the tracing lists.
//
// A step can end inside a well, cross a line element or land next to one. These routines find
// the element a step meets, decide whether it ends the pathline (the sink flag), and otherwise
// carry the particle through it with its elevation adjusted to the flow on the far side, or
// shorten the step so that the particle approaches the element in short moves. Single precision
// throughout; a point whose layer (aqfindlayer) differs from the element's never is near it.
//
// Chord-local coordinate of z for a segment za -> zb: Z = (2z - za - zb)/(zb - za) (double,
// rounded to single); the segment is -1 <= X <= 1 on Y = 0, Y > 0 its left side; one unit is
// half the segment length. The band of line element i: points within its width (the
// neighbourhood where it has none) of the segment. eps = trsmallstep() is the overshoot factor.
//
// lftrnearpoint and lftrnearline keep a one-entry cache of their last inputs and outputs, keyed
// on the exact inputs and the list count. The key does not see the elements themselves nor the
// widths and steps the tests use, so the caches are emptied whenever those may have changed:
// when the lists are filled and at the start of every pathline.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

struct TracePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    ComplexF xy() const { return {x, y}; }
    bool operator==(const TracePoint&) const = default;
};

// The one-entry result cache of a near-element test.
struct TraceNearCache {
    bool valid = false;
    TracePoint start, end;
    Logical initial = kFalse;
    int count = 0;
    Logical result = kFalse;
    int element = 0;
    Logical sink = kFalse;
};

// The element tests of one list for trnearelement.
struct TraceNearTests {
    int count = 0;                                                           // entries in the list
    int (*layer)(int j) = nullptr;                                           // layer of entry j
    bool (*crosses)(int j, const TracePoint&, const TracePoint&) = nullptr;  // the step crosses j
    bool (*inBand)(int j, const TracePoint& p,
                   float& d) = nullptr;  // p in j's band, d its distance
    int (*kind)(int j) = nullptr;        // tracing kind of j
    // Flux test of an extracting entry j that the step crosses (trfluxcaptures in its direction).
    bool (*captures)(int j, const TracePoint& start, const TracePoint& end) = nullptr;
};

// The near-element scan of a list: in step mode (initial false) the first entry in the end
// point's layer that the step crosses, else the entry in whose band the point (the end point,
// or the start in initial mode) lies at the smallest distance, the first of equals. The sink
// flag: cracks and drains true; an extracting entry when the step crosses it and the flux test
// captures; others false.
Logical trnearelement(TraceNearCache& cache, const TraceNearTests& tests, Logical initial,
                      const TracePoint& start, const TracePoint& end, std::int32_t& i,
                      Logical& sink);
// Empties the two result caches.
void trpassagereset();
// The layer index of the point (aqfindlayer).
int trlayerof(const TracePoint& p);
// Chord-local coordinate of z for the segment za -> zb.
ComplexF trchordlocal(ComplexF z, ComplexF za, ComplexF zb);

Logical lftrpointdist(int i, const TracePoint& p, float& d);
Logical lftrlinedist(int i, const TracePoint& p, float& d);
// The well whose circle holds p: of the point elements of p's layer within their radius of it,
// the nearest, the first in list order of equals; sink true when there is one.
Logical lftrnearpoint(const TracePoint& p, std::int32_t& i, Logical& sink);
// The well a point picks (WGENERATE's cursor): of the point elements of p's layer within dmax of
// it, the nearest, the first in list order of equals.
Logical lftrpointwithin(const TracePoint& p, std::int32_t& i, float dmax);
// The first point element whose circle the step from start to end passes through with both ends
// outside it (a step that jumps across a small well): of the wells in the layer of both ends that
// the water enters in the tracing direction, the one the step enters first, the first of equals.
// Where the end point lies inside a well, lftrnearpoint finds it.
Logical lftrpointcrossed(const TracePoint& start, const TracePoint& end, std::int32_t& i);
// A well beside a step whose velocity reverses: of the wells in the layer of both ends that the
// water enters in the tracing direction, the one whose centre lies alongside the step (its
// projection between start and end) within half the step's horizontal length of its line, the
// span of the reversal test's probes; the nearest to the line, the first of equals. Its centre,
// at the start's elevation, in `centre`.
Logical lftrpointbeside(const TracePoint& start, const TracePoint& end, TracePoint& centre);
// Moves the end point just inside the circle of point element i where the step enters it, or just
// outside where it leaves it; a step from outside that passes through the circle ends just inside
// where it enters.
void trpointmove(int i, const TracePoint& start, TracePoint& end);
Logical lftrnearline(Logical initial, const TracePoint& start, const TracePoint& end,
                     std::int32_t& i, Logical& sink);
Logical lftrlinepass(int i, const TracePoint& start, TracePoint& end);
// Shortens the step at the band of line element i. A step parallel to the element where it meets
// a band edge cannot be placed: "INTERNAL ERROR: RSIN = 0 IN TRLINEMOVE IN TRACING" goes to the
// error unit and the result is false (the pathline ends); otherwise true.
bool TRLINEMOVE(int i, const TracePoint& start, TracePoint& end);
float trlineporosity(int i);
// Distance along the step z1 -> z2 (length s) at which it crosses the circle of radius r around
// c: just inside when entering (d1 > r), just outside when leaving; d1, d2 the ends' distances.
float trcirclecrossing(ComplexF c, ComplexF z1, ComplexF z2, float d1, float d2, float r, float s,
                       bool entering);
// Moves end to the point at horizontal distance t along the step start -> end of length s.
void trmovealong(const TracePoint& start, TracePoint& end, float t, float s);
// Flux test of an extracting element of direction `angle` that the step crosses: captured when
// the left-normal discharges at start and end differ in sign or either is 0, or when the
// carried-over elevation leaves the saturated zone.
bool trfluxcaptures(float angle, const TracePoint& start, const TracePoint& end);
// Carries the particle's elevation across an element of tracing kind `kind` and direction
// `angle`: the flux share for an extracting element (kept in the saturated zone), the relative
// height in the saturated thickness for a permeable or impermeable one.
void trcarryelevation(int kind, float angle, const TracePoint& start, TracePoint& end);
// Left-normal discharge Qy cos a - Qx sin a of the layer at z for direction a.
float trnormaldischarge(int layer, ComplexF z, float angle);

}  // namespace zyfon
