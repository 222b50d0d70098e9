/*
 * Lets the user change plot settings through a menu and starts pictures with them. The menu
 * handlers store their choices in DwMn and Pens; leaving with RETU copies the device name and
 * format into the description that DRAWIN hands to the driver. DRAWIN reopens the display, derives
 * IDEVX and IDEVY from the extents it reports, sets up the plot window and lays out the text lines
 * last. dwnewpagekeep and dwnewpage wrap it with a recording code, a flush and a pen reset. The
 * text functions take height from the shared Grid record and give it back from the sizes kept in
 * page.
 */
#include "engine/draw/drawset.h"

#include <array>
#include <cstdlib>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/command/warnings.h"
#include "engine/draw/display.h"
#include "engine/draw/fiplot.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"

namespace zyfon {

namespace {

constexpr std::int32_t kNewPageCode = 100;
constexpr std::int32_t kOpenCode = 101;
constexpr std::int32_t kMaxTypes = 7;
constexpr std::int32_t kMaxMarkerTypes = 6;

// Red, green, blue (per mille) of colour values 1, 2 and 3 for palettes 1 to 4.
constexpr std::array<std::array<std::int32_t, 9>, kPalettes> kPaletteColours{{
    {600, 600, 0, 600, 0, 0, 0, 600, 0},
    {1000, 1000, 400, 1000, 400, 400, 400, 1000, 400},
    {600, 600, 600, 600, 0, 600, 0, 600, 600},
    {1000, 1000, 1000, 1000, 400, 1000, 400, 1000, 1000},
}};

// State of the display kept between calls. The saved sizes start at the full extent, so a restore
// before any save still yields a usable device size.
struct PageState {
    Inquiry inquiry{};  // DRAWIN's inquiry array, filled by the driver
    std::int32_t savedDeviceX = kDeviceExtent;
    std::int32_t savedDeviceY = kDeviceExtent;
};
PageState page;

void setDeviceName(std::string_view name) {
    DwMn.deviceName.assign(name);
}

// ON or OFF in word 2; nothing when the word is missing or neither (the menu reports it).
void setOnOff(Logical& setting) {
    std::int32_t result = 0;
    Logical on = lfmatchon(result, 2);
    if (!isTrue(Match.LERROR)) setting = on;
}

// CODE and TYPE in words 2 and 3; false (flags set) when either is missing or malformed.
bool codeAndType(std::int32_t& code, std::int32_t& type) {
    code = matchint(2);
    type = matchint(3);
    return !isTrue(Match.LERROR);
}

// The codes message when code names no changeable entry of the table.
bool codeAccepted(std::int32_t code, const PenTable& table) {
    // This test also guards the callers, which use code - 1 as an index into entries.
    if (code >= 1 && code <= table.count) return true;
    luwrite(kErrors, {"+++ONLY " + format::integer(table.count, 4) + " CODES SUPPORTED+++"});
    return false;
}

// Serves PMTY, LDTY and LCTY, which differ in table and maxType. The code is tested before the
// type, so when both are out of range just the codes message appears. With maxType 7, code 2 and
// type 8 are refused, while code 2 and type 7 put 7 into entries[1].
MenuStep setType(PenTable& table, std::int32_t maxType) {
    std::int32_t code = 0;
    std::int32_t type = 0;
    if (!codeAndType(code, type) || !codeAccepted(code, table)) return MenuStep::Stay;
    if (type < 1 || type > maxType) {
        luwrite(kErrors, {"+++MAX NUMBER OF TYPES (=" + std::to_string(maxType) + ") EXCEEDED+++"});
        return MenuStep::Stay;
    }
    table.entries[static_cast<std::size_t>(code - 1)] = type;
    return MenuStep::Stay;
}

MenuStep markerHeight() {
    std::int32_t code = 0;
    std::int32_t type = 0;
    if (!codeAndType(code, type) || !codeAccepted(code, DwMn.markerSizes)) return MenuStep::Stay;
    if (type < 1 || type > kMarkerHeights) {
        luwrite(kErrors, {"+++ONLY 5 SIZES SUPPORTED+++"});
        return MenuStep::Stay;
    }
    // The entry receives the height looked up for that size number, not the number itself, so a
    // later change to markerHeights does not reach entries already set.
    DwMn.markerSizes.entries[static_cast<std::size_t>(code - 1)] =
        DwMn.markerHeights[static_cast<std::size_t>(type - 1)];
    return MenuStep::Stay;
}

// Without word 2 the last code is used again, so a bare PALE after PALE 3 copies palette 3 once
// more. Code 6 is reported, lowered to 4 and takes row 3 of kPaletteColours. Nothing is sent to
// the driver here: DRAWIN does that, and it needs both paletteSet and colourMode, which is why
// both are switched on.
MenuStep palette() {
    std::int32_t code = Pens.paletteCode;
    if (matchhasword(2)) {
        code = matchint(2);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
    }
    // Without a code before any was given, or with a code below 1, there is no palette to copy.
    if (code < 1) {
        Match.LERROR = kTrue;
        if (!matchhasword(2)) Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    if (code > kPalettes) {
        luwrite(kErrors, {"+++MAX PALETTE NUMBER (= " + format::integer(kPalettes, 2) +
                          ") EXCEEDED; RESET TO MAX+++"});
        code = kPalettes;
    }
    Pens.paletteCode = code;
    DwMn.palette = kPaletteColours[static_cast<std::size_t>(code - 1)];
    DwMn.paletteSet = kTrue;
    DwMn.colourMode = kTrue;
    return MenuStep::Stay;
}

MenuStep textWindow() {
    std::int32_t result = 0;
    Logical on = lfmatchon(result, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // Stored inverted, and before N is read, so the switch counts even if N is unusable. TEXT ON 9
    // turns the window on and sets it to 7 lines.
    DwMn.textOff = toLogical(!isTrue(on));
    if (!isTrue(on) || !matchhasword(3)) return MenuStep::Stay;
    std::int32_t n = matchint(3);
    if (isTrue(Match.LERROR) || n < 1) {
        // N is optional, so a malformed N or one below 1 is dropped without an error and
        // maxTextLines keeps its value.
        Match.LERROR = kFalse;
        return MenuStep::Stay;
    }
    if (n > kTextWindowLines) {
        luwrite(kErrors, {"+++MAX NUMBER OF LINES (= " + format::integer(kTextWindowLines, 2) +
                          ") EXCEEDED; RESET TO MAX+++"});
        n = kTextWindowLines;
    }
    DwMn.maxTextLines = n;
    return MenuStep::Stay;
}

MenuStep notSupported() {
    luwarning(Warning::kCommandUnsupported);
    return MenuStep::Stay;
}

MenuStep onOff(Logical& setting) {
    setOnOff(setting);
    return MenuStep::Stay;
}

MenuStep leaveDrawset() {
    for (std::size_t i = 0; i < 8; ++i) {
        // Both device names are eight characters long, so the blank that ends "DISPLAY "
        // overwrites the 2 of an earlier "DISPLAY2".
        DwMn.description[attribute::kName + i] = static_cast<unsigned char>(DwMn.deviceName[i]);
    }
    DwMn.description[attribute::kFormat] = isTrue(Pens.longFormat) ? 1 : 3;
    return MenuStep::Leave;
}

// Built on the first call and reused after that. The handlers capture nothing and reach the
// settings through globals when a command runs, so the one menu object works with the current
// values.
const Menu& drawsetMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("DRAWSET"),
        .entryPath = "pset#",
        .header =
            [] {
                luwrite(
                    kMessages,
                    {"\\\\\\  ROUTINE SET PLOT MODE" + std::string(36, ' ') + "       ///",
                     "<COLOR><BW><SINGLE><TEXT>(<ON>/<OFF>)[N]<DUAL><PRINTER><PLOTTER><SCREEN>",
                     "<PALETTE>(CODE)<PMHI>(CODE,TYPE)<PMTYPE>(CODE,TYPE)<HELP><PAGE>(<ON>/<OFF>)",
                     "<LONG>(<ON>/<OFF>)<META><RETURN><LDTYPE>(CODE,TYPE)<LCTYPE>(CODE,TYPE)",
                     "<MANCOLOR>(<ON>/<OFF>)<MOUSE>(<ON>/<OFF>)<DRIVER><AUTOCLEARPLOT>(<ON>/"
                     "<OFF>)"});
            },
        .commands =
            {
                {"COLO",
                 [] {
                     DwMn.colourMode = kTrue;
                     setDeviceName("DISPLAY2");
                     return MenuStep::Stay;
                 }},
                {"BW",
                 [] {
                     DwMn.colourMode = kFalse;
                     setDeviceName("DISPLAY ");
                     return MenuStep::Stay;
                 }},
                {"PRIN", notSupported},
                {"SCRE",
                 [] {
                     dsclose();
                     // The name follows colourMode, so going back to the screen keeps the earlier
                     // choice between COLO and BW.
                     setDeviceName(isTrue(DwMn.colourMode) ? "DISPLAY2" : "DISPLAY ");
                     return MenuStep::Stay;
                 }},
                {"SING", notSupported},
                {"DUAL", notSupported},
                {"HELP", [] { return showHelp("DrawIBM.hlp"); }},
                {"PALE", palette},
                {"PMHI", markerHeight},
                {"PMTY", [] { return setType(DwMn.markerTypes, kMaxMarkerTypes); }},
                {"PLOT", notSupported},
                {"PAGE", [] { return onOff(DwMn.pagePause); }},
                {"LDTY", [] { return setType(DwMn.lineTypes, kMaxTypes); }},
                {"LCTY", [] { return setType(DwMn.lineColours, kMaxTypes); }},
                {"META", notSupported},
                {"LONG", [] { return onOff(Pens.longFormat); }},
                {"TEXT", textWindow},
                {"MANC", [] { return onOff(Pens.manualColour); }},
                {"DRIV", [] { return MenuStep::Stay; }},
                {"MOUS",
                 [] {
                     // Starts from the current state because setOnOff leaves its argument alone on
                     // a bad word; dwsetmouse then receives the value already in force.
                     Logical mouse = lfdwmouse();
                     setOnOff(mouse);
                     dwsetmouse(mouse);
                     return MenuStep::Stay;
                 }},
                {"AUTO", [] { return onOff(DwMn.autoClear); }},
                {"RETU", leaveDrawset},
            },
    });
    return menu;
}

}  // namespace

