/*
 * Turns pen codes into driver calls and plot codes. A code from 1 to 10 picks an entry of a table
 * in DwMn: the entry goes to the driver, while the code itself goes to the plot recording.
 * Positive colour and line type codes are also remembered in Pens as entry values, and dwsetpen
 * later reads them back to restore the base or the current pen. The plotting calls pass points on
 * without looking at either record.
 */
#include "engine/draw/pens.h"

#include <cstdlib>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/reader_sites.h"
#include "engine/draw/drawset.h"
#include "engine/draw/fiplot.h"

namespace zyfon {

DwMnRecord DwMn;
PenState Pens;

namespace {

// Offsets that keep the settings apart in a recording: the codes 1..10 are added to them, so line
// type 3 is recorded as 223 and marker type 3 as 243.
constexpr std::int32_t kColourCode = 200;
constexpr std::int32_t kMarkerColourCode = 280;
constexpr std::int32_t kLineTypeCode = 220;
constexpr std::int32_t kMarkerTypeCode = 240;
constexpr std::int32_t kMarkerSizeCode = 260;

// The driver's line and marker colours, or the pen-change prompt with manual colours.
void applyColour(std::int32_t colour) {
    if (isTrue(Pens.manualColour)) {
        dwpenprompt(colour);
        return;
    }
    dslinecolor(colour);
    dsmarkercolor(colour);
}

// Takes a table code, not a colour value. Code 3 is recorded twice, as 203 for lines and 283 for
// markers, to match applyColour, which sets both on the driver.
void recordColour(std::int32_t code) {
    fiplotcode(kColourCode + code);
    fiplotcode(kMarkerColourCode + code);
}

}  // namespace

void dwplot(ComplexF point, std::int32_t pen) {
    Complex p(point.real(), point.imag());
    switch (pen) {
        case kPenMove:
            dsmove(p);
            break;
        case kPenLine:
            dsdraw(p);
            break;
        case kPenMarker:
            dsmarker(p);
            break;
        default:
            break;
    }
}

void dwcircle(ComplexF centre, float radius) {
    DRAWGUICIRCLE(centre, radius);
}

void dwlinecolor(std::int32_t n) {
    // Black-and-white mode returns before anything is remembered or recorded, so Pens stays as it
    // was.
    if (!isTrue(DwMn.colourMode)) return;
    std::int32_t m = std::abs(n);
    if (!PenTable::validCode(m)) return;
    // From the start state with the start tables, code 3 makes both base and current 3; a
    // following 4 moves only current to 4; a following -2 draws with 2 and leaves both alone.
    if (n > 0) {
        if (isTrue(Pens.colourPending)) Pens.baseColour = DwMn.lineColours.value(n);
        Pens.currentColour = DwMn.lineColours.value(n);
    }
    recordColour(m);
    applyColour(DwMn.lineColours.value(m));
    Pens.colourPending = kFalse;
}

void dwlinetype(std::int32_t n) {
    std::int32_t m = std::abs(n);
    if (!PenTable::validCode(m)) return;
    if (n > 0) {
        if (isTrue(Pens.lineTypePending)) Pens.baseLineType = DwMn.lineTypes.value(n);
        Pens.currentLineType = DwMn.lineTypes.value(n);
    }
    fiplotcode(kLineTypeCode + m);
    dslinetype(DwMn.lineTypes.value(m));
    Pens.lineTypePending = kFalse;
}

void dwmarkertype(std::int32_t n) {
    if (!PenTable::validCode(n)) return;
    fiplotcode(kMarkerTypeCode + n);
    dsmarkertype(DwMn.markerTypes.value(n));
}

void dwmarkersize(std::int32_t n) {
    if (!PenTable::validCode(n)) return;
    fiplotcode(kMarkerSizeCode + n);
    dsmarkersize(DwMn.markerSizes.value(n));
}

// Pens holds table values, so the driver gets the remembered value directly and the recording
// needs the code looked up again with dwtableindex. The sign chooses the pen and the magnitude the
// parts: -12 restores colour and line type from the current pen, 2 only the line type from the
// base pen, and 0 matches no case.
void dwsetpen(std::int32_t k) {
    std::int32_t colour = k < 0 ? Pens.currentColour : Pens.baseColour;
    std::int32_t lineType = k < 0 ? Pens.currentLineType : Pens.baseLineType;
    std::int32_t i = dwtableindex(colour, DwMn.lineColours.entries);
    std::int32_t j = dwtableindex(lineType, DwMn.lineTypes.entries);
    switch (std::abs(k)) {
        case kPenColourAndLineType:
            recordColour(i);
            fiplotcode(kLineTypeCode + j);
            applyColour(colour);
            dslinetype(lineType);
            break;
        case kPenColour:
            recordColour(i);
            applyColour(colour);
            break;
        case kPenLineType:
            fiplotcode(kLineTypeCode + j);
            dslinetype(lineType);
            break;
        default:
            break;
    }
}

// Both codes are positive, so the current pen becomes entry 1 as well; in black-and-white mode the
// colour part does nothing.
void dwresetpens() {
    dwlinecolor(kPenBase);
    dwlinetype(kPenBase);
    dsresettext();
    dwtextreset();
}

void dwpenprompt(std::int32_t colour) {
    // Repeated requests for one colour must not stop the drawing again. The remembered value
    // starts at 1, so colour 1 asks for no pen change until another colour has been prompted.
    if (colour == Pens.lastPrompted) return;
    luwrite(kMessages,
            {"CHANGE PEN (COLOR TYPE= " + format::integer(colour, 2) + "), THEN PRESS ENTER"});
    lureadline(kSitePenChange);
    Pens.lastPrompted = colour;
}

std::int32_t dwtableindex(std::int32_t value, const std::array<std::int32_t, kPenCodes>& table) {
    // The first match wins, so a value entered under several codes comes back as the lowest of
    // them.
    for (std::size_t p = 0; p < table.size(); ++p) {
        if (table[p] == value) return static_cast<std::int32_t>(p + 1);
    }
    return 1;
}

Logical lfdwautoclear() {
    return DwMn.autoClear;
}

void dwsetautoclear(Logical value) {
    DwMn.autoClear = value;
}

void dwstartstate() {
    DwMn = DwMnRecord{};
    Pens = PenState{};
}

}  // namespace zyfon
