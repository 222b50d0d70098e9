/*
 * Holds one map of curves and point series, and lets the user enter, save, read and draw it. The
 * shared Map record stores the points of the items one after another in a flat array, and a signed
 * count per item tells how many belong to it and of which kind. The menu run by mapinput starts
 * items and appends points, mapdraw walks the same array with the counts, and mapfile moves the
 * record to or from a unit. These rely on the counts agreeing with the number of stored
 * coordinates, which is why a map read from a file is checked before it replaces the current one.
 */
#include "engine/output/map.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/pool.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/command/switch.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"

namespace zyfon {

// No item stores where it begins; that follows from the counts before it. With itemCounts 3 and
// -2, valueCount is 10 and the second item starts at element 6.
MapRecord Map;

namespace {

constexpr std::string_view kMapHelpFile = "Map.hlp";
constexpr std::int32_t kRefused = -2;

std::string header(std::string_view routine, std::string_view tail) {
    return "\\\\\\  Module=MAP" + std::string(17, ' ') + "Level=1" + std::string(4, ' ') +
           "Routine=" + std::string(routine) + std::string(tail);
}

// The copy is what MAPWINDOW shows and SAVE writes, so it is renewed on entering the module and
// after each WINDOW command.
void copyPlotWindow() {
    Map.window = {Grid.X1, Grid.Y1, Grid.X2, Grid.Y2};
}

// The counts of a map read from a file fit the record and agree with each other.
bool countsAccepted(const MapRecord& map) {
    // An odd valueCount would leave an x without its y. The upper limits matter most, as mapfile
    // next uses these counts as transfer lengths into the record's arrays.
    return map.valueCount >= 0 && map.valueCount <= kMapMaxValues && map.valueCount % 2 == 0 &&
           map.items >= 0 && map.items <= kMapMaxItems && map.curves >= 0 && map.pointSeries >= 0 &&
           map.curves + map.pointSeries == map.items;
}

bool itemsAccepted(const MapRecord& map) {
    std::int64_t points = 0;
    std::int32_t curves = 0;
    for (std::int32_t k = 0; k < map.items; ++k) {
        std::int32_t count = map.itemCounts[static_cast<std::size_t>(k)];
        // Widened before the absolute value is taken, since the most negative 32-bit count has no
        // positive counterpart in 32 bits; the 64-bit sum cannot overflow either.
        points += std::abs(static_cast<std::int64_t>(count));
        if (count > 0) ++curves;
    }
    // An item without points counts as the curve or series it was started as.
    return 2 * points == map.valueCount && curves <= map.curves;
}

// Asks for the next point until a line holds a command (handed back to the menu) or the map is
// full.
MenuStep pointLoop(bool curve) {
    // Needs the item already opened by newItem, because points are credited to the last item,
    // Map.items - 1.
    for (;;) {
        luwrite(kMessages,
                {curve ? header("INPUT CURVE", "       ///") : header("INPUT POINT", "S      ///"),
                 "(X,Y)"});
        lureadcommand(kSiteMapLines);
        matchsplit();
        // Cleared after the split, so that the test below sees only what reading this line's point
        // reports.
        Match.LMISSING = kFalse;
        // HELP and COMMENT do not end the curve being entered.
        if (dataLineAside(kMapHelpFile)) continue;
        // A letter in first place means a command, not a coordinate. The item ends with the points
        // it has, possibly none.
        if (isTrue(lfmatchletter(matchchar(1)))) return MenuStep::Rematch;
        ComplexF point = matchpoint(1);
        // Both flags are cleared so that they do not linger into later input; the line is dropped
        // and the same item stays open.
        if (isTrue(Match.LERROR) || isTrue(Match.LMISSING)) {
            Match.LERROR = kFalse;
            Match.LMISSING = kFalse;
            luwrite(kErrors, {"+++ILLEGAL COMMAND IN MAP+++"});
            continue;
        }
        // Testing for equality is enough only while kMapMaxValues is even, as valueCount starts
        // even and grows by two. The point just typed is not stored.
        if (Map.valueCount == kMapMaxValues) {
            luwrite(kErrors, {"+++MAXIMUM NUMBER OF COORDINATE PAIRS EXCEEDED, THE MAXIMUM IS",
                              format::integer(kMapMaxValues / 2, 6) + "+++"});
            return MenuStep::Stay;
        }
        Map.coordinates[static_cast<std::size_t>(Map.valueCount)] = point.real();
        Map.coordinates[static_cast<std::size_t>(Map.valueCount) + 1] = point.imag();
        Map.valueCount += 2;
        // The sign carries the kind: three curve points give 3, three single points give -3.
        Map.itemCounts[static_cast<std::size_t>(Map.items - 1)] += curve ? 1 : -1;
    }
}

MenuStep newItem(bool curve) {
    // Tested before any counter moves, so a refused item leaves curves + pointSeries equal to
    // items.
    if (Map.items >= kMapMaxItems) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF ITEMS (=CURVES + POINT SERIES) EXCEEDED;",
                          "THE MAXIMUM IS " + format::integer(kMapMaxItems, 6) + "+++"});
        return MenuStep::Stay;
    }
    if (curve) {
        ++Map.curves;
    } else {
        ++Map.pointSeries;
    }
    ++Map.items;
    // The slot may hold an old count: reading a map with fewer items overwrites only the first
    // ones.
    Map.itemCounts[static_cast<std::size_t>(Map.items - 1)] = 0;
    return pointLoop(curve);
}

