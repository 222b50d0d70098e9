/*
 * Drives the front end's display for the pen primitives, with all of its state in the one record
 * GssSun. dsopen resets that record, derives the device extent from the pixel size and stores the
 * caller's description and inquiry; the attribute setters then change only the record, and the
 * drawing calls send the colour just before they draw. Colour values pass through the colour map
 * when they are set, not when they are used. Text positions need a character cell, which is
 * computed on first use and kept until textLineFlag is cleared.
 */
#include "engine/draw/display.h"

#include <string_view>

#include "engine/bridge/stubs.h"
#include "engine/draw/window.h"

namespace zyfon {

// Fields not named here take the record's defaults. dsstartstate assigns the same values, so the
// two must be changed together.
GssSunRecord GssSun{.displayWidth = 11.0f, .displayHeight = 8.5f, .extent = kDeviceExtent};

namespace {

// Position is the colour value minus 1: value 1 gives index 3, value 2 gives 1, value 3 gives 2,
// and from 4 on value and index agree.
constexpr std::array<std::int32_t, kColourMapLength> kDefaultColourMap{3, 1, 2, 4, 5,
                                                                       6, 7, 8, 9, 10};

// The name lies one character per integer in elements 11 to 18, the last eight of the description.
// The comparison covers all eight, so the blank that pads "DISPLAY " counts.
bool displayName(const DeviceDescription& description) {
    char name[8];
    for (std::size_t i = 0; i < 8; ++i) {
        name[i] = static_cast<char>(description[attribute::kName + i]);
    }
    std::string_view view(name, 8);
    return view == "DISPLAY " || view == "DISPLAY2";
}

// Colour index of a colour value, or -1 for a value outside the map.
std::int32_t mapped(std::int32_t value) {
    if (value < 1 || value > kColourMapLength) return -1;
    return GssSun.colourMap[static_cast<std::size_t>(value - 1)];
}

bool isOpen() {
    return GssSun.inquiry[inquiry::kDeviceClass] == 0;
}

}  // namespace

// Any other device name skips the front end's opening and size call, but its description and
// inquiry are still stored. The result is 0 in either case.
std::int32_t dsopen(const DeviceDescription& description, Inquiry& inq) {
    GssSun.markerSize = 14;
    GssSun.textLineFlag = 0;
    GssSun.colourMap = kDefaultColourMap;
    GssSun.mouse = kTrue;
    GssSun.textRow = 0;
    GssSun.textColumn = 0;
    GssSun.textX = 0;
    GssSun.textY = 0;
    GssSun.extent = kDeviceExtent;
    GssSun.displayWidth = 11.0f;
    GssSun.displayHeight = 8.5f;
    if (displayName(description)) {
        inq[inquiry::kDeviceClass] = 0;
        OPENGUIDISPLAY();
        GETGUIDISPLAYSIZE(GssSun.pixelWidth, GssSun.pixelHeight);
        GssSun.displayWidth = static_cast<float>(GssSun.pixelWidth);
        GssSun.displayHeight = static_cast<float>(GssSun.pixelHeight);
        if (GssSun.pixelWidth <= 0 || GssSun.pixelHeight <= 0) {
            // No display size reported: the whole extent on both axes.
            inq[inquiry::kExtentX] = kDeviceExtent;
            inq[inquiry::kExtentY] = kDeviceExtent;
        } else if (GssSun.pixelWidth < GssSun.pixelHeight) {
            // The longer axis gets the full extent and the other is scaled and truncated: 600 x
            // 800 pixels give 24575 x 32767, and 1000 x 500 give 32767 x 16383.
            inq[inquiry::kExtentY] = kDeviceExtent;
            inq[inquiry::kExtentX] = static_cast<std::int32_t>(
                static_cast<float>(kDeviceExtent) * GssSun.displayWidth / GssSun.displayHeight);
        } else {
            inq[inquiry::kExtentX] = kDeviceExtent;
            inq[inquiry::kExtentY] = static_cast<std::int32_t>(
                static_cast<float>(kDeviceExtent) * GssSun.displayHeight / GssSun.displayWidth);
        }
        GssSun.markerSize = 14;
    }
    // Copied after the extents are filled in, because later calls read the record and not the
    // caller's array. The description's colours are taken as colour indices directly, without the
    // map.
    GssSun.attributes = description;
    GssSun.inquiry = inq;
    SETGUIDISPLAYLIMITS(GssSun.inquiry[inquiry::kExtentX], GssSun.inquiry[inquiry::kExtentY]);
    SETGUIPENCOLOR(GssSun.attributes[attribute::kTextColour]);
    return 0;
}

std::int32_t dsclose() {
    if (GssSun.inquiry[inquiry::kDeviceClass] >= 0) {
        CLOSEGUIDISPLAY();
        GssSun.textLineFlag = 0;
        GssSun.attributes.fill(-1);
        // The fill also makes the device class negative, which is what stops a second close;
        // dserror gives -1 from then on.
        GssSun.inquiry.fill(-1);
    }
    return 0;
}

std::int32_t dsmove(Complex point) {
    MOVEGUIPEN(point);
    return 0;
}

std::int32_t dsdraw(Complex point) {
    // Lines and markers share the front end's single pen colour, so each sets its own before
    // drawing.
    SETGUIPENCOLOR(GssSun.attributes[attribute::kLineColour]);
    DRAWGUILINE(point);
    return 0;
}

std::int32_t dsmarker(Complex point) {
    SETGUIPENCOLOR(GssSun.attributes[attribute::kMarkerColour]);
    // The symbol goes out as its character code, 111 for 'o'; the unsigned cast keeps it from
    // being negative.
    std::int32_t symbol =
        static_cast<unsigned char>(dsmarkersymbol(GssSun.attributes[attribute::kMarkerType]));
    DRAWGUIMARKER(point, GssSun.markerSize, symbol);
    return 0;
}

std::int32_t dsflush() {
    FLUSHGUIDISPLAY();
    return 0;
}

std::int32_t dsstatus() {
    return 0;
}

std::int32_t dserror() {
    // This is the value copied at opening; drawing calls do not update it.
    return GssSun.inquiry[inquiry::kErrorNumber];
}

std::int32_t dslinecolor(std::int32_t value) {
    // A value outside 1 to 10 leaves the current colour in place. With the default map, value 1
    // stores index 3, which the next dsdraw uses.
    if (std::int32_t index = mapped(value); index >= 0) {
        GssSun.attributes[attribute::kLineColour] = index;
    }
    return 0;
}

std::int32_t dsmarkercolor(std::int32_t value) {
    if (std::int32_t index = mapped(value); index >= 0) {
        GssSun.attributes[attribute::kMarkerColour] = index;
    }
    return 0;
}

std::int32_t dstextcolor(std::int32_t value) {
    if (std::int32_t index = mapped(value); index >= 0) {
        GssSun.attributes[attribute::kTextColour] = index;
    }
    return 0;
}

std::int32_t dslinetype(std::int32_t value) {
    GssSun.attributes[attribute::kLineType] = value;
    return 0;
}

std::int32_t dsmarkertype(std::int32_t value) {
    // Stored unchecked; an unknown type is caught only in dsmarkersymbol, which turns it into '?'.
    GssSun.attributes[attribute::kMarkerType] = value;
    return 0;
}

std::int32_t dsmarkersize(std::int32_t value) {
    GssSun.markerSize = dsmarkerpixels(value);
    return 0;
}

// The sizes do not rise with the value, and any value other than 1 to 3 gives the 14 pixels set at
// opening.
std::int32_t dsmarkerpixels(std::int32_t value) {
    switch (value) {
        case 1:
            return 12;
        case 2:
            return 17;
        case 3:
            return 10;
        default:
            return 14;
    }
}

char dsmarkersymbol(std::int32_t value) {
    constexpr std::string_view kSymbols = "o+x#*DTQ";
    // Types count from 1, so 3 gives 'x'; 0 and 9 both fall outside the eight symbols.
    if (value < 1 || value > static_cast<std::int32_t>(kSymbols.size())) return '?';
    return kSymbols[static_cast<std::size_t>(value - 1)];
}

std::int32_t dslevel(std::int32_t component) {
    // The bounds are uneven: 333 is level 1, 334 and 500 are level 2, 501 and 750 level 3, 751
    // level 4. Negative components fall into level 1.
    if (component < 334) return 1;
    if (component <= 500) return 2;
    if (component <= 750) return 3;
    return 4;
}

std::int32_t dspalettecolor(std::int32_t v, const std::array<std::int32_t, 3>& rgb,
                            std::array<std::int32_t, 3>& copy) {
    struct Entry {
        std::int32_t r, g, b, index;
    };
    constexpr std::array<Entry, 12> kIndices{{{3, 3, 1, 6},
                                              {3, 3, 3, 8},
                                              {3, 1, 1, 12},
                                              {3, 1, 3, 5},
                                              {1, 3, 1, 2},
                                              {1, 3, 3, 3},
                                              {4, 4, 2, 14},
                                              {4, 4, 4, 15},
                                              {4, 2, 2, 4},
                                              {4, 2, 4, 13},
                                              {2, 4, 2, 10},
                                              {2, 4, 4, 11}}};
    copy = rgb;
    std::int32_t r = dslevel(rgb[0]);
    std::int32_t g = dslevel(rgb[1]);
    std::int32_t b = dslevel(rgb[2]);
    // Index 1 stands when no entry has exactly these three levels. For example, (600, 200, 200)
    // has levels 3, 1, 1 and gives 12.
    std::int32_t index = 1;
    for (const Entry& entry : kIndices) {
        if (entry.r == r && entry.g == g && entry.b == b) index = entry.index;
    }
    // Only later colour settings see the new index, since the attributes hold indices already
    // looked up. A v outside 1 to 10 changes nothing in the map.
    if (v >= 1 && v <= kColourMapLength) GssSun.colourMap[static_cast<std::size_t>(v - 1)] = index;
    return 0;
}

void dscellsize(std::int32_t& rows, std::int32_t& columns) {
    // With the display not open, the counts passed in by the caller are used as they are.
    if (isOpen()) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        GETGUIPIXELSIZE(a, b);
        if (a > 0 && b > 0) {
            // 800 pixels at 8 per character give 100 columns; with an extent of 32767 each is then
            // 327.67 device units wide.
            columns = dwround(static_cast<float>(GssSun.pixelWidth) / static_cast<float>(a));
            rows = dwround(static_cast<float>(GssSun.pixelHeight) / static_cast<float>(b));
        } else {
            columns = 0;
            rows = 0;
        }
    }
    // A display without a size has no character cell.
    if (columns <= 0 || rows <= 0) {
        GssSun.characterWidth = 0.0f;
        GssSun.characterHeight = 0.0f;
        return;
    }
    GssSun.characterWidth =
        static_cast<float>(GssSun.inquiry[inquiry::kExtentX]) / static_cast<float>(columns);
    GssSun.characterHeight =
        static_cast<float>(GssSun.inquiry[inquiry::kExtentY]) / static_cast<float>(rows);
}

