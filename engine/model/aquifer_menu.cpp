/*
 * Runs the AQUIFER command menu, turning command words into changes of QvAq and QvAqMh. aqinput
 * stores the caller's buffers and the current layer, then runs a menu whose table ties each
 * keyword to a handler, and the MenuStep a handler returns decides what follows. The handlers
 * share state: LAYER sets the layer and POLYGON the current polygon, and both steer where a later
 * property value or measured head goes. RETURN leaves only when the layer check passes, and then
 * solves the measured heads. aqmenusetup records the starting settings that RESET brings back
 * through aqmenureset.
 */
#include "engine/model/aquifer_menu.h"

#include <optional>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/layer_check.h"
#include "engine/model/mainstate.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_menu.h"
#include "engine/model/polygon_store.h"

namespace zyfon {
namespace {

// The menu's own state; it lives for the whole process.
struct AquiferMenuState {
    int layer = 0;               // the layer the property commands address and the header shows
    int savedContours = 0;       // contour count when the last entry was opened
    double delta = 0.0;          // DELTA, stored with every measured-head point
    int pointsSinceMhead = 0;    // measured-head points since the last MHEAD
    std::int32_t order = 0;      // ORDER last sent to the front end
    std::int32_t overspec = 0;   // OVERSPEC last sent to the front end
    Logical automatic = kFalse;  // AUTO last sent to the front end
    // These views do not own their memory. The buffers belong to the caller of aqinput and must
    // stay valid until RETURN has used them.
    std::span<double> storage;   // the engine's storage for the measured-head solve
    int dimension = 0;
    std::span<double> work;
};
AquiferMenuState aquiferMenuState;

// ORDER, OVERSPEC and AUTO of a new session, once the engine's set-up pass has taken them.
struct AquiferStartSettings {
    // While this is false the other members are mere defaults, and aqmenureset does not send them.
    bool taken = false;
    std::int32_t order = 0;
    std::int32_t overspec = 0;
    Logical automatic = kFalse;
};
AquiferStartSettings aquiferStart;

constexpr int kPolygonLevel = 2;
// DELT is the 13th entry of the command table, counted from 1 with LAYE first. Inserting or moving
// a command ahead of it requires a new number here, or the measured-head loop would take another
// word for DELTA.
constexpr std::int32_t kDeltaKeyword = 13;  // DELT in the keyword list

// Declared early because the measured-head loop needs the menu's keywords, while the menu's table
// in turn names the handler that contains this loop.
const Menu& aquiferMenu();

// Marks a value that was read correctly but is not acceptable, using the same flags the handlers
// test after reading a word.
void reportParameters() {
    Match.LMISSING = kTrue;
    Match.LERROR = kTrue;
}

// Conductivity and thickness must be greater than zero; base and porosity need only lie within
// their bounds.
bool positiveKind(int kind) {
    return kind == kPointConductivity || kind == kPointThickness;
}

std::string aquiferLayerField() {
    return format::integer(aquiferMenuState.layer, 4);
}

// The number is read into a copy, so a failed read leaves both the menu's layer and the layer
// passed to mnputlayer unchanged.
MenuStep aquiferLayerCommand() {
    // A word that is no number would read as layer 0: the menu layer stays as it is.
    std::int32_t layer = aquiferMenuState.layer;
    matchsetint(layer, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    aquiferMenuState.layer = layer;
    mnputlayer(aquiferMenuState.layer, kFalse, kTrue);
    return MenuStep::Stay;
}

// One contour fewer: the POLY command was void.
void takeBackContour() {
    if (QvAq.contourCount > 0) --QvAq.contourCount;
}

MenuStep contoursExceeded() {
    luwrite(kErrors, {"+++MAXIMUM NUMBER OF CONTOURS " + format::integer(kMaxAquiferEntries, 4) +
                      " EXCEEDED+++"});
    return MenuStep::Stay;
}

// Picks an existing polygon by key or has a new one entered. The contour count is raised first,
// and every path that voids the command lowers it again, because propertyCommand takes a raised
// count as the sign that a new entry is due.
MenuStep aquiferPolygonCommand() {
    if (QvAq.contourCount >= kMaxAquiferEntries) return contoursExceeded();
    ++QvAq.contourCount;
    int polygon = 0;
    if (matchhasword(2)) {
        bnfindkey(2, polygon);
        // Only an error together with polygon -1 means that the key was not found. Any other error
        // flag left by the search is cleared below and the polygon is used.
        if (isTrue(Match.LERROR) && polygon == -1) {
            bnkeynotfound(2);
            takeBackContour();
            Match.LMISSING = kTrue;
            return MenuStep::Stay;
        }
        Match.LERROR = kFalse;
    } else {
        // Preset to true, so the command counts as void unless POLYGON reports otherwise.
        Logical none = kTrue;
        POLYGON(kPolygonLevel, 0, none, polygon, kMaxAquiferEntrySides);
        if (isTrue(none)) {
            takeBackContour();
            return MenuStep::Stay;
        }
    }
    // A polygon picked by key has not passed the side limit that is handed to POLYGON for a new
    // one, so the limit is tested here for both ways.
    if (polygon > 0 && bnnsides(polygon) > kMaxAquiferEntrySides) {
        luwrite(kErrors,
                {"+++THE MAXIMUM NUMBER OF SIDES, " + format::integer(kMaxAquiferEntrySides, 4) +
                 " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
        takeBackContour();
        return MenuStep::Stay;
    }
    // Reached only when the polygon was accepted; after a void command the previous polygon stays
    // current.
    QvAq.currentPolygon = polygon;
    return MenuStep::Stay;
}

// Has two forms. With no current polygon, word 2 is the value for the whole menu layer. With one,
// words 2 and 3 are a position and word 4 the value of a point placed there.
MenuStep propertyCommand(int kind) {
    if (QvAq.currentPolygon == 0) {
        double value = 0.0;
        matchsetdouble(value, 2);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
        // Written as a negated comparison so that a value that is not a number is refused as well.
        if (positiveKind(kind) && !(value > 0.0)) {
            reportParameters();
            return MenuStep::Stay;
        }
        if (!BoundsCheck().value(aqpropertybound(kind), value).passed()) return MenuStep::Stay;
        // The value the layer has already changes nothing a solve computes.
        double& layerValue = aqlayervalues(kind)[static_cast<std::size_t>(aquiferMenuState.layer)];
        if (value == layerValue) return MenuStep::Stay;
        layerValue = value;
        aqdatachanged();
        mnmodeledited();
        return MenuStep::Stay;
    }
    Complex location;
    double value = 0.0;
    matchsetdpoint(location, 2);
    matchsetdouble(value, 4);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (positiveKind(kind) && !(value > 0.0)) {
        reportParameters();
        return MenuStep::Stay;
    }
    // Checked before an entry is opened for the point.
    if (!BoundsCheck().point(location).value(aqpropertybound(kind), value).passed()) {
        return MenuStep::Stay;
    }
    // Tested before the entry is chosen, so a full point table does not leave behind a new entry
    // without points.
    if (QvAq.pointCount >= kMaxAquiferPoints) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF AQUIFER POINTS " +
                          format::integer(kMaxAquiferPoints, 4) + " EXCEEDED+++"});
        return MenuStep::Stay;
    }
    // The first point after a POLYGON opens a new entry; later points join it. A point of another
    // layer or polygon than the open entry's (LAYER between the points, or a polygon chosen in
    // an earlier call of the menu) opens its own, so that no entry moves away from its points.
    const AquiferEntry& open = QvAq.entries[static_cast<std::size_t>(QvAq.entryCount)];
    // With 3 contours and 2 saved, the first point opens an entry and saves 3; the next finds 3
    // against 3 and joins it. When there are no entries yet, the second test is true before the
    // fields of unused slot 0 are looked at.
    if (QvAq.contourCount > aquiferMenuState.savedContours || QvAq.entryCount == 0 ||
        open.layer != aquiferMenuState.layer || open.polygon != QvAq.currentPolygon) {
        if (QvAq.entryCount >= kMaxAquiferEntries) return contoursExceeded();
        ++QvAq.entryCount;
        aquiferMenuState.savedContours = QvAq.contourCount;
    }
    // Taken after the count may have risen, so it refers to the entry the point will join. For an
    // entry that was already open the two assignments repeat the values it has.
    AquiferEntry& entry = QvAq.entries[static_cast<std::size_t>(QvAq.entryCount)];
    entry.layer = aquiferMenuState.layer;
    entry.polygon = QvAq.currentPolygon;
    aqaddpoint(kind, aquiferMenuState.layer, QvAq.entryCount, value, location);
    return MenuStep::Stay;
}

void measuredHeadHeader() {
    luwrite(kMessages, {"\\\\\\  Module=AQUIFER; Layer=" + aquiferLayerField() +
                            "    Level=1    Routine=measured head     ///",
                        "(X,Y,HEAD)[DELTA][[LABEL]]<COMMAND>"});
}

// Serves the main menu and the measured-head loop alike. The new value applies to points entered
// from then on; earlier ones keep the delta passed with them.
void deltaCommand() {
    double delta = aquiferMenuState.delta;
    matchsetdouble(delta, 2);
    if (!isTrue(Match.LERROR)) aquiferMenuState.delta = delta;
}

// Opens a group and reads lines until a command other than DELTA appears. The group count is
// raised before the loop, because aqmhinput files each point under the latest group.
MenuStep measuredHeadCommand() {
    if (isTrue(lfaqnocontours())) {
        luwrite(kErrors, {"+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++"});
        return MenuStep::Stay;
    }
    if (QvAqMh.setCount >= kMaxMeasuredHeadSets) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF MEASURED-HEAD SETS " +
                          format::integer(kMaxMeasuredHeadSets, 4) + " EXCEEDED+++"});
        return MenuStep::Stay;
    }
    ++QvAqMh.setCount;
    aquiferMenuState.pointsSinceMhead = 0;
    const std::string& keywords = aquiferMenu().keywords();
    return dataLineLoop(
        [] {
            measuredHeadHeader();
            lureadcommand(kSiteMeasuredHeads);
            matchsplit();
        },
        [] {
            // The counter is passed by reference and rises only for accepted points, which is how
            // the end of the loop can tell whether the group is empty.
            aqmhinput(aquiferMenuState.layer, aquiferMenuState.delta, QvAq.currentPolygon,
                      aquiferMenuState.pointsSinceMhead);
        },
        [&keywords]() -> LoopEnd {
            std::int32_t result = 0;
            matchkey(keywords, 1, result);
            // DELTA is handled in place and the loop goes on, so the delta can change between
            // points of one group.
            if (!isTrue(Match.LERROR) && result == kDeltaKeyword) {
                deltaCommand();
                return std::nullopt;
            }
            if (aquiferMenuState.pointsSinceMhead == 0) {
                luwrite(kErrors, {"+++NO POINTS WERE ENTERED, PROCESSING ABORTED+++"});
                // Gives back the number of a group that received no point; the next MHEAD will use
                // it again.
                --QvAqMh.setCount;
            }
            // The word that ended the loop belongs to the menu, so it is returned for matching
            // there and the user need not type it twice.
            return MenuStep::Rematch;
        });
}