// SAVE and READ: a pool unit, the file, the transfer, the unit back. A map saved goes to a
// temporary beside its file and takes the file's name only when it is complete.
MenuStep mapFileCommand(std::int32_t mode) {
    std::int32_t error = 0;
    std::int32_t unit = lugetunit(1, error);
    if (error != 0) return MenuStep::Stay;
    ReplacingFile saved;
    if (mode == kIoWrite) {
        lucreatereplacing(unit, 1, error, kPrefixSave, saved);
    } else {
        luopenold(unit, 1, error, kPrefixRead);
    }
    if (error != 0) {
        // Serves READ as well, where saved is still as constructed.
        luabandonfile(unit, saved);
        return MenuStep::Stay;
    }
    mapfile(mode, unit, error);
    // Kept apart from error so that closing the unit cannot hide a failed transfer; either one
    // brings up the message below.
    std::int32_t closing = 0;
    if (mode != kIoWrite) {
        lufreeunit(unit, 1, closing);
    } else if (error == 0) {
        lucommitfile(unit, saved, closing);
    } else {
        luabandonfile(unit, saved);
    }
    if (error != 0 || closing != 0) {
        luwrite(kErrors, {mode == kIoWrite ? "+++I/O ERROR IN SAVING MAP+++"
                                           : "+++I/O ERROR IN READING MAP+++"});
    }
    return MenuStep::Stay;
}

MenuStep plotSetting() {
    std::int32_t result = 0;
    Logical on = lfmatchon(result, 2);
    // A reply that cannot be read leaves the setting as it was.
    if (!isTrue(Match.LERROR)) Map.plot = on;
    return MenuStep::Stay;
}

MenuStep mapWindow() {
    auto e14 = [](float v) { return format::exponent(v, 14, 6, {'E', 0}); };
    luwrite(kMessages, {"X1,Y1,X2,Y2=" + e14(Map.window[0]) + e14(Map.window[1]) +
                        e14(Map.window[2]) + e14(Map.window[3])});
    return MenuStep::Stay;
}

