// String geometries: keyed chains of straight and curved segments, open or closed, that the
// curvilinear strings are laid on. The store (QvStStor, with its accessors), the module's
// settings (QvSt), building a string from its key and segments, the straight-line tolerance,
// what the front end pushes and pulls, drawing and reset.
//
// Layout: string s owns the points ptr(s) .. ptr(s) + npoint(s) - 1, right after those of string
// s - 1. Segment j of string s runs from point k = ptr(s) + j - 1 to point k + 1, and its values
// (anchor, tip, straight, dymima, bigg) stand at index k. A closed string is stored like an open
// one with `open` false; no closing segment is added.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/text.h"
#include "engine/base/types.h"

namespace zyfon {

struct QvStStorRecord {
    static constexpr int kMaxStrings = 250;
    static constexpr int kMaxPoints = 2500;
    static constexpr int kKeyLength = 32;

    std::int32_t nstr = 0;
    std::array<std::int32_t, kMaxStrings + 1> ptr{};
    std::array<std::int32_t, kMaxStrings + 1> npoint{};
    std::array<std::int32_t, kMaxStrings + 1> nseg{};
    std::array<Logical, kMaxStrings + 1> open{};
    std::array<FixedText<kKeyLength>, kMaxStrings + 1> key{};
    std::array<Complex, kMaxPoints + 1> z{};
    std::array<Complex, kMaxPoints + 1> anchor{};
    std::array<Logical, kMaxPoints + 1> tip{};
    std::array<Logical, kMaxPoints + 1> straight{};
    std::array<double, kMaxPoints + 1> dymima{};
    std::array<Complex, kMaxPoints + 1> bigg{};
};

using StringKey = FixedText<QvStStorRecord::kKeyLength>;

struct QvStRecord {
    static constexpr double kToleranceAtStart = -0.0001;
    double unused = 0.0;  // transferred with the record by the solution file only
    // Straight-line tolerance; negative: the default, not yet taken up.
    double stol = kToleranceAtStart;
    Logical draw = kFalse;        // plotting of strings in the layout drawing is enabled
    std::int32_t checkFirst = 1;  // the STRING-CHECK range
    std::int32_t checkLast = 0;
};

extern QvStStorRecord QvStStor;
extern QvStRecord QvSt;

// Store accessors: the getters test nothing; a setter of a string above 250 or a point above
// 2500 stores nothing and ends the program with the fatal report.
std::int32_t ststgetnstr();
std::int32_t ststgetptr(std::int32_t s);
std::int32_t ststgetnpoint(std::int32_t s);
std::int32_t ststgetnseg(std::int32_t s);
Logical ststgetopen(std::int32_t s);
void ststgetkey(std::int32_t s, StringKey& key);
Complex ststgetz(std::int32_t i);
Complex ststgetanchor(std::int32_t i);
Logical ststgettip(std::int32_t i);
Logical ststgetstraight(std::int32_t i);
double ststgetdymima(std::int32_t i);
Complex ststgetbigg(std::int32_t i);
Logical lfststputnstr(std::int32_t n);
Logical lfststputptr(std::int32_t s, std::int32_t value);
Logical lfststputnpoint(std::int32_t s, std::int32_t value);
Logical lfststputnseg(std::int32_t s, std::int32_t value);
Logical lfststputopen(std::int32_t s, Logical value);
Logical lfststputkey(std::int32_t s, const StringKey& value);
Logical lfststputz(std::int32_t i, const Complex& value);
Logical lfststputanchor(std::int32_t i, const Complex& value);
Logical lfststputtip(std::int32_t i, Logical value);
Logical lfststputstraight(std::int32_t i, Logical value);
Logical lfststputdymima(std::int32_t i, double value);
Logical lfststputbigg(std::int32_t i, const Complex& value);

// The fatal report "ERROR DURING ALLOCATION OF MEMORY FOR STRINGS"; does not return.
[[noreturn]] void ststallocerror();

// Appends a string with the key given as character codes (its first `length` characters) and
// the open flag (tested by its lowest bit).
Logical lfstsetstring(std::span<const std::int32_t> codes, std::int32_t length, Logical open);
// Whether the points of a segment lie within the coordinate bound: its start when it is the
// string's first segment, its end, and the anchor of a CU segment. The first one outside is
// reported.
bool stsegmentwithinbounds(bool first, Logical tip, Complex start, Complex end, Complex anchor);
// Appends a segment to the last string. A later segment starts at the previous end (the caller's
// start point is replaced); the anchor of a TIP segment becomes the chord midpoint, that of a CU
// segment within tolerance is moved onto the chord. False, with nothing stored, when a point lies
// outside the coordinate bound (stsegmentwithinbounds) or when the end is the segment's start
// (streportzerosegment).
Logical lfstaddsegment(Logical tip, Complex& start, Complex end, Complex& anchor);
// A segment whose end is its start has no chord: the element laid on it would make every head of
// the model NaN. The refusal of such a segment of the string of the key.
void streportzerosegment(const StringKey& key, const Complex& end);
// Drops the last string (none when the store is empty).
void stremovelast();
// Empties the store and the check range and invalidates the solution; the tolerance, the draw
// flag and the change flag stay.
void stclear();
void stsendnumstr(std::int32_t& n);
// String s for the front end: key codes (32), key length (before the first blank), open flag,
// the stored tolerance (sign included) and the number of segments.
void stsendstring(std::int32_t s, std::span<std::int32_t, QvStStorRecord::kKeyLength> codes,
                  std::int32_t& length, Logical& open, double& tolerance, std::int32_t& segments);
void stsendsegment(std::int32_t s, std::int32_t j, Logical& tip, Complex& start, Complex& end,
                   Complex& anchor);
// The first string whose key equals the given one over all 32 characters.
Logical lfstfindkey(const StringKey& key, std::int32_t& n);
// The anchor's offset from the chord is below 10 STOL chord lengths (false for a chord of
// length 0, and for every anchor while STOL is negative).
Logical lfstwithintol(Complex z1, Complex anchor, Complex z2);
// Makes a negative STOL positive and returns it.
double stgettol();
Logical stgetsync();
void stsetsync(Logical flag);
inline std::int32_t stmaxstrings() {
    return QvStStorRecord::kMaxStrings;
}
inline std::int32_t stmaxpoints() {
    return QvStStorRecord::kMaxPoints;
}
// The point of segment k at the parameter t (clamped onto the segment).
Complex stpointonsegment(std::int32_t k, Complex t);
// Draws string s; stdraw draws every string while the draw flag is set (the layer is not used).
void stdrawstring(std::int32_t s);
void stdraw(int layer);
// No strings, the default tolerance, the check range 1 .. 0, the change flag set, the solution
// invalidated; the draw flag stays.
void streset();

}  // namespace zyfon