void DRAWSET() {
    drawsetMenu().run();
}

void DRAWIN() {
    fiplotcode(kOpenCode);
    dsclose();
    // Fills page.inquiry, so the extents used further down must be read after this call.
    dsopen(DwMn.description, page.inquiry);
    if (isTrue(DwMn.colourMode) && isTrue(DwMn.paletteSet)) {
        for (std::int32_t v = 1; v <= 3; ++v) {
            // Each colour value owns three neighbouring elements: value 2 starts at index 3 and
            // takes elements 3, 4 and 5.
            auto at = static_cast<std::size_t>(3 * (v - 1));
            std::array<std::int32_t, 3> rgb{DwMn.palette[at], DwMn.palette[at + 1],
                                            DwMn.palette[at + 2]};
            std::array<std::int32_t, 3> copy{};
            dspalettecolor(v, rgb, copy);
        }
    }
    dwmarkertype(kMarkerCircle);
    dwmarkersize(kMarkerSmall);

    // Held in 64 bits so that an extent multiplied by kDeviceExtent has room beyond the 32-bit
    // range.
    std::int64_t w = page.inquiry[inquiry::kExtentX];
    std::int64_t h = page.inquiry[inquiry::kExtentY];
    std::int32_t previousWidth = Grid.IDEVX;
    // The longer side gets kDeviceExtent and the other its share of it. Extents of 599 by 799 give
    // the full extent to IDEVY and 600 / 800, three quarters of it, to IDEVX. The added 1 keeps
    // the divisor from being 0 when both extents are 0; the device is then square.
    if (w < h) {
        Grid.IDEVY = kDeviceExtent;
        Grid.IDEVX =
            dwround(static_cast<float>((w + 1) * kDeviceExtent) / static_cast<float>(h + 1));
    } else {
        Grid.IDEVX = kDeviceExtent;
        Grid.IDEVY =
            dwround(static_cast<float>((h + 1) * kDeviceExtent) / static_cast<float>(w + 1));
    }
    // The viewport origin follows a change of the device width. A width of 0 or less (a grid file
    // can bring one in) has no scale to follow.
    if (previousWidth > 0) {
        std::int64_t f = dwround(static_cast<float>(Grid.IDEVX / previousWidth));
        Grid.IX1 = grdeviceclamp(Grid.IX1 * f);
        Grid.IY1 = grdeviceclamp(Grid.IY1 * f);
    }

    SAVEGUIWINDOW();
    grsetwindow();
    RESTOREGUIWINDOW();
    // Comes last because it saves the device size derived above and may then lower IDEVY for the
    // text lines.
    dwtextsetup();
}