// The order is essential: the solve starts only after the layers have passed, and a failed check
// keeps the user in the menu to correct them.
MenuStep returnCommand() {
    Logical failed = kFalse;
    aqchecklayers(QvAq.systemBaseSet, QvAq.systemBase, failed, kTrue, kFalse);
    if (isTrue(failed)) return MenuStep::Stay;
    aqmhstart(aquiferMenuState.storage, aquiferMenuState.dimension, aquiferMenuState.work);
    return MenuStep::Leave;
}

MenuStep resetCommand() {
    if (isTrue(lfmatchyes(kSiteAquiferReset))) {
        aqreset();
        aqmenureset();
        // Taken after the reset, so that the next accepted POLYGON raises the contour count above
        // it. A value left from before could be larger and hide the new contour.
        aquiferMenuState.savedContours = QvAq.contourCount;
    }
    return MenuStep::Stay;
}

// The value and its flag change together, and only for a number within the elevation bound. RETURN
// passes both to the layer check.
MenuStep systemBaseCommand() {
    double base = QvAq.systemBase;
    matchsetdouble(base, 2);
    if (!isTrue(Match.LERROR) && BoundsCheck().value(kElevationBound, base).passed()) {
        QvAq.systemBase = base;
        QvAq.systemBaseSet = kTrue;
    }
    return MenuStep::Stay;
}