const Menu& mapMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("MAP"),
        .entryPath = "map#",
        .header =
            [] {
                luwrite(kMessages,
                        {header("INPUT", std::string(6, ' ') + "       ///"),
                         "<CURVE><POINT><WINDOW>(X1,Y1,X2,Y2)<PLOT>(ON/OFF)<HELP><SWITCH><MAXIMUM>",
                         "<MAPWINDOW><READ><SAVE><RESET><RETURN>"});
            },
        .commands =
            {
                {"CURV", [] { return newItem(true); }},
                {"POIN", [] { return newItem(false); }},
                {"HELP", [] { return showHelp(kMapHelpFile); }},
                {"SWIT",
                 [] {
                     SWITCH();
                     return MenuStep::Stay;
                 }},
                {"SAVE", [] { return mapFileCommand(kIoWrite); }},
                {"READ", [] { return mapFileCommand(kIoRead); }},
                {"PLOT", plotSetting},
                {"WIND",
                 [] {
                     // The window must be set first, as the copy is taken from Grid.
                     grwindow();
                     copyPlotWindow();
                     return MenuStep::Stay;
                 }},
                {"MAPW", mapWindow},
                {"RETU", leaveMenu},
                {"RESE",
                 [] {
                     mapreset();
                     return MenuStep::Stay;
                 }},
                {"MAXI",
                 [] {
                     luwrite(
                         kOutput,
                         {"MAXIMUM NUMBER OF COORDINATES: " + format::integer(kMapMaxValues / 2, 8),
                          "MAXIMUM NUMBER OF ITEMS      : " + format::integer(kMapMaxItems, 8)});
                     return MenuStep::Stay;
                 }},
            },
    });
    return menu;
}

}  // namespace

void mapinput() {
    copyPlotWindow();
    // Flags left over from an earlier command must not count against the first one given here.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    mapMenu().run();
}

void mapdraw() {
    if (!isTrue(Map.plot) || Map.items == 0) return;
    // Written as a negation so that a scale that is not a number is refused too.
    if (!(Grid.SCALE > 0.0f)) {
        luwrite(kErrors, {"+++MISSING WINDOW PARAMETERS IN MAP PLOT+++"});
        return;
    }
    dwlinetype(kPenMap);
    dwlinecolor(kPenMap);
    dwmarkersize(kMarkerLarge);
    dwmarkertype(kMarkerPlus);
    // Runs on across the items, since each begins where the previous one ended.
    std::size_t at = 0;
    for (std::int32_t k = 0; k < Map.items; ++k) {
        std::int32_t count = Map.itemCounts[static_cast<std::size_t>(k)];
        for (std::int32_t p = 0; p < std::abs(count) && at + 1 < Map.coordinates.size(); ++p) {
            ComplexF point(Map.coordinates[at], Map.coordinates[at + 1]);
            at += 2;
            // A count of 3 gives move, line, line, so a curve is not joined to the item before it;
            // a count of -2 gives two markers. A curve of one point only moves the pen.
            dwplot(point, count < 0 ? kPenMarker : (p == 0 ? kPenMove : kPenLine));
        }
    }
}

void mapfile(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    // A read fills a copy, taken over when the whole file was read and its counts agree.
    auto copy = mode == kIoRead ? std::make_unique<MapRecord>(Map) : nullptr;
    // One sequence of transfers serves both directions, which keeps the order of the data the same
    // in SAVE and READ.
    MapRecord& map = copy ? *copy : Map;
    error = 0;
    iobegin(mode, unit, error);
    iotransfer4(map.window.data(), 4, unit, mode, error);
    // Transfers four values beginning at valueCount, so the members that follow it in MapRecord go
    // along; their order there is part of the file format.
    iotransfer4(&map.valueCount, 4, unit, mode, error);
    // Has to stand before the two array transfers, whose lengths are the counts just read.
    if (copy && error == 0 && !countsAccepted(map)) error = kRefused;
    iotransfer4(map.coordinates.data(), map.valueCount, unit, mode, error);
    iotransfer4(map.itemCounts.data(), map.items, unit, mode, error);
    ioend(mode, unit, error);
    if (!copy || error != 0) return;
    if (!itemsAccepted(map)) {
        error = kRefused;
        return;
    }
    // Reached only by a complete and consistent read; any earlier failure leaves the current map
    // untouched. Members the file does not carry keep their values, as the copy began as Map.
    Map = *copy;
}

// Coordinates and window stay in memory, but with the counts at zero no item refers to the old
// points. Drawing is switched off as well.
void mapreset() {
    Map.plot = kFalse;
    Map.valueCount = 0;
    Map.curves = 0;
    Map.pointSeries = 0;
    Map.items = 0;
    Map.itemCounts.fill(0);
}

void grresetstate() {
    mapreset();
}

// Goes further than mapreset: window and coordinates also return to their initial values.
void mapstartstate() {
    Map = MapRecord{};
}

}  // namespace zyfon
