/*
 * Runs the aquifer check menu and writes its reports from the shared QvAq record, which the code
 * here only reads. aqcheck sets the menu layer and clears the matcher's flags, then the menu
 * runner matches each line and calls one of the commands. These take their words through the
 * matcher, resolve keys to polygons and print. The layer set by one command is state that later
 * listings and the menu header use, whereas the summary covers all layers and entries regardless
 * of it.
 */
#include "engine/check/aquifer_check.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_relations.h"
#include "engine/model/polygon_store.h"

namespace zyfon {
namespace {

// Indexes the layer arrays of QvAq directly, so it must hold a valid layer number, counted from 1.
// aqcheck sets it anew on each entry, replacing the initial 1.
int menuLayer = 1;

constexpr int kKeyWidth = 32;
// The selection of a layer's global properties in place of a polygon entry.
constexpr int kGlobalEntry = 0;
constexpr int kLabelField = 32;

// The data items of one polygon entry, by kind.
constexpr std::array<std::string_view, kAquiferPointKinds + 1> kItemText{
    "", " HYDR. COND. ", " THICKNESS   ", " BASE ELEV.  ", " POROSITY    "};

void printSelection(int entry) {
    if (entry == kGlobalEntry) {
        const auto l = static_cast<std::size_t>(menuLayer);
        luwrite(kOutput, {"GLOBAL PROPERTIES FOR LAYER " + fieldI(menuLayer, 4),
                          "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
                          fieldE(QvAq.k[l]) + fieldE(QvAq.thickness[l]) + fieldE(QvAq.base[l]) +
                              fieldE(QvAq.porosity[l])});
        return;
    }
    for (int i = 1; i <= QvAq.pointCount; ++i) {
        const AquiferPoint& item = QvAq.points[static_cast<std::size_t>(i)];
        // Points of all entries share one list, so the whole list is scanned. The kind test keeps
        // the index into kItemText in range, and an entry without points prints nothing.
        if (item.entry != entry || item.kind < 1 || item.kind > kAquiferPointKinds) continue;
        const std::string label(item.label.view());
        // The label is right-aligned in 32 columns: one of 10 characters gets 22 blanks before it.
        luwrite(kOutput,
                {"POLY NR " + fieldI(entry, 4) +
                 std::string(kItemText[static_cast<std::size_t>(item.kind)]) + fieldD(item.value) +
                 blanks(kLabelField - static_cast<int>(label.size())) + label});
    }
}

MenuStep polygonCommand() {
    int polygon = 0;
    bnfindkey(2, polygon);
    matchstring(2);
    // A failed lookup counts as an error only with a nonzero polygon; with 0 the command goes on
    // to the global properties, which is why LERROR is cleared below.
    if (isTrue(Match.LERROR) && polygon != 0) {
        luwrite(kErrors, {"+++POLYGON WITH KEY " +
                          std::string(Match.AFILE.view().substr(0, kKeyWidth)) + " NOT FOUND+++"});
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    Match.LERROR = kFalse;
    // The outer domain's key selects the global properties.
    printSelection(polygon == 0 ? kGlobalEntry : aqfindentry(polygon));
    return MenuStep::Stay;
}

void globalProperties() {
    printSelection(kGlobalEntry);
}

MenuStep layerCommand() {
    const std::int32_t layer = matchint(2);
    // A number the matcher flags leaves the layer as it was.
    if (!isTrue(Match.LERROR)) menuLayer = aqchecklayer(layer);
    return MenuStep::Stay;
}

MenuStep testCommand() {
    int first = 0;
    int second = 0;
    bnfindkey(2, first);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    bnfindkey(3, second);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    Logical crossing = kFalse;
    std::string line;
    // The same call fills crossing, which matters only when the first polygon is not inside the
    // second, so the order of the tests decides the message.
    if (isTrue(lfbninpoly(first, second, crossing))) {
        line = "polygon " + fieldI(first, 6) + " inside polygon " + fieldI(second, 6);
    } else if (isTrue(crossing)) {
        line = "polygon " + fieldI(first, 6) + " intersects with polygon " + fieldI(second, 6);
    } else {
        line =
            "polygons " + fieldI(first, 6) + " and " + fieldI(second, 6) + " have no common points";
    }
    luwrite(kOutput, {line});
    return MenuStep::Stay;
}

// Built once, on the first call. The header reads menuLayer each time it runs, so a layer change
// shows the next time it is written.
const Menu& aquiferCheckMenu() {
    static const Menu menu({
        .messages = {"+++illegal command in aquifer-check++",
                     "+++illegal or missing parameters in aquifer-check+++"},
        .entryPath = "check#aqui#",
        .header =
            [] {
                luwrite(kMessages, {"\\\\\\  MODULE=CHECK; LAYER=" + fieldI(menuLayer, 4) +
                                        "   LEVEL=2    ROUTINE=AQUIFER CHECK     ///",
                                    "<SUMMARY><LAYER>(NR)<POLYGON>(KEY)<GLOBAL><AVTHICK><RETURN>"});
            },
        .commands = {{"SUMM", stay<aqchecksummary>},
                     {"POLY", polygonCommand},
                     {"LAYE", layerCommand},
                     {"GLOB", stay<globalProperties>},
                     {"TEST", testCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void aqcheck() {
    menuLayer = aqnlayers();
    // Flags left by an earlier line would otherwise show up as an error at this menu's first
    // prompt.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    aquiferCheckMenu().run();
}

void aqchecksummary() {
    luwrite(kOutput, {"AQUIFER SUMMARY:", "GLOBAL PROPERTIES:",
                      "LAYER BASE ELEV.   THICKNESS    HYDR. COND.  POROSITY"});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        luwrite(kOutput, {fieldI(layer, 4) + fieldD(QvAq.base[l]) + fieldD(QvAq.thickness[l]) +
                          fieldD(QvAq.k[l]) + fieldD(QvAq.porosity[l])});
    }
    // An entry defines a property when one of its points gives it.
    std::array<unsigned, kMaxAquiferEntries + 1> kinds{};
    for (int i = 1; i <= QvAq.pointCount; ++i) {
        const AquiferPoint& item = QvAq.points[static_cast<std::size_t>(i)];
        if (item.entry >= 1 && item.entry <= kMaxAquiferEntries && item.kind >= 1 &&
            item.kind <= kAquiferPointKinds) {
            // Bit k stands for kind k, so repeated points of one kind count once: kinds 1, 4 and 4
            // give 2 | 16 = 18, which adds one each to defining[1] and defining[4].
            kinds[static_cast<std::size_t>(item.entry)] |= 1u << item.kind;
        }
    }
    std::array<int, kAquiferPointKinds + 1> defining{};
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        for (int k = 1; k <= kAquiferPointKinds; ++k) {
            if ((kinds[static_cast<std::size_t>(e)] >> k) & 1u)
                ++defining[static_cast<std::size_t>(k)];
        }
    }
    luwrite(kOutput,
            {"TOTAL NUMBER OF POLYGONS: " + fieldI(QvAq.entryCount, 6),
             "NR OF DOMAINS WITH HYDRAULIC CONDUCTIVITY DEFINED: " + fieldI(defining[1], 6),
             "NR OF DOMAINS WITH THICKNESS DEFINED:              " + fieldI(defining[2], 6),
             "NR OF DOMAINS WITH BASE ELEVATION DEFINED:         " + fieldI(defining[3], 6),
             "NR OF DOMAINS WITH POROSITY DEFINED:               " + fieldI(defining[4], 6)});
}

}  // namespace zyfon