// ORDER and OVERSPEC: a word that is no number (it would read as 0) changes nothing. The doublets
// placed along the entries hold at most 6 strengths and 24 control points: an order outside 1..6,
// an overspecification below 1 or a product above 24 is refused and the old values stay.
MenuStep integerSetting(std::int32_t& value, void (*send)(const std::int32_t&), bool order) {
    std::int32_t given = value;
    matchsetint(given, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // The new value is tested together with the other setting, which is asked from the front end.
    // An order of 6 with an overspecification of 4 gives 24 and passes, while 6 with 5 gives 30
    // and is refused.
    const std::int32_t n = order ? given : GETGUIAQORDER();
    const std::int32_t m = order ? GETGUIAQOVERSPEC() : given;
    if (n < 1 || n > kDoubletMaxOrder || m < 1 || n * m > kDoubletMaxControlPoints) {
        reportParameters();
        return MenuStep::Stay;
    }
    value = given;
    send(value);
    return MenuStep::Stay;
}

// Built on the first call and kept for the rest of the process. The position of each command
// counts, since kDeltaKeyword refers to one by number.
const Menu& aquiferMenu() {
    static const Menu menu({
        .messages = MenuMessages::spaced("AQUIFER"),
        .entryPath = "aqui#",
        .header =
            [] {
                luwrite(kMessages,
                        {"\\\\\\  MODULE=AQUIFER; LAYER=" + aquiferLayerField() +
                             "    LEVEL=1    ROUTINE=INPUT             ///",
                         "<LAYER>(NUMBER)<POLYGON>(KEY)<PERMEABILITY>(X,Y,K)<THICKNESS>(X,Y,H)",
                         "<BASE>(X,Y,B)<SYSBASE>(ELEVATION)<POROSITY>(X,Y,N)<MHEAD><DELTA><HELP>",
                         "<ORDER>(N)<OVERSPEC>(N)<AUTO>(<ON>/<OFF>)<SOLVE>(<ON>/"
                         "<OFF>)<RESET><RETURN>"});
            },
        .commands =
            {{"LAYE", aquiferLayerCommand},
             {"POLY", aquiferPolygonCommand},
             {"BASE", [] { return propertyCommand(kPointBase); }},
             {"PERM", [] { return propertyCommand(kPointConductivity); }},
             {"THIC", [] { return propertyCommand(kPointThickness); }},
             {"PORO", [] { return propertyCommand(kPointPorosity); }},
             {"HELP", [] { return showHelp("QvAqIn.hlp"); }},
             {"RETU", returnCommand},
             {"RESE", resetCommand},
             {"SYSB", systemBaseCommand},
             {"GLOB",
              [] {
                  // Clearing the polygon makes later property commands set the value of the whole
                  // layer again.
                  QvAq.currentPolygon = 0;
                  return MenuStep::Stay;
              }},
             {"MHEA", measuredHeadCommand},
             {"DELT",
              [] {
                  deltaCommand();
                  return MenuStep::Stay;
              }},
             {"SOLV", mnsolvesetting(
                          [] {
                              std::int32_t which = 0;
                              QvAq.solve = lfmatchon(which, 2);
                              return MenuStep::Stay;
                          },
                          QvAq.solve)},
             {"COMM", commentCommand},
             {"ORDE", [] { return integerSetting(aquiferMenuState.order, SETGUIAQORDER, true); }},
             {"OVER",
              [] { return integerSetting(aquiferMenuState.overspec, SETGUIAQOVERSPEC, false); }},
             {"AUTO",
              [] {
                  std::int32_t which = 0;
                  aquiferMenuState.automatic = lfmatchon(which, 2);
                  SETGUIAQAUTO(aquiferMenuState.automatic);
                  return MenuStep::Stay;
              }}},
    });
    return menu;
}

}  // namespace

