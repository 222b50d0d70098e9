/*
 * Runs the AQUITARD menu: it matches command words, reads data lines and passes points and
 * polygons on to the aquitard record. atinput notes the point count and the layer, then runs the
 * menu. The data commands share atDataEntry, which loops over lines, sends coordinates to
 * atpointinput and gives unknown words back to the menu. A point goes to the latest aquitard
 * polygon, so POLYGON must come before data. Layer, side, leakage position and DELTA are settings
 * that hold for the entries after them, and leaving with RETURN fits newly added points unless
 * that is suppressed.
 */
#include "engine/elements/aquitard/aquitard_menu.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/aquitard/aquitard_equations.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/common/element_menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_menu.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

constexpr std::string_view kAtHelpFile = "QvAtIn.hlp";
constexpr std::string_view kTableEnd = "RETU $";  // the line that ends a table
constexpr std::string_view kAtParameterMessage = "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD+++";
constexpr int kAtMenuMaxEquations = 2500;

// Kept for the whole run.
float atMenuDelta = 0.0f;
// When true, RETURN leaves without fitting; SOLVE does not look at it.
bool atSuppress = false;
int atCurrentPolygon = 0;
// Shown in the headers only; atPolygon sets it to 4, or to 2 when it opens the polygon menu.
int atLevel = 0;
// Per visit.
int atMenuLayer = 1;
// The point count when the menu was opened. RETURN compares it with the present count to see
// whether there is something to fit.
int atPointsAtEntry = 0;

const MenuMessages& atMessages() {
    static const MenuMessages messages = MenuMessages::spaced("AQUITARD");
    return messages;
}

int atSide() {
    return isTrue(QvAt.lattop) ? 1 : 2;
}

std::string_view atSideText(int side) {
    return side == 1 ? "top" : "bot";
}

// Turns the layer into a boundary number, where boundary b lies below layer b. For layer 3, LKUP
// on gives boundary 2 and LKUP off gives 3. The outermost layers have one boundary only, so layer
// 1 gives 1 and layer 6 gives 5 whatever LKUP says.
int atBoundary() {
    if (isTrue(QvAt.latlkup)) return atMenuLayer > 1 ? atMenuLayer - 1 : atMenuLayer;
    return atMenuLayer < QvAtRecord::kLayers ? atMenuLayer : atMenuLayer - 1;
}

void atMainHeader() {
    luwrite(kMessages,
            {"\\\\\\  Module=AQUITARD ; Layer= " + format::integer(atMenuLayer, 4) +
                 "  Level= " + format::integer(atLevel, 4) + "      Routine:INPUT      ///",
             "<RRESISTIVITY><LRESISTIVITY><FHEAD><MRES><MFHEAD><POLYGON>[/KEY]'<HELP>",
             "<DELTA>(D)<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<RETURN><RESET>",
             "<DRAW>[<RRES>/<LRES>/<MRES>/<MFHEAD>/<FHEAD>/<ON>/<OFF>]",
             "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]<SUPPRESS>(<ON>/<OFF>)<SOLVE>"});
}

void atEntryHeader(AquitardKind kind) {
    struct EntryText {
        std::string_view routine;
        std::string_view syntax;
    };
    static constexpr AtByKind<EntryText> kAtEntries{
        {AquitardKind::kResistance,
         {"RESIST. FOR RESIS. ELMTS.///", "(X,Y,RESISTIVITY)[[LABEL]]<COMMAND>"}},
        {AquitardKind::kLeaky,
         {"RESIST. FOR LEAKY ELMTS. ///", "(X,Y,RESISTIVITY)[[LABEL]]<COMMAND>"}},
        {AquitardKind::kMultiResistance,
         {"RES.FOR MULTI-RES. ELMTS.///", "(X,Y)[[LABEL]]<COMMAND>"}},
        {AquitardKind::kFixedHead,
         {"HEAD FOR RESIST. ELMTS.  ///", "(X,Y,HEAD)[[LABEL]]<COMMAND>"}},
        {AquitardKind::kMultiHead, {"HEAD FOR MULTI-RES.ELMTS.///", "(X,Y)[[LABEL]]<COMMAND>"}},
    };
    const auto& text = kAtEntries[kind];
    // Leaky data follows the LKUP setting, the other kinds follow TOP and BOTTOM, so the header
    // names the side that the next point will get.
    const std::string_view place = kind == AquitardKind::kLeaky
                                       ? (isTrue(QvAt.latlkup) ? "top" : "bot")
                                       : atSideText(atSide());
    luwrite(kMessages, {"\\\\\\Module=AQUITARD ;" + std::string(place) +
                            " Layer=" + format::integer(atMenuLayer, 2) + " Level=" +
                            format::integer(atLevel, 2) + " Routine: " + std::string(text.routine),
                        text.syntax});
}

