/*
 * Runs the interactive check of area sinks and writes its reports through luwrite. The commands of
 * the archeck menu share a layer, a range of positions and the side switches in QvAr; arMenuList
 * turns these into one list of element numbers, which the listing commands walk through
 * arForRange. CONT copies the range into arSelection and calls archeckcontrol, which recomputes
 * heads and leakages at the element centres and prints both sides of each condition. Because the
 * choices outlive a single command, each command that changes the layer, side or boundary calls
 * arFitRange afterwards.
 */
#include "engine/elements/areasink/areasink_check.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/elements/areasink/areasink_equations.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/common/element_menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_faces.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/superblock.h"

namespace zyfon {
namespace {

// Layer of this menu alone, from 1. archeck overwrites it on every entry, so a layer chosen here
// does not carry over to the next visit.
std::int32_t arCheckLayer = 1;
// first and last are positions in the list of one kind, not element numbers. With set false CONT
// refuses to run until a range has been given.
constexpr CheckRange kArStartRange{
    .kind = arkindnumber(AreaSinkKind::kGiven), .first = 1, .last = 1, .set = false, .notice = {}};
CheckRange arRange = kArStartRange;

// What CONT hands the control report: layer, side (leaky: boundary), kind and positions.
struct ArSelection {
    ControlWindow window;
    // Side 1 or 2, but the boundary number when the selected kind is leaky; archeckcontrol
    // compares it with its loop variable in the same sense.
    int side = 1;
};
ArSelection arSelection;
// True only for a report asked with mode 2. arControlSection reads it to decide whether positions
// outside the window are skipped.
bool arWindowed = false;

int arCheckSide() {
    return isTrue(QvAr.artop) ? 1 : 2;
}

// Boundary b lies between layers b and b + 1, so the one above layer 3 is 2 and the one below it
// is 3. The outermost layers have no boundary on their far side and fall back to the nearest one:
// with 5 layers at most, layer 5 gives 4 for the boundary below.
int arCheckBoundary() {
    if (isTrue(QvAr.arleakup)) return arCheckLayer > 1 ? arCheckLayer - 1 : 1;
    return arCheckLayer < aqmaxlayers() ? arCheckLayer : aqmaxlayers() - 1;
}

// The kind of the menu's range (RANGE names it by its number).
AreaSinkKind arRangeKind() {
    return arkindof(arRange.kind);
}

// The list the menu's commands work on for a kind.
ArList arMenuList(AreaSinkKind kind) {
    // The last argument of arkindlist changes meaning with the kind: a boundary for leaky
    // elements, a side for the others. Passing a side for a leaky kind would pick the list of
    // boundary 1 or 2.
    return arkindlist(kind, arCheckLayer,
                      kind == AreaSinkKind::kLeaky ? arCheckBoundary() : arCheckSide());
}

std::string arLabel(int e) {
    return std::string(QvAr.arlabel[e].view());
}

// E field of 14 characters with 6 decimals in the 0.d form.
std::string arField14(double v) {
    return format::exponent(v, 14, 6, {'E', 0});
}

template <class Entry>
void arForRange(Entry&& entry) {
    // The list is looked up anew for each command, so it follows the present layer and switches.
    // entry receives the position i, which the user sees and types, and the element number
    // list.at(i), which indexes the arrays of QvAr.
    const ArList list = arMenuList(arRangeKind());
    const int end = arRange.listEnd(list.count);
    for (int i = arRange.first; i <= end; ++i) entry(i, list.at(i));
}

void arTitle() {
    // Upper, lower.
    static constexpr ArByKind<std::array<std::string_view, 2>> kArTitles{
        {AreaSinkKind::kGiven,
         {"GIVEN AREA ELEMENTS ON UPPER BOUNDARY OF LAYER ",
          "GIVEN AREA ELEMENTS ON LOWER BOUNDARY OF LAYER "}},
        {AreaSinkKind::kResistance,
         {"RESISTANCE AREA ELEMENTS ON UPPER BOUNDARY OF LAYER ",
          "RESISTANCE AREA ELEMENTS ON LOWER BOUNDARY OF LAYER "}},
        {AreaSinkKind::kMultiResistance,
         {"MULTI-RESISTANCE AREA ELEMENTS ON UPPER BOUNDARY OF LAYER ",
          "MULTI-RESISTANCE AREA ELEMENTS ON LOWER BOUNDARY OF LAYER "}},
        {AreaSinkKind::kLeaky,
         {"LEAKY ELEMENT ON THE UPPER BOUNDARY OF LAYER ",
          "LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER "}},
    };
    const AreaSinkKind kind = arRangeKind();
    // Must follow the same switches as arMenuList, or the heading would name another boundary than
    // the list printed under it. Leaky elements ignore artop and the other kinds ignore arleakup.
    const bool upper = kind == AreaSinkKind::kLeaky ? isTrue(QvAr.arleakup) : arCheckSide() == 1;
    luwrite(kOutput, {std::string(kArTitles[kind][upper ? 0 : 1]) + fieldI(arCheckLayer, 4)});
}

MenuStep arDischargeCommand() {
    if (!arRange.listable()) return MenuStep::Stay;
    arTitle();
    // The running sum starts at zero for each command and covers only the range, not the whole
    // list: discharges 2, 3 and 4 with a range of 2 to 3 print sums 3 and 7.
    float sum = 0.0f;
    arForRange([&](int i, int e) {
        // Factor 6.2831855 is 2 pi. The sum of artrap1 and artrap2 enters as one factor, and the
        // sign of arsigma carries through to the printed discharge.
        const float q = ((QvAr.arsigma[e] * QvAr.arscale[e]) * 6.2831855f) *
                        (QvAr.artrap1[e] + QvAr.artrap2[e]);
        sum += q;
        luwrite(kOutput, {"NR,Q,QSUM " + fieldI(i, 4) + " " + arField14(q) + arField14(sum) + " " +
                          arLabel(e)});
    });
    return MenuStep::Stay;
}

MenuStep arCornersCommand() {
    if (!arRange.listable()) return MenuStep::Stay;
    arTitle();
    arForRange([](int i, int e) {
        const auto& z = QvAr.arz[e];
        const auto pair = [](ComplexF a, ComplexF b) {
            return arField14(a.real()) + arField14(a.imag()) + "  " + arField14(b.real()) +
                   arField14(b.imag());
        };
        luwrite(kOutput, {"NR " + fieldI(i, 4) + "  " + arLabel(e), " Z1,Z2  " + pair(z[0], z[1]),
                          " Z3,Z4  " + pair(z[2], z[3])});
    });
    return MenuStep::Stay;
}

MenuStep arBoundaryValuesCommand() {
    if (!arRange.listable()) return MenuStep::Stay;
    arTitle();
    arForRange([](int i, int e) {
        const QvArRecord& s = QvAr;
        // The kind is the same for the whole range, so each pass takes the same case. Column 0 of
        // arres and arhead serves the single-valued kinds; only multi-resistance elements print
        // column 1 as well.
        switch (arRangeKind()) {
            case AreaSinkKind::kGiven:
                luwrite(kOutput, {"NR,STRENGTH/UNIT AREA " + fieldI(i, 4) + fieldE(s.arsigma[e]) +
                                  " " + arLabel(e)});
                break;
            case AreaSinkKind::kResistance:
                luwrite(kOutput, {"NR,RESIST,HEAD,THICK " + fieldI(i, 4) + fieldE(s.arres[e][0]) +
                                      fieldE(s.arhead[e][0]) + fieldE(s.arthick[e]),
                                  blanks(21) + blanks(4) + arLabel(e)});
                break;
            case AreaSinkKind::kMultiResistance:
                luwrite(kOutput, {"NR,RESIST1,RESIST2     " + fieldI(i, 4) + fieldE(s.arres[e][0]) +
                                      fieldE(s.arres[e][1]) + " " + arLabel(e),
                                  "   HEAD1  ,HEAD2       " + blanks(4) + fieldE(s.arhead[e][0]) +
                                      fieldE(s.arhead[e][1]),
                                  "   SEP.HEAD,THICKNESS  " + blanks(4) + fieldE(s.arsephead[e]) +
                                      fieldE(s.arthick[e])});
                break;
            case AreaSinkKind::kLeaky:
                luwrite(kOutput, {"NR,RESISTANCE,POROSITY " + fieldI(i, 4) + fieldE(s.arres[e][0]) +
                                  fieldE(s.arpor[e]) + " " + arLabel(e)});
                break;
        }
    });
    return MenuStep::Stay;
}

MenuStep arRangeCommand() {
    // The callback counts the list of the kind just typed, not of the kind still held in arRange,
    // so the new positions are checked against the list they will index.
    arRange.read(
        "GIVE RESI MRES LEAK $", [](int kind) { return arMenuList(arkindof(kind)).count; },
        " SUCH AREASINKS+++");
    return MenuStep::Stay;
}

// Needed after any change of layer, side or boundary: the range was given against one list and the
// new list may be shorter or empty.
void arFitRange() {
    arRange.fit(arMenuList(arRangeKind()).count);
}

MenuStep arLayerCommand() {
    // Read into a copy, so that a bad parameter leaves the menu's layer as it was. The accepted
    // number still passes through aqchecklayer before it is stored.
    std::int32_t layer = arCheckLayer;
    matchsetint(layer, 2);
    if (!isTrue(Match.LERROR)) arCheckLayer = aqchecklayer(layer);
    arFitRange();
    return MenuStep::Stay;
}

MenuStep arControlCommand() {
    if (!arRange.set) {
        rangeFirstForCommand();
        return MenuStep::Stay;
    }
    const AreaSinkKind kind = arRangeKind();
    // A given strength has no head condition to compare, so there is nothing to report.
    if (kind == AreaSinkKind::kGiven) return MenuStep::Stay;
    // Copies the range instead of pointing at it; arSelection is read only in mode 2, so the call
    // below has to come after both assignments.
    arSelection.window = {arCheckLayer, arRange.kind, arRange.first, arRange.last};
    arSelection.side = kind == AreaSinkKind::kLeaky ? arCheckBoundary() : arCheckSide();
    archeckcontrol(2);
    return MenuStep::Stay;
}

MenuStep arBoxCommand() {
    std::int32_t box = 0;
    matchsetint(box, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    const int outside = sboutside();
    // The message does not end the command: the line with the count still follows, and shows 0 for
    // such a number.
    if (box > outside) {
        luwrite(kErrors, {"BOX NUMBER TOO LARGE, THERE ARE ONLY " + fieldI(outside, 4) + " BOXES"});
    }
    // A number that names no box of the current layout counts nothing.
    const bool listed = box >= 1 && box <= std::min(outside, kMaxBoxSlots) && arCheckLayer >= 1 &&
                        arCheckLayer <= QvArRecord::kLayers;
    const int count =
        listed
            ? QvAr.arboxcount[static_cast<std::size_t>(box)][static_cast<std::size_t>(arCheckLayer)]
            : 0;
    luwrite(kOutput, {"LAYER " + fieldI(arCheckLayer, 4) + " BOX " + fieldI(box, 4) +
                      " NR. OF ELEMENTS: " + fieldI(count, 5)});
    return MenuStep::Stay;
}

void arCheckHeader() {
    arRange.notice.report();
    luwrite(kMessages,
            {"\\\\\\  Module=CHECK; Layer=" + fieldI(arCheckLayer, 4) +
                 "   Level=2    Routine=AREA ELMT CHECK   ///",
             "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL><HELP><RETURN>",
             "<RANGE>(<GIVEN>/<RESIS>/<MRESIS>/<LEAK>,NR1)[NR2]<CORNERS><DISCHARGE><BVAL>",
             "<BOX>(NR)"});
}

// The table is built once, at the first call, and holds no state of its own. The commands read the
// layer, range and switches when they run, so later changes are seen without rebuilding it.
const Menu& arCheckMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN AREL-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN AREL-CHECK+++"},
        .entryPath = "check#arel#",
        .header = arCheckHeader,
        .commands = {{"SUMM", stay<archecksummary>},
                     {"CONT", arControlCommand},
                     {"DISC", arDischargeCommand},
                     {"CORN", arCornersCommand},
                     {"BVAL", arBoundaryValuesCommand},
                     {"RANG", arRangeCommand},
                     {"HELP", [] { return showHelp("QvArChck.hlp"); }},
                     {"LAYO",
                      [] { return checklayout(FamilyId::kAreaSink, arCheckLayer, QvAr.nar > 0); }},
                     {"PAGE", checkpage},
                     {"TOP", [] { return chooseSide(QvAr.artop, kTrue, arFitRange); }},
                     {"BOTT", [] { return chooseSide(QvAr.artop, kFalse, arFitRange); }},
                     {"LAYE", arLayerCommand},
                     {"LKUP",
                      [] {
                          elementleakup(QvAr.arleakup, "BOUNDARY FOR LEAKY ELEMENTS SET TO THE");
                          // arleakup decides which boundary arCheckBoundary returns, so switching
                          // it can put another leaky list under the range.
                          arFitRange();
                          return MenuStep::Stay;
                      }},
                     {"BOX", arBoxCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// One section of the control report: the list of a kind on a side of a layer (leaky: on a
// boundary, shown as the layer above it and "BOTTOM"). Where variable density is on, FIDIF
// carries the density correction and its heading says so.
template <class Row>
void arControlSection(AreaSinkKind kind, int layer, int sideOrBoundary, std::string_view title,
                      Row&& row) {
    // An empty list returns before the heading, so the report shows only combinations that have
    // elements.
    const ArList list = arkindlist(kind, layer, sideOrBoundary);
    if (list.count == 0) return;
    const bool leaky = kind == AreaSinkKind::kLeaky;
    const bool bottom = leaky || sideOrBoundary == 2;
    const bool density = leaky ? vqseparatingactive(layer) : isTrue(lfvqactive(layer));
    luwrite(kOutput,
            {std::string(title) + fieldI(layer, 4) + " BOUNDARY= " + (bottom ? "BOTTOM" : "TOP   "),
             std::string(density ? "   XCONTROL     YCONTROL FIDIFDENSCOR "
                                 : "   XCONTROL     YCONTROL     FIDIF    ") +
                 " LEAK*RESIS   LEAK"});
    for (int j = 1; j <= list.count; ++j) {
        // The window holds positions in this list. archeckcontrol has already checked kind, side
        // and layer, without which position 3 would be printed from every list that has one.
        if (arWindowed && !arSelection.window.holds(j)) continue;
        const int e = list.at(j);
        const ComplexF p = QvAr.arzc[e];
        // row returns the corrected head difference, the leakage and the resistance. The condition
        // is met when FIDIF equals LEAK*RESIS: a difference of 2 over resistance 100 needs a
        // leakage of 0.02.
        const auto [fidif, leak, resistance] = row(e, p);
        luwrite(kOutput, {fieldE(p.real(), 12, 4) + fieldE(p.imag(), 12, 4) + fieldE(fidif) +
                          fieldE(leak * resistance) + fieldE(leak) + " " + arLabel(e)});
    }
}

// The order of the fields matters: the rows fill them by position and arControlSection unpacks
// them by position.
struct ArControlValues {
    float fidif;
    float leak;
    float resistance;
};

// A head difference less the density correction of element e, subtracted in double precision.
float arCorrected(float difference, int e) {
    return static_cast<float>(static_cast<double>(difference) - ardensitycorrection(e));
}

}  // namespace

void archeck() {
    // Starts from the engine's current layer. The range is not reset here, so one given on an
    // earlier visit is still in arRange.
    arCheckLayer = mngetlayer();
    arRange.notice.clear();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    arCheckMenu().run();
}

void archeckcontrol(int mode) {
    // Set on every call, before the early return, so that a report over all elements is never
    // narrowed by the window of an earlier CONT.
    arWindowed = mode == 2;
    if (QvAr.nar == 0) return;
    luwrite(kOutput, {"CONTROL POINTS FOR AREA ELEMENTS"});
    const int layers = aqnlayers();
    // The layer is not compared for leaky elements: the menu may have reached boundary b from
    // layer b or from layer b + 1, and the boundary in side already fixes the list.
    const auto selected = [](AreaSinkKind kind, int layer, int side) {
        const ArSelection& s = arSelection;
        return !arWindowed || (s.window.kind == arkindnumber(kind) && s.side == side &&
                               (kind == AreaSinkKind::kLeaky || s.window.layer == layer));
    };
    struct ArHeadKind {
        AreaSinkKind kind;
        std::string_view title;
    };
    static constexpr std::array<ArHeadKind, 2> kArHeadKinds{{
        {AreaSinkKind::kResistance, "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER= "},
        {AreaSinkKind::kMultiResistance, "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD  LAYER= "},
    }};
    for (const ArHeadKind& head : kArHeadKinds) {
        const AreaSinkKind kind = head.kind;
        for (int layer = 1; layer <= layers; ++layer) {
            for (int side = 1; side <= 2; ++side) {
                if (!selected(kind, layer, side)) continue;
                arControlSection(kind, layer, side, head.title, [&](int e, ComplexF p) {
                    // Faces are numbered from the top down, so layer L has face L on top and L + 1
                    // at its base: layer 3, side 2 gives face 4.
                    const float leak = mnleakagesp(layer, layer + side - 1, p, 0.0f);
                    const auto h = static_cast<float>(vqfacehead(layer, Complex(p), side));
                    // Written as a negated comparison so that an undefined head takes the second
                    // pair, as arUpperBranch does in the equations. A head equal to the separating
                    // head takes the first pair.
                    const bool upper =
                        kind == AreaSinkKind::kMultiResistance && !(h <= QvAr.arsephead[e]);
                    const float c = QvAr.arres[e][upper ? 1 : 0];
                    const float g = QvAr.arhead[e][upper ? 1 : 0];
                    // The sign turns with the side so that the difference can be set against leak
                    // times resistance: on top it is h - g, at the base g - h. Heads 12 and given
                    // 10 give 2 on top and -2 at the base.
                    return ArControlValues{arCorrected(side == 1 ? h - g : g - h, e), leak, c};
                });
            }
        }
    }
    // Stops at layers - 1, since a boundary needs a layer on both sides; with a single layer no
    // leaky section is written.
    for (int b = 1; b <= layers - 1; ++b) {
        if (!selected(AreaSinkKind::kLeaky, b, b)) continue;
        arControlSection(
            AreaSinkKind::kLeaky, b, b, "LEAKY ELEMENTS;  LAYER= ", [&](int e, ComplexF p) {
                // Both layers meet at face b + 1, the base of b and the top of b + 1. The leakages
                // of the two are added and one arsigma taken off, exactly as araccuracy does, so
                // the two reports have to change together.
                const float leak = mnleakagesp(b, b + 1, p, 0.0f) +
                                   mnleakagesp(b + 1, b + 1, p, 0.0f) - QvAr.arsigma[e];
                const auto upper = static_cast<float>(vqfacehead(b, Complex(p), 2));
                const auto lower = static_cast<float>(vqfacehead(b + 1, Complex(p), 1));
                return ArControlValues{arCorrected(lower - upper, e), leak, QvAr.arres[e][0]};
            });
    }
}

void archecksummary() {
    const QvArRecord& s = QvAr;
    luwrite(kOutput, {"AREL SUMMARY",
                      "TOTAL NUMBER OF AREA ELEMENTS                    "
                      "           :" +
                          fieldI(s.nar, 4)});
    // The kinds on the sides of the layers: the texts at the top and at the bottom.
    struct ArSummaryKind {
        AreaSinkKind kind;
        std::array<std::string_view, 2> text;
    };
    static constexpr std::array<ArSummaryKind, 3> kArSummaryKinds = {{
        {AreaSinkKind::kGiven,
         {" WITH GIVEN INFILTRATION SPECIFIED"
          " AT TOP    :",
          " WITH GIVEN INFILTRATION SPECIFIED"
          " AT BOTTOM :"}},
        {AreaSinkKind::kResistance,
         {" WITH RESISTANCE SPECIFIED AT TOP "
          "           :",
          " WITH RESISTANCE SPECIFIED AT BOTT"
          "OM         :"}},
        {AreaSinkKind::kMultiResistance,
         {" WITH MULTI-RESISTANCE SPECIFIED A"
          "T TOP      :",
          " WITH MULTI-RESISTANCE SPECIFIED A"
          "T BOTTOM   :"}},
    }};
    const int layers = aqnlayers();
    for (int layer = 1; layer <= layers; ++layer) {
        for (int side = 1; side <= 2; ++side) {
            for (const auto& [kind, text] : kArSummaryKinds) {
                const int count = arkindlist(kind, layer, side).count;
                if (count == 0) continue;
                luwrite(kOutput,
                        {"  IN LAYER " + fieldI(layer, 4) +
                         std::string(text[static_cast<std::size_t>(side - 1)]) + fieldI(count, 4)});
            }
        }
    }
    // Boundary 1 is looked at even with a single layer in use, so leaky elements stored there
    // still show in the summary.
    for (int b = 1; b <= std::max(layers - 1, 1); ++b) {
        const int count = arkindlist(AreaSinkKind::kLeaky, b, b).count;
        if (count == 0) continue;
        // Prints the face number, not the index of the list: leaky elements of b = 2 lie between
        // layers 2 and 3 and are reported as boundary 3.
        luwrite(kOutput, {"  IN BOUNDARY " + fieldI(b + 1, 4) +
                          " WITH LEAKAGE SPECIFIED        "
                          "           :" +
                          fieldI(count, 4)});
    }
    luwrite(kOutput, {"MAXIMUM NUMBER OF AREA ELEMENTS                  "
                      "           :" +
                      fieldI(QvArRecord::kMaxElements, 4)});
}

// Leaves arCheckLayer out, because archeck sets it before the menu can read it.
void archeckreset() {
    arRange = kArStartRange;
    arSelection = ArSelection{};
    arWindowed = false;
}

}  // namespace zyfon