std::int32_t dstextcell(std::array<std::int32_t, 7>& cell) {
    // Zero counts going in mean that a closed display reports no cell. The call also refreshes the
    // character size in the record.
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    dscellsize(rows, columns);
    cell = {columns,
            rows,
            columns,
            rows,
            1,
            GssSun.inquiry[inquiry::kExtentX],
            GssSun.inquiry[inquiry::kExtentY]};
    return 0;
}

std::int32_t dstextpos(std::int32_t x, std::int32_t y, std::int32_t& xOut, std::int32_t& yOut) {
    // The cell is computed once and reused; dsopen, dsclose and dsresettext clear the flag so that
    // the next position measures it again.
    if (GssSun.textLineFlag == 0) {
        std::int32_t rows = 0;
        std::int32_t columns = 0;
        dscellsize(rows, columns);
        GssSun.textLineFlag = 1;
    }
    GssSun.textX = x;
    GssSun.textY = y;
    float width = GssSun.characterWidth;
    float height = GssSun.characterHeight;
    if (width > 0.0f && height > 0.0f) {
        GssSun.textColumn = dwround(static_cast<float>(x) / width);
        // Rows count down from the top while y grows upwards. With extent 16000 and height 400, y
        // = 15800 gives row 0 and y = 15000 gives (1000 - 200) / 400 = row 2. Without a cell, the
        // old row and column stay.
        GssSun.textRow = dwround(
            (static_cast<float>(GssSun.inquiry[inquiry::kExtentY] - y) - 0.5f * height) / height);
    }
    xOut = x;
    yOut = y;
    return 0;
}

std::int32_t dsresettext() {
    GssSun.textLineFlag = 0;
    return 0;
}

void dwsetdriverlinetype(std::int32_t value) {
    dslinetype(value);
}

void dwsetmouse(Logical on) {
    // dsopen switches this back on, so an OFF set before opening does not last.
    GssSun.mouse = on;
}

Logical lfdwmouse() {
    return GssSun.mouse;
}

void dsstartstate() {
    // Replaces the record only; the front end is not called.
    GssSun = GssSunRecord{.displayWidth = 11.0f, .displayHeight = 8.5f, .extent = kDeviceExtent};
}

}  // namespace zyfon
