/*
 * Runs the aquitard check menu, which lists data points and polygons and compares given with
 * computed values at the control points. The points are kept in lists by kind and by layer side or
 * separating bed, and the menu's layer, side and range pick the stretch of one list that its
 * commands print. Commands that change the layer, the side or the leakage direction therefore fit
 * the range to the newly chosen list. CONTROL copies the selection into a window and calls
 * atcheckcontrol, which can also print all lists without one. Menu state outlives a visit and goes
 * back to its start values in atcheckreset.
 */
#include "engine/elements/aquitard/aquitard_check.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/common/element_menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"

namespace zyfon {
namespace {

std::int32_t atCheckLayer = 1;
bool atCheckTop = false;
// Set by OUTSIDE: atcheckcontrol then prints atOwnValue as the computed value instead of the
// model's functions.
bool atOwnPolygon = false;
constexpr CheckRange kAtStartRange{.kind = atkindnumber(AquitardKind::kResistance),
                                   .first = 1,
                                   .last = 1,
                                   .set = false,
                                   .notice = {}};
CheckRange atRange = kAtStartRange;
// The selection as it was at the last CONTROL command; atcheckcontrol looks at it only while
// atWindowed is true.
ControlWindow atWindow;
// Side 1 or 2 for the kinds on layer boundaries, but the bed number for the leaky kind.
int atWindowSide = 1;
bool atWindowed = false;

// Gives 1 for the top and 2 for the bottom, the numbering atListOf expects.
int atCheckSide() {
    return atCheckTop ? 1 : 2;
}

// Bed b separates layers b and b + 1. Layer 3 thus means bed 2 when looking up and bed 3 when
// looking down. At the ends the nearest bed is taken: layer 1 looking up gives bed 1, and the last
// layer looking down gives the bed above it.
int atCheckBed() {
    if (isTrue(QvAt.latlkup)) return atCheckLayer > 1 ? atCheckLayer - 1 : 1;
    return atCheckLayer < aqmaxlayers() ? atCheckLayer : aqmaxlayers() - 1;
}

// The kind of the menu's range (RANGE names it by its number).
AquitardKind atRangeKind() {
    return atkindof(atRange.kind);
}

// Returns the point numbers of one list, which index the arrays of QvAt. An unknown kind or a
// layer, side or bed out of range gives a shared empty list, so callers can loop over or count the
// result without testing first. The empty list is static because a reference to it is returned.
const std::vector<int>& atListOf(AquitardKind kind, int layer, int sideOrBed) {
    static const std::vector<int> kAtEmpty;
    if (!isatkind(atkindnumber(kind))) return kAtEmpty;
    // For the leaky kind the last argument is a bed, and only the bed is tested.
    if (kind == AquitardKind::kLeaky) {
        if (sideOrBed < 1 || sideOrBed > QvAtRecord::kBoundaries) return kAtEmpty;
    } else if (layer < 1 || layer > QvAtRecord::kLayers || sideOrBed < 1 || sideOrBed > 2) {
        return kAtEmpty;
    }
    return QvAt.lists[static_cast<std::size_t>(atlistindex(kind, layer, sideOrBed))];
}

const std::vector<int>& atMenuList(AquitardKind kind) {
    return atListOf(kind, atCheckLayer,
                    kind == AquitardKind::kLeaky ? atCheckBed() : atCheckSide());
}

// The count of the list of a kind, by the kind's number as RANGE reads it.
int atMenuCount(int kind) {
    return static_cast<int>(atMenuList(atkindof(kind)).size());
}

std::string atLabel(int n) {
    return std::string(QvAt.atlabel[n].view());
}

// Calls entry(i, n) for the part of the menu's list inside the range: i is the position in the
// list, counted from 1, and n the point number found there.
template <class Entry>
void atForRange(Entry&& entry) {
    const std::vector<int>& list = atMenuList(atRangeKind());
    const int end = atRange.listEnd(static_cast<int>(list.size()));
    // Positions count from 1 and the vector from 0, so a first position below 1 would index before
    // the start of the list.
    for (int i = std::max(atRange.first, 1); i <= end; ++i) {
        entry(i, list[static_cast<std::size_t>(i - 1)]);
    }
}

MenuStep atStrengthsCommand() {
    if (!atRange.listable()) return MenuStep::Stay;
    // Upper, lower.
    static constexpr AtByKind<std::array<std::string_view, 2>> kAtTitles{
        {AquitardKind::kResistance,
         {"R-RESISTIVITY DATA POINTS ON UPPER BOUNDARY OF LAYER ",
          "RESISTIVITY DATA POINTS ON LOWER BOUNDARY OF LAYER "}},
        {AquitardKind::kLeaky,
         {"L-RESISTIVITY DATA POINTS ON SEPARATING BED ABOVE LAYER ",
          "RESISTIVITY DATA POINTS ON SEPARATING BED BELOW LAYER "}},
        {AquitardKind::kMultiResistance,
         {"MULTI-RESISTIVITY DATA POINTS ON UPPER BOUNDARY OF LAYER ",
          "DUAL RESISTIVITY DATA POINTS ON LOWER BOUNDARY OF LAYER "}},
        {AquitardKind::kFixedHead,
         {"FIXED HEAD DATA POINTS ON UPPER BOUNDARY OF LAYER ",
          "FIXED HEAD DATA POINTS ON LOWER BOUNDARY OF LAYER "}},
        {AquitardKind::kMultiHead,
         {"MULTI-HEAD DATA POINTS ON UPPER BOUNDARY OF LAYER ",
          "MULTI-HEAD DATA POINTS ON LOWER BOUNDARY OF LAYER "}},
    };
    const AquitardKind kind = atRangeKind();
    // Leaky titles follow the leakage direction, since TOP and BOTTOM play no part in choosing a
    // bed; the other kinds follow the chosen side.
    const bool upper = kind == AquitardKind::kLeaky ? isTrue(QvAt.latlkup) : atCheckSide() == 1;
    luwrite(kOutput, {std::string(kAtTitles[kind][upper ? 0 : 1]) + fieldI(atCheckLayer, 4),
                      "  NR      X            Y        STRENGTH     DELTA       LABEL"});
    atForRange([](int i, int n) {
        luwrite(kOutput, {fieldI(i, 4) + fieldXY(QvAt.zatpoints[n]) +
                          fieldE(static_cast<float>(QvAt.atcoef[n])) +
                          fieldE(static_cast<float>(QvAt.atdelta[n])) + atLabel(n)});
    });
    return MenuStep::Stay;
}

// Reaches the polygons through the data points in the range: point, then its aquitard polygon p,
// then the polygon store's number k, which gives the nodes.
MenuStep atPolygonsCommand() {
    if (!atRange.listable()) return MenuStep::Stay;
    int last = 0;
    const std::vector<int>& list = atMenuList(atRangeKind());
    const int end = atRange.listEnd(static_cast<int>(list.size()));
    for (int i = std::max(atRange.first, 1); i <= end; ++i) {
        const int p = QvAt.jatpointpoly[list[static_cast<std::size_t>(i - 1)]];
        // Must come before p is used as an index into jatpolybn; one bad number ends the listing.
        if (p > QvAt.natpoly) {
            luwrite(kErrors, {"+++THERE ARE ONLY " + fieldI(QvAt.natpoly, 4) +
                              " POLYGONS, PLEASE RE-ENTER+++"});
            return MenuStep::Stay;
        }
        const int k = QvAt.jatpolybn[p];
        // Only the polygon printed last is remembered, so a polygon appears once for each unbroken
        // run of its points: points in polygons 2, 2, 5 print 2 and 5.
        if (k == last) continue;
        last = k;
        const int nodes = bnnsides(k);
        luwrite(kOutput,
                {"POLYGON NUMBER " + fieldI(p, 5) + "; NUMBER OF SIDES " + fieldI(nodes, 5) +
                 " RESISTIVITY " + fieldE(static_cast<float>(QvAt.atpolycoef[p]))});
        for (int j = 1; j <= nodes; ++j) {
            const ComplexF node = bnnodesp(j, k);
            luwrite(kOutput, {"NODE NR " + fieldI(j, 5) + " X " + fieldE(node.real()) + " Y " +
                              fieldE(node.imag()) + "  " +
                              std::string(bnnodelabel(j, k).data(), kPolygonLabelLength)});
        }
    }
    return MenuStep::Stay;
}

// Called after the layer, side or leakage direction changes, because the range's positions then
// refer to another list with its own length.
void atFitRange() {
    atRange.fit(atMenuCount(atRange.kind));
}

MenuStep atRangeCommand() {
    // The counting function is handed over instead of a count, because the kind whose list must be
    // counted is known only once the command's words are read.
    atRange.read("RRES LRES MRES FHEA MFHE $", atMenuCount, " SUCH DATA POINTS+++");
    return MenuStep::Stay;
}

MenuStep atLayerCommand() {
    // Works on a copy, so that a word that is no number leaves the menu's layer alone.
    std::int32_t layer = atCheckLayer;
    matchsetint(layer, 2);
    if (!isTrue(Match.LERROR)) atCheckLayer = aqchecklayer(layer);
    atFitRange();
    return MenuStep::Stay;
}

MenuStep atControlCommand() {
    if (!atRange.set) {
        rangeFirstForCommand();
        return MenuStep::Stay;
    }
    // The window and its side must be filled before the call, which in mode 2 filters by them. The
    // side's meaning depends on the kind, just as atcheckcontrol reads it.
    atWindow = {atCheckLayer, atRange.kind, atRange.first, atRange.last};
    atWindowSide = atRangeKind() == AquitardKind::kLeaky ? atCheckBed() : atCheckSide();
    atcheckcontrol(2);
    return MenuStep::Stay;
}

void atCheckHeader() {
    atRange.notice.report();
    luwrite(kMessages,
            {"\\\\\\  Module=CHECK; Layer=" + fieldI(atCheckLayer, 4) + "  Level= " + fieldI(2, 4) +
                 " Routine=AQUITARD CHECK   ///",
             "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL><HELP><RETURN>",
             "<RANGE>(<RRESIS>/<MRESIS>/<LRESIS>/<FHEAD><MFHEAD>,NR1)[NR2]",
             "<POLYGON><STRENGTHS><OUTSIDE>(<ON>/<OFF>)"});
}

const Menu& atCheckMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN AQUITARD-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD-CHECK+++"},
        .entryPath = "check#atard#",
        .header = atCheckHeader,
        .commands = {{"SUMM", stay<atchecksummary>},
                     {"CONT", atControlCommand},
                     {"RANG", atRangeCommand},
                     {"HELP", [] { return showHelp("QvAtChck.hlp"); }},
                     {"LAYO",
                      [] { return checklayout(FamilyId::kAquitard, atCheckLayer, QvAt.nat > 0); }},
                     {"PAGE", checkpage},
                     {"TOP", [] { return chooseSide(atCheckTop, true, atFitRange); }},
                     {"BOTT", [] { return chooseSide(atCheckTop, false, atFitRange); }},
                     {"LAYE", atLayerCommand},
                     {"LKUP",
                      [] {
                          // This is the flag in QvAt that atCheckBed reads, so switching it can
                          // move the leaky list to a neighbouring bed.
                          elementleakup(QvAt.latlkup, "DATA POINTS FOR LEAKAGE SET TO THE");
                          atFitRange();
                          return MenuStep::Stay;
                      }},
                     {"STRE", atStrengthsCommand},
                     {"POLY", atPolygonsCommand},
                     {"OUTS",
                      [] {
                          std::int32_t result = 0;
                          // Only the returned on/off answer is used; result merely receives the
                          // call's output argument.
                          atOwnPolygon = isTrue(lfmatchon(result, 2));
                          return MenuStep::Stay;
                      }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// The interpolant of the point's own polygon at z, summed in single precision.
float atOwnValue(int index, int n, Complex z) {
    const int p = QvAt.jatpointpoly[n];
    auto sum = static_cast<float>(QvAt.listconst[static_cast<std::size_t>(index)][p]);
    for (const int m : QvAt.lists[static_cast<std::size_t>(index)]) {
        if (QvAt.jatpointpoly[m] != p) continue;
        // Each term is added in double precision and the sum rounded to single at once, so the
        // last digits depend on the order of the list.
        sum = static_cast<float>(static_cast<double>(sum) + QvAt.atcoef[m] * atmultiquadric(z, m));
    }
    return sum;
}

struct AtSection {
    AquitardKind kind;
    std::string_view title;
    std::string_view columns;
};

}  // namespace

// Starts on the layer mngetlayer returns and clears the notice and the reader's flags, so that
// nothing left from earlier input is taken for an error of this menu. The side, range and OUTSIDE
// setting stay from the last visit.
void atcheck() {
    atCheckLayer = mngetlayer();
    atRange.notice.clear();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    atCheckMenu().run();
}

// Mode 2 prints only what the window selects; any other mode prints every list that has points.
// Without data points nothing is written, not even the title.
void atcheckcontrol(int mode) {
    atWindowed = mode == 2;
    if (QvAt.nat == 0) return;
    luwrite(kOutput, {"CONTROL POINTS FOR AQUITARD DATA POINTS"});
    constexpr std::string_view kRes = "   XCONTROL     YCONTROL    GIVEN RES.  COMPUTED RES.";
    constexpr std::string_view kHead = "   XCONTROL     YCONTROL    GIVEN HEAD  COMPUTED HEAD";
    static constexpr std::array<AtSection, 5> kAtSections = {{
        {AquitardKind::kResistance, "RESISTIVITY FOR RESISTANCE ELEMENTS ", kRes},
        {AquitardKind::kMultiResistance, "RESISTANCE FOR MULTI-RESISTANCE ELEMENTS ", kRes},
        {AquitardKind::kMultiHead, "HEAD FOR MULTI-RESISTANCE ELEMENTS ", kHead},
        {AquitardKind::kFixedHead, "HEAD FOR FIXED HEAD ELEMENTS ", kHead},
        {AquitardKind::kLeaky, "RESISTIVITY FOR LEAKY ELEMENTS ", kRes},
    }};
    const int layers = aqnlayers();
    // Prints one list: a heading, then a line per control point with the given and the computed
    // value. For the leaky kind both the layer and the last argument are the bed number.
    const auto section = [](const AtSection& sec, int layer, int sideOrBed) {
        const std::vector<int>& list = atListOf(sec.kind, layer, sideOrBed);
        if (list.empty()) return;
        const bool leaky = sec.kind == AquitardKind::kLeaky;
        const bool bottom = leaky || sideOrBed == 2;
        luwrite(kOutput, {std::string(sec.title) + " LAYER= " + fieldI(layer, 4) +
                              " BOUNDARY= " + (bottom ? "BOTTOM" : "TOP   "),
                          sec.columns});
        const int index = atlistindex(sec.kind, layer, sideOrBed);
        // Boundaries are numbered from the top, the top of layer L being L and its bottom L + 1.
        // Layer 3 gives 3 + 1 - 1 = 3 for side 1 and 4 for side 2; bed 3 also gives 4, as it lies
        // under layer 3.
        const int boundary = leaky ? sideOrBed + 1 : layer + sideOrBed - 1;
        for (int i = 1; i <= static_cast<int>(list.size()); ++i) {
            // The window is tested against the list position i, which is the number STRENGTHS
            // prints, and not against the point number n.
            if (atWindowed && !atWindow.holds(i)) continue;
            const int n = list[static_cast<std::size_t>(i - 1)];
            const Complex z = QvAt.zatpointd[n];
            double given = 0.0;
            double computed = 0.0;
            switch (sec.kind) {
                case AquitardKind::kResistance:
                    given = QvAt.atvalue[n][0];
                    computed = atresistivity(layer, boundary, z);
                    break;
                case AquitardKind::kMultiResistance:
                    // For the two multi kinds the given value comes from the point's table at the
                    // head mnhead returns there, so it can change when the heads do.
                    given = atmrestable(n, mnhead(layer, z));
                    computed = atmresistivity(layer, boundary, z, 0.0f);
                    break;
                case AquitardKind::kMultiHead:
                    given = atmheadtable(n, mnhead(layer, z));
                    computed = atmreshead(layer, boundary, z, 0.0f);
                    break;
                case AquitardKind::kFixedHead:
                    given = QvAt.atfhead[n];
                    computed = atfixedhead(layer, boundary, z);
                    break;
                case AquitardKind::kLeaky:
                    given = QvAt.atvalue[n][0];
                    computed = atleakyresistivity(boundary, boundary, z);
                    break;
            }
            // Replaces only the computed column; the given value stays the same.
            if (atOwnPolygon) computed = atOwnValue(index, n, z);
            luwrite(kOutput, {fieldXY(QvAt.zatpoints[n]) + fieldE(static_cast<float>(given)) +
                              fieldE(static_cast<float>(computed)) + atLabel(n)});
        }
    };
    for (const AtSection& sec : kAtSections) {
        // The window holds the kind's number, as the range does.
        const bool windowKind = atWindow.kind == atkindnumber(sec.kind);
        if (sec.kind == AquitardKind::kLeaky) {
            for (int s = 1; s <= layers - 1; ++s) {
                // The layer is left out of this test because a bed can be chosen from either side:
                // layer 3 looking up selects bed 2, which is printed as the bottom of layer 2.
                if (atWindowed && !(windowKind && atWindowSide == s)) continue;
                section(sec, s, s);
            }
            continue;
        }
        for (int layer = 1; layer <= layers; ++layer) {
            for (int side = 1; side <= 2; ++side) {
                // Kind, layer and side must all agree, so of the lists on layer boundaries at most
                // one is printed.
                if (atWindowed &&
                    !(windowKind && atWindow.layer == layer && atWindowSide == side)) {
                    continue;
                }
                section(sec, layer, side);
            }
        }
    }
}

void atchecksummary() {
    const QvAtRecord& s = QvAt;
    // Sets the text to exactly 49 characters, cutting a longer one, and adds 12 blanks, so that
    // the colons of these lines stand in column 62.
    const auto padded = [](std::string_view text) {
        std::string line(text);
        line.resize(49, ' ');
        return line + blanks(12) + ":";
    };
    luwrite(kOutput,
            {"MAXIMUM NUMBER OF AQUITARD POINTS          : " + fieldI(QvAtRecord::kMaxPoints, 8),
             "MAXIMUM NUMBER OF AQUITARD POLYGONS        : " + fieldI(QvAtRecord::kMaxPolygons, 8),
             "MAXIMUM NUMBER OF SIDES PER POLYGON        : " + fieldI(QvAtRecord::kMaxNodes, 8),
             "MAXIMUM NUMBER OF THE SUM OF POINTS*VALUES :" + fieldI(QvAtRecord::kMaxRows, 8),
             "AQUITARD SUMMARY", padded("TOTAL NUMBER OF AQUITARD DATA POINTS") + fieldI(s.nat, 4),
             padded("TOTAL NUMBER OF POLYGONS") + fieldI(s.natpoly, 4)});
    struct AtSummaryKind {
        AquitardKind kind;
        std::array<std::string_view, 2> text;
    };
    static constexpr std::array<AtSummaryKind, 4> kAtSummaryKinds = {{
        {AquitardKind::kResistance,
         {" WITH RESISTIVITY FOR RES.ELEMENTS AT TOP     :",
          " WITH RESISTIVITY FOR RES.ELEMENTS AT BOTTOM  :"}},
        {AquitardKind::kMultiResistance,
         {" WITH RESISTIVITIES FOR MR ELEMENTS TOP       :",
          " WITH RESISTIVITIES FOR MR ELEMENTS BOTTOM    :"}},
        {AquitardKind::kFixedHead,
         {" WITH FIXED HEADS FOR HEAD ELEMENTS TOP       :",
          " WITH FIXED HEADS FOR HEAD ELEMENTS BOTTOM    :"}},
        {AquitardKind::kMultiHead,
         {" WITH FIXED HEADS FOR MULTI-HEAD ELEMENT TOP: ",
          " WITH FIXED HEADS FOR MULTI-HEAD ELEMENT BOTTOM: "}},
    }};
    const int layers = aqnlayers();
    for (int layer = 1; layer <= layers; ++layer) {
        for (int side = 1; side <= 2; ++side) {
            for (const AtSummaryKind& k : kAtSummaryKinds) {
                const auto count = static_cast<int>(atListOf(k.kind, layer, side).size());
                // Lists without points are passed over, so the summary names only the places in
                // use.
                if (count == 0) continue;
                luwrite(kOutput, {"  IN LAYER " + fieldI(layer, 4) +
                                  std::string(k.text[static_cast<std::size_t>(side - 1)]) +
                                  fieldI(count, 4)});
            }
        }
    }
    // Bed 1 is looked at even with a single layer, unlike in atcheckcontrol, whose loop over the
    // beds is then empty.
    for (int bed = 1; bed <= std::max(layers - 1, 1); ++bed) {
        const auto count = static_cast<int>(atListOf(AquitardKind::kLeaky, bed, bed).size());
        if (count == 0) continue;
        luwrite(kOutput, {"  IN LAYER " + fieldI(bed, 4) +
                          " WITH RESISTIVITY FOR LEAKY ELEMENTS AT BOTTOM:" + fieldI(count, 4)});
    }
}

// The layer is not among the values reset, because atcheck sets it on every entry.
void atcheckreset() {
    atRange = kAtStartRange;
    atCheckTop = false;
    atOwnPolygon = false;
    atWindow = ControlWindow{};
    atWindowSide = 1;
    atWindowed = false;
}

}  // namespace zyfon