void dwnewpage() {
    dwnewpagekeep();
    dwresetpens();
}

void dwnewpagekeep() {
    // DRAWIN appends its own code next, so a running recording that is not held shows a new page
    // as 100 followed by 101.
    fiplotcode(kNewPageCode);
    DRAWIN();
    dsflush();
}

void dwtextsetup() {
    if (isTrue(DwMn.textOff)) return;
    // Saved before the height is cut and before the cell is checked, so dwtextreset finds the full
    // size on either path.
    dwsavedevice();
    std::array<std::int32_t, 7> cell{};
    dstextcell(cell);
    std::int32_t columns = cell[0];
    std::int32_t rows = cell[1];
    // A display without a character cell has no text window.
    if (columns <= 0 || rows <= 0) return;
    // With cell[6] at 24000 and 30 rows, a line is 800 device units high.
    DwMn.lineHeight = cell[6] / rows;
    DwMn.textColumns = columns;
    DwMn.characterWidth = cell[5] / columns;
    dstextcolor(1);
    DwMn.textX = 0;
    // Taken from the height before the cut below, so the first text line lies at the top of the
    // strip. With IDEVY 24000 and lines of 800, textY is 23200; seven reserved lines then leave
    // 18400 for the plot.
    DwMn.textY = Grid.IDEVY - DwMn.lineHeight;
    if (isTrue(DwMn.tracing)) {
        Grid.IDEVY -= DwMn.lineHeight * DwMn.maxTextLines;
        grsetwindow();
    }
    dstextpos(DwMn.textX, DwMn.textY, DwMn.textCursorX, DwMn.textCursorY);
}

// Undoes the cut made by dwtextsetup: the saved height comes back first, then the plot window is
// set up again for it. A device size of 0 or less is left as it is.
void dwtextreset() {
    if (isTrue(DwMn.textOff)) return;
    if (Grid.IDEVX <= 0 || Grid.IDEVY <= 0) return;
    dwrestoredevice();
    grsetwindow();
    // The text lines themselves are kept by nothing that is shown, so only the count restarts.
    DwMn.textLine = 1;
}

// There is one slot, so a second save replaces the first. dwtextsetup must therefore run on an
// uncut height, as it does in DRAWIN, which derives the size anew beforehand.
void dwsavedevice() {
    page.savedDeviceX = Grid.IDEVX;
    page.savedDeviceY = Grid.IDEVY;
}

void dwrestoredevice() {
    Grid.IDEVX = page.savedDeviceX;
    Grid.IDEVY = page.savedDeviceY;
}

// Resets the inquiry data and the saved sizes; the settings in DwMn and the sizes in Grid are not
// touched.
void dwpagestartstate() {
    page = PageState{};
}

}  // namespace zyfon
