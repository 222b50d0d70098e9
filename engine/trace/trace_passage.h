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

// Empties the two result caches.
void trpassagereset();
// The layer index of the point (aqfindlayer).
int trlayerof(const TracePoint& p);
// Chord-local coordinate of z for the segment za -> zb.
ComplexF trchordlocal(ComplexF z, ComplexF za, ComplexF zb);

Logical lftrpointdist(int i, const TracePoint& p, float& d);
Logical lftrlinedist(int i, const TracePoint& p, float& d);
Logical lftrnearpoint(const TracePoint& p, std::int32_t& i, Logical& sink);
Logical lftrpointwithin(const TracePoint& p, std::int32_t& i, float dmax);
void trpointmove(int i, const TracePoint& start, TracePoint& end);
Logical lftrnearline(Logical initial, const TracePoint& start, const TracePoint& end,
                     std::int32_t& i, Logical& sink);
Logical lftrlinepass(int i, const TracePoint& start, TracePoint& end);
// Shortens the step at the band of line element i. A step parallel to the element where it meets
// a band edge cannot be placed: "INTERNAL ERROR: RSIN = 0 IN TRLINEMOVE IN TRACING" goes to the
// error unit and the result is false (the pathline ends); otherwise true.
bool TRLINEMOVE(int i, const TracePoint& start, TracePoint& end);
float trlineporosity(int i);
// Left-normal discharge Qy cos a - Qx sin a of the layer at z for direction a.
float trnormaldischarge(int layer, ComplexF z, float angle);

}  // namespace zyfon