void atNextLine() {
    lureadcommand(kSiteAquitardLines);
    matchsplit();
}

// The rows of a table (multi-resistance or multi-head) until RETU. A row past the 5000 of the
// table kind, or one whose separating head lies below the previous row's, is refused.
std::vector<std::array<double, 2>> atTableInput(AquitardKind kind, int side) {
    const bool head = kind == AquitardKind::kMultiHead;
    // The table is shared by all points of the kind, so rows stored for earlier points count
    // against its limit; the next free row less one is their number.
    const int used = (head ? QvAt.natmheadnext : QvAt.natmresnext) - 1;
    std::vector<std::array<double, 2>> rows;
    for (;;) {
        // Reports what the previous line left in the flags before the next prompt, which is why
        // the refusals below simply continue.
        reportMenuFlags(atMessages());
        luwrite(kMessages,
                {"\\\\\\Module=AQUITARD;" + std::string(atSideText(side)) +
                     " Layer=" + format::integer(atMenuLayer, 2) +
                     " Level=" + format::integer(3, 2) + " Routine: " +
                     (head ? "MULTI-RESISTANCE HEAD INP///" : "MULTI-RESISTANCE INPUT   ///"),
                 head ? "(HEAD,SEPARATING HEAD)[[LABEL]]<RETURN>"
                      : "(RESISTIVITY,SEPARATING HEAD)[[LABEL]]<RETURN>"});
        atNextLine();
        if (matchnwords() == 0 || dataLineAside(kAtHelpFile)) continue;
        // A line that begins with a letter is a command, and RETU is the one accepted here.
        // Another word leaves its error set for the report at the top of the loop, and the table
        // stays open.
        if (isTrue(lfmatchletter(matchchar(1)))) {
            std::int32_t result = 0;
            matchkey(kTableEnd, 1, result);
            if (isTrue(Match.LERROR)) continue;
            // Both flags are cleared so that the end of a table leaves nothing for the caller's
            // loop to report.
            Match.LERROR = kFalse;
            Match.LMISSING = kFalse;
            return rows;
        }
        const double value = matchdouble(1);
        const double separating = matchdouble(2);
        if (matchflagged()) continue;
        // Rows typed for this point are not in the record yet, so they are added: with 4998 rows
        // used and 2 typed, the next is refused.
        const bool full = used + static_cast<int>(rows.size()) >= QvAtRecord::kMaxRows;
        // Equal separating heads are allowed: after 10 another 10 passes and 9 is refused. Writing
        // the test as a negated >= also refuses a value that is not a number. The first row has
        // nothing to compare with.
        const bool descending = !rows.empty() && !(separating >= rows.back()[1]);
        if (full || descending) {
            matchrefuse();
            continue;
        }
        rows.push_back({value, separating});
    }
}

// A multi point refused before its table was read owns the table's rows all the same, up to
// their RETURN: in a command file they are passed over.
void passRefusedTable() {
    passOwedLinesTo(kSiteAquitardRefusedTable, kTableEnd, 1);
}