// Saving the contour count on entry means that a polygon accepted in an earlier call does not by
// itself open a new entry; a point of the same layer and polygon can continue the last one.
void aqinput(std::span<double> storage, int dimension, std::span<double> work) {
    aquiferMenuState.savedContours = QvAq.contourCount;
    aquiferMenuState.layer = mngetlayer();
    aquiferMenuState.storage = storage;
    aquiferMenuState.dimension = dimension;
    aquiferMenuState.work = work;
    // Clears flags that an earlier command may have left, so the menu does not start with an old
    // error.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    aquiferMenu().run();
}

// Reads one line of data for the latest group, so the group count must already have been raised by
// MHEAD. An empty line is ignored, and a line that is refused leaves the counter unchanged.
void aqmhinput(int layer, double delta, int polygon, int& pointsSinceMhead) {
    if (isTrue(Match.LEMPTY)) return;
    if (QvAqMh.count >= kMaxMeasuredHeads) {
        luwrite(kErrors, {"+++NUMBER OF DATA POINTS EXCEEDS MAX. (" +
                          format::integer(kMaxMeasuredHeads, 4) + "); LAST ENTRY VOID +++"});
        return;
    }
    // The word position moves on as values are taken: the coordinates are words 1 and 2 and the
    // head is word 3.
    std::int32_t n = 1;
    Complex location;
    matchnextdpoint(location, n);
    const double head = matchnextdouble(n);
    if (isTrue(Match.LERROR)) {
        luwrite(kErrors, {"+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER+++"});
        // The message has been given here, so the flags are cleared to let the loop go on with the
        // next line.
        Match.LMISSING = kFalse;
        Match.LERROR = kFalse;
        return;
    }
    Logical found = kFalse;
    LabelText label;
    PackedLabel packed{};
    // Only a fourth word can be a label; without one, `found` stays false and the label empty.
    if (matchnwords() >= 4) matchlabel(found, label, packed);
    if (aqmhadd(layer, QvAqMh.setCount, polygon, location, head, delta, found, label)) {
        ++pointsSinceMhead;
    }
}

