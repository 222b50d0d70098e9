// The area sinks' upkeep and exchange: reset and clear, counts, the drawing and the layout
// records of a layer, and the front end's reading and adding of single area sinks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/registry.h"

namespace zyfon {

// Empties the module: counts, lists, heads of the last head factors, labels; the placement back
// to the top (leaky: the lower boundary); the computed-head flag off. Reset also restores the
// tolerances and invalidates the solution; clear (before a push of the front end) does neither.
// The drawing switches and the superblock settings survive both.
void arreset();
void arclear();

int armaxcount();
int arngiven();
int arnresistance();
int arnmres();
int arnleaky();
// Head-dependent area sinks in the layers in use.
int arnunknowns();

// The drawing switches' index: by kind in kind order, side 1 (upper) before 2 (lower).
int ardrawswitch(AreaSinkKind kind, int side);
// Calls f(element, kind) for the elements whose drawing switch is on in the layer, in the order
// of the drawing: the kinds in kind order, the upper side before the lower one (leaky: the
// boundary above the layer, then the one below, up to lastBoundary).
void arfordrawn(int layer, int lastBoundary, const std::function<void(int, AreaSinkKind)>& f);
// Outlines of the area sinks of the layer whose drawing switch is on, with the caller's pen.
void ardraw(int layer);
// Their layout records: the element line and the five points z1, z2, z3, z4, z1.
std::vector<std::string> arlayoutlines(int layer);
void arlayout(int layer, int unit);

// One area sink for the front end, by kind and ordinal (see the pull order of the bridge).
struct AreaSinkSent {
    int layer = 0;
    int top = 0;       // all kinds but the leaky one: 1 on the top of the layer
    int boundary = 0;  // the leaky kind
    int ordinal = 0;   // in: 1..count of the kind; out: the position in its list
    Complex centre;
    std::array<Complex, 4> corners{};
    double porosity = 0.0, thickness = 0.0, resistance1 = 0.0, resistance2 = 0.0;
    double sepHead = 0.0, head1 = 0.0, head2 = 0.0, strength = 0.0;
    std::array<std::int32_t, 16> label{};
};
// False (nothing written) when the ordinal lies outside the kind's count. The kind is its number
// (arkindnumber), as the front end holds it.
bool arsend(int kind, AreaSinkSent& out);

// Each area sink with its largest coordinate and its shortest side, for the advice on single
// precision.
void arprecisionsites(const PrecisionSiteVisitor& visit);

// Whether an area sink of the kind (its number, arkindnumber) has the resistances its conditions
// divide by: above 0 for every kind but the given one, the second one too for a multi-resistance
// element. The AREL menu refuses an element without them.
bool arusableresistances(int kind, float resistance, float resistance2);

// The AREL menu's parameter message, also for corners that bound no quadrilateral.
inline constexpr std::string_view kArParameterMessage =
    "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++";

// One area sink from the front end; the label as 16 character codes. False when nothing was
// stored: 3000 in use, a kind, layer, side or boundary out of range, or degenerate corners
// (arcornersdegenerate; refused with kArParameterMessage on the error stream, which the window's
// console shows, and, when two corners became one point in single precision, the message that
// says so). The local geometry waits for arsetup(1) at the end of the push.
bool lfarput(int kind, int layer, int side, int boundary, Complex centre,
             const std::array<Complex, 4>& corners, double porosity, double thickness,
             double resistance1, double resistance2, double sepHead, double head1, double head2,
             double strength, std::span<const std::int32_t, 16> label);

}  // namespace zyfon