// One data point from the current line (a table follows for the multi kinds). A multi point
// refused before its table was read owns the table's rows all the same, up to their RETURN.
void atpointinput(AquitardKind kind) {
    if (isTrue(Match.LEMPTY) || matchnwords() == 0) return;  // a comment or empty line
    const bool table = kind == AquitardKind::kMultiResistance || kind == AquitardKind::kMultiHead;
    if (QvAt.nat >= QvAtRecord::kMaxPoints) {
        luwrite(kErrors, {"+++NUMBER OF DATA POINTS EXCEEDS MAX. (" +
                          format::integer(QvAtRecord::kMaxPoints, 4) + "); LAST ENTRY VOID +++"});
        if (table) passRefusedTable();
        return;
    }
    AquitardPointInput in;
    in.kind = kind;
    in.layer = atMenuLayer;
    in.sideOrBoundary = kind == AquitardKind::kLeaky ? atBoundary() : atSide();
    // natpoly is the number of the latest aquitard polygon, so the point joins that one;
    // atDataEntry has made sure that there is one.
    in.polygon = QvAt.natpoly;
    in.delta = atMenuDelta;
    in.z = Complex(matchdouble(1), matchdouble(2));
    // The multi kinds have no third number on the line; their values come from the table rows.
    if (!table) in.value = matchdouble(3);
    // A value that is no number is no data: the point is refused.
    if (matchflagged()) {
        elementrefuseline(kAtParameterMessage);
        if (table) passRefusedTable();
        return;
    }
    LabelText label;
    Logical found = kFalse;
    // A label needs one word more than the numbers: x, y, label makes 3 for the multi kinds, and
    // x, y, value, label makes 4 for the others. It must be taken now, because reading the table
    // replaces the current line.
    if (matchnwords() >= (table ? 3 : 4)) {
        PackedLabel packed{};
        matchlabel(found, label, packed);
    }
    // The table is read before the bounds are tested, so its rows are used up even when the point
    // is refused. Otherwise the next rows would be taken for points.
    if (table) in.rows = atTableInput(kind, in.sideOrBoundary);
    if (!atwithinbounds(in)) return;
    atstorepoint(in, isTrue(found) ? &label : nullptr);
}

MenuStep atDataEntry(AquitardKind kind);

MenuStep atDelta() {
    // The number is word 2 both in the main menu and inside data entry, so both call this
    // function. Points read afterwards take the new value.
    const float d = matchreal(2);
    if (matchflagged()) return MenuStep::Stay;
    // DELTA enters under a square root: a negative one is no DELTA.
    if (d < 0.0f) {
        refusesetting("DELTA", "BE AT LEAST 0", "DELTA STAYS" + format::e13(atMenuDelta));
        return MenuStep::Stay;
    }
    atMenuDelta = d;
    return MenuStep::Stay;
}