void aqmhstart(std::span<double> storage, int dimension, std::span<double> work) {
    // The solve receives the first two quarters of the work space as separate pieces. With 400
    // values these are 0 to 99 and 100 to 199.
    const std::size_t quarter = work.size() / 4;
    int error = 0;
    aqmhsolve(storage, dimension, work.subspan(0, quarter), work.subspan(quarter, quarter), error);
}

// Must run before a user can change the settings, as whatever the front end reports at this moment
// is what RESET will restore.
void aqmenusetup() {
    aquiferStart.taken = true;
    aquiferStart.order = GETGUIAQORDER();
    aquiferStart.overspec = GETGUIAQOVERSPEC();
    aquiferStart.automatic = GETGUIAQAUTO();
}

void aqmenureset() {
    // Taken from a freshly built state, so the default is written in one place only.
    aquiferMenuState.delta = AquiferMenuState{}.delta;
    if (!aquiferStart.taken) return;
    aquiferMenuState.order = aquiferStart.order;
    aquiferMenuState.overspec = aquiferStart.overspec;
    aquiferMenuState.automatic = aquiferStart.automatic;
    // The menu's copies and the front end are set to the same values, as integerSetting reads the
    // other setting from the front end and not from the copies.
    SETGUIAQORDER(aquiferStart.order);
    SETGUIAQOVERSPEC(aquiferStart.overspec);
    SETGUIAQAUTO(aquiferStart.automatic);
}

}  // namespace zyfon