MenuStep atPolygon() {
    PUSHGUIATARDS();
    atsetsync(kTrue);
    atLevel = 4;
    if (QvAt.natpoly >= QvAtRecord::kMaxPolygons) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF CONTOURS " +
                          format::integer(QvAtRecord::kMaxPolygons, 4) + " EXCEEDED+++"});
        return MenuStep::Stay;
    }
    int polygon = 0;
    if (matchhasword(2)) {
        bnfindkey(2, polygon);
        // A key that is not found is reported and the error flag is set again, so the command ends
        // as an error and no polygon is added.
        if (isTrue(Match.LERROR) || polygon <= 0) {
            bnkeynotfound(2);
            Match.LERROR = kTrue;
            return MenuStep::Stay;
        }
    } else {
        atLevel = 2;
        Logical none = kTrue;
        // Without a key the polygon is entered through the polygon menu, with the aquitards' own
        // limit on its nodes. If none results, the command ends without a change.
        POLYGON(2, 0, none, polygon, QvAtRecord::kMaxNodes);
        if (isTrue(none) || polygon <= 0) return MenuStep::Stay;
    }
    // The limit is tested for both ways in, since a stored polygon found by its key need not have
    // been entered under the aquitards' limit.
    if (bnnsides(polygon) > QvAtRecord::kMaxNodes) {
        luwrite(kErrors,
                {"+++THE MAXIMUM NUMBER OF SIDES, " + format::integer(QvAtRecord::kMaxNodes, 4) +
                 " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
        return MenuStep::Stay;
    }
    atputpolygon(atMenuLayer, polygon);
    atCurrentPolygon = polygon;
    return MenuStep::Stay;
}

void atDrawReport() {
    // Upper, lower.
    static constexpr AtByKind<std::array<std::string_view, 2>> kAtDrawLines{
        {AquitardKind::kResistance,
         {"DRAWING OF RRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
          "DRAWING OF RRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"}},
        {AquitardKind::kLeaky,
         {"DRAWING OF LRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
          "DRAWING OF LRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"}},
        {AquitardKind::kMultiResistance,
         {"DRAWING OF MULTI-RESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
          "DRAWING OF MULTI-RESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"}},
        {AquitardKind::kFixedHead,
         {"DRAWING OF FIXED-HEAD POLYGONS ON UPPER BOUNDARY ENABLED",
          "DRAWING OF FIXED-HEAD POLYGONS ON LOWER BOUNDARY ENABLED"}},
        {AquitardKind::kMultiHead,
         {"DRAWING OF MULTI-RESISTIVITY POLYGONS FOR HEAD ON TOP ENABLED",
          "DRAWING OF MULTI-RESISTIVITY POLYGONS FOR HEAD ON BOTTOM ENABLED"}},
    };
    bool any = false;
    for (const AquitardKind kind : kAtKinds) {
        for (int side = 1; side <= 2; ++side) {
            if (!isTrue(atdrawswitch(kind, side))) continue;
            luwrite(kMessages, {kAtDrawLines[kind][static_cast<std::size_t>(side) - 1]});
            any = true;
        }
    }
    if (!any) luwrite(kMessages, {"DISPLAY OF AQUITARD POLYGONS DISABLED"});
}

// DRAW's word 2: the kinds' keywords in kind order, so that a keyword's place is its kind's number
// (kinds are numbered from 1), then OFF and ON.
constexpr std::string_view kAtDrawKeys = "RRES LRES MRES FHEA MFHE OFF ON $";
// With five kinds, OFF is keyword 6 and ON is keyword 7. The keyword list and this number must
// change together.
constexpr std::int32_t kAtDrawOn = kAtKindCount + 2;

MenuStep atDraw() {
    if (matchhasword(2)) {
        std::int32_t what = 0;
        matchkey(kAtDrawKeys, 2, what);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
        // A number beyond the kinds is OFF or ON, which sets every kind on both sides; here
        // whatever is not ON switches off.
        if (!isatkind(what)) {
            for (int side = 1; side <= 2; ++side) {
                for (const AquitardKind kind : kAtKinds) {
                    atdrawswitch(kind, side) = toLogical(what == kAtDrawOn);
                }
            }
        } else {
            std::int32_t where = 0;
            matchkey("TOP BOTT ALL $", 3, where);
            if (isTrue(Match.LERROR)) return MenuStep::Stay;
            if (matchhasword(4)) {
                std::int32_t onoff = 0;
                const Logical value = lfmatchon(onoff, 4);
                for (int side = 1; side <= 2; ++side) {
                    // TOP is 1 and BOTT is 2, the same as the side numbers, and ALL is 3. DRAW
                    // LRES BOTT ON gives what = 2 and where = 2, so only the lower side of the
                    // leaky kind changes.
                    if (where == 3 || where == side) atdrawswitch(atkindof(what), side) = value;
                }
            } else {
                // A kind and a side without ON or OFF changes no switch and is flagged as
                // incomplete.
                Match.LMISSING = kTrue;
                Match.LERROR = kTrue;
            }
        }
    }
    // DRAW without further words comes straight here and so just lists the switches that are on.
    atDrawReport();
    return MenuStep::Stay;
}

const Menu& aquitardMenu();

// Drives the entry of one kind with three steps: prompt and read a line, store a data line, handle
// a command word. The first step can end the loop, which happens when no polygon has been entered.
MenuStep atDataEntry(AquitardKind kind) {
    return dataLineLoop(
        [kind]() -> LoopEnd {
            PUSHGUIATARDS();
            atsetsync(kTrue);
            if (QvAt.natpoly == 0) {
                luwrite(kErrors,
                        {"+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++"});
                return MenuStep::Stay;
            }
            atEntryHeader(kind);
            atNextLine();
            return std::nullopt;
        },
        [kind] { atpointinput(kind); },
        []() -> LoopEnd {
            std::int32_t result = 0;
            matchkey("DELT $", 1, result);
            if (isTrue(Match.LERROR)) {
                // The word is not one of data entry, so the same line goes back to the main menu
                // by Rematch. The flags are cleared first, since failing to match DELT is no
                // error; typing POLY here therefore works directly.
                Match.LERROR = kFalse;
                Match.LMISSING = kFalse;
                return MenuStep::Rematch;
            }
            atDelta();
            // DELTA may have been refused; the flags are reported here, and the loop goes on with
            // the same kind.
            reportMenuFlags(atMessages());
            return std::nullopt;
        });
}

const Menu& aquitardMenu() {
    static const Menu menu({
        .messages = atMessages(),
        .entryPath = "atard#",
        .header = atMainHeader,
        .commands = {{"RRES", [] { return atDataEntry(AquitardKind::kResistance); }},
                     {"LRES", [] { return atDataEntry(AquitardKind::kLeaky); }},
                     {"POLY", atPolygon},
                     {"DELT", atDelta},
                     {"HELP", [] { return showHelp(kAtHelpFile); }},
                     {"RETU",
                      [] {
                          if (!atSuppress && QvAt.nat != atPointsAtEntry) {
                              // Fitting starts at the first point added in this visit: entered
                              // with 40 points and left with 45, it starts at 41.
                              atsolve(atPointsAtEntry + 1, kAtMenuMaxEquations);
                          }
                          return MenuStep::Leave;
                      }},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteAquitardReset))) atreset();
                          return MenuStep::Stay;
                      }},
                     {"LAYE",
                      [] {
                          elementmenulayer(atMenuLayer);
                          return MenuStep::Stay;
                      }},
                     {"COMM", commentCommand},
                     {"FHEA", [] { return atDataEntry(AquitardKind::kFixedHead); }},
                     {"DRAW", atDraw},
                     {"TOP", [] { return chooseSide(QvAt.lattop, kTrue); }},
                     {"BOTT", [] { return chooseSide(QvAt.lattop, kFalse); }},
                     {"LKUP",
                      [] {
                          elementleakup(QvAt.latlkup, "LRESISTIVITY DATA WILL BE ENTERED AT THE");
                          return MenuStep::Stay;
                      }},
                     {"MRES", [] { return atDataEntry(AquitardKind::kMultiResistance); }},
                     {"MFHE", [] { return atDataEntry(AquitardKind::kMultiHead); }},
                     {"SUPP",
                      [] {
                          std::int32_t result = 0;
                          atSuppress = isTrue(lfmatchon(result, 2));
                          return MenuStep::Stay;
                      }},
                     {"SOLV",
                      [] {
                          // SOLVE starts from point 1, also when nothing was added, and then
                          // leaves the menu.
                          atsolve(1, kAtMenuMaxEquations);
                          return MenuStep::Leave;
                      }}},
    });
    return menu;
}

}  // namespace

MenuStep atinput(MainContext&) {
    atPointsAtEntry = QvAt.nat;
    // Each visit starts on the layer current in the main program; LAYER changes only this menu's
    // own copy handed to elementmenulayer.
    atMenuLayer = mngetlayer();
    // Flags left over from the command that led here would otherwise be taken for errors of this
    // menu.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    aquitardMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
