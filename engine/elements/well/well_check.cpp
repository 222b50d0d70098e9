/*
 * Runs the interactive check of the wells and writes its reports. wlcheck takes over the active
 * layer and runs the menu, whose commands share three file-level values: the layer, the selected
 * range and the control window. RANGE picks a kind and a stretch of that kind's list, and the
 * listing commands then walk it. CONTROL copies layer and range into the window before calling
 * wlcheckcontrol, which can also be called from outside for all wells. Range and window outlast a
 * visit to the menu, until wlcheckreset.
 */
#include "engine/elements/well/well_check.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

// The kinds in the order of RANGE's words, which numbers them for the range and the control window.
constexpr std::array<WellKind, 4> kRangeKinds{WellKind::kGiven, WellKind::kHead,
                                              WellKind::kTransient, WellKind::kMultiAquifer};

// Positions count from 1 and must lie in 1 to 4: position 2 reads index 1, which is kHead.
WellKind wellKind(int position) {
    return kRangeKinds[static_cast<std::size_t>(position - 1)];
}

// The layer the commands work on; the active layer at every entry.
std::int32_t wellCheckLayer = 1;
// The range of RANGE, kept from one visit to the next.
CheckRange wellRange;
// Written by wellControlCommand and read by the control reports in modes 2 and 4 only; in other
// modes its content does not matter.
ControlWindow wellControlWindow;

// The lists of the kinds, in the order of RANGE's words.
const std::array<KindList<QvWlRecord>, 4> kWellCheckKinds{{{&QvWl.ngiven, &QvWl.lstgiven},
                                                           {&QvWl.nhead, &QvWl.lsthead},
                                                           {&QvWl.ntrans, &QvWl.lsttrans},
                                                           {&QvWl.nmulti, &QvWl.lstmulti}}};

// Uses the same numbering from 1 as wellKind, so the two tables must keep the same order of kinds.
const KindList<QvWlRecord>& wellKindList(int kind) {
    return kWellCheckKinds[static_cast<std::size_t>(kind - 1)];
}

std::string wellCheckLabel(int slot) {
    return std::string(QvWl.wllabel[slot].view());
}

// Discharges as entered: stored ones carry the discharge factor.
float entered(float stored) {
    // With a factor of 2, a stored discharge of 300 is shown as 150.
    return stored / QvWl.wlfactor;
}

// The "0.dddddd" form some well columns keep.
std::string leadingZero(double value) {
    return format::exponent(value, 14, 6, {'E', 0});
}

// Only head-specified and multi-aquifer wells have a computed head to compare with something, so
// with another kind selected the command only reports that a range is needed first.
MenuStep wellControlCommand() {
    const WellKind kind = wellKind(wellRange.kind);
    if (kind != WellKind::kHead && kind != WellKind::kMultiAquifer) {
        rangeFirstForCommand();
        return MenuStep::Stay;
    }
    // The window must be filled before the call, because wlcheckcontrol receives only the mode and
    // takes layer, kind and limits from here.
    wellControlWindow = {wellCheckLayer, wellRange.kind, wellRange.first, wellRange.last};
    wlcheckcontrol(2);
    return MenuStep::Stay;
}

MenuStep wellDischargeCommand() {
    if (!wellRange.listable()) return MenuStep::Stay;
    luwrite(kOutput, {"LAYER NUMBER " + fieldI(wellCheckLayer, 4)});
    // The callback gets two numbers: i is the position in the layer's list, which is printed, and
    // n is the slot, which indexes the record.
    wellRange.forEach<QvWlRecord>(kWellCheckKinds, wellCheckLayer, [](int i, int n) {
        if (wellKind(wellRange.kind) != WellKind::kMultiAquifer) {
            luwrite(kOutput, {"NR,DISCHARGE " + fieldI(i, 4) + leadingZero(entered(QvWl.qw[n])) +
                              " " + wellCheckLabel(n)});
            return;
        }
        const int k = QvWl.nlmulti[n];
        luwrite(kOutput, {"NR,NR OF AQUIFERS,DISCHARGE " + fieldI(i, 4) + " " + fieldI(k, 3) +
                          fieldE(entered(QvWl.qmulti[n])) + blanks(2) + wellCheckLabel(n)});
        // The parts of a multi-aquifer well occupy consecutive slots from the top layer down. A
        // well in slot 7 with three parts under layer 2 has slots 7, 8 and 9 in layers 2, 3 and 4.
        for (int j = 1; j <= k; ++j) {
            const int layer = wellCheckLayer + j - 1;
            luwrite(kOutput,
                    {"LAYER,DISCHARGE,HEAD " + fieldI(layer, 4) +
                     fieldE(entered(QvWl.qw[n + j - 1])) + fieldE(mnheadsp(layer, QvWl.zw[n]))});
        }
    });
    return MenuStep::Stay;
}

MenuStep inputCommand() {
    if (!wellRange.listable()) return MenuStep::Stay;
    const WellKind kind = wellKind(wellRange.kind);
    const std::string layerLine = "LAYER NUMBER = " + fieldI(wellCheckLayer, 4);
    // Given wells get the layer line without column titles. Multi-aquifer wells get no heading at
    // all, since each entry names its own layers.
    if (kind == WellKind::kGiven) luwrite(kOutput, {layerLine});
    if (kind == WellKind::kHead) {
        luwrite(kOutput, {layerLine, " NR" + blanks(13) + "XW" + blanks(12) + "YW" + blanks(10) +
                                         "HEAD" + blanks(8) + "RADIUS" + blanks(6) + "LABEL"});
    }
    if (kind == WellKind::kTransient) {
        luwrite(kOutput, {layerLine, " NR" + blanks(11) + "XW" + blanks(10) + "YW" + blanks(3) +
                                         "DISCHARGE" + blanks(4) + "START T" + blanks(5) +
                                         "RADIUS" + blanks(6) + "LABEL"});
    }
    wellRange.forEach<QvWlRecord>(kWellCheckKinds, wellCheckLayer, [kind](int i, int n) {
        const ComplexF z = QvWl.zw[n];
        switch (kind) {
            case WellKind::kGiven:
                luwrite(kOutput,
                        {fieldI(i, 4) + fieldXY(z) + fieldE(QvWl.rw[n]) + " " + wellCheckLabel(n)});
                break;
            case WellKind::kHead:
                luwrite(kOutput, {fieldI(i, 4) + fieldXY(z) + fieldE(QvWl.hw[n]) +
                                  fieldE(QvWl.rw[n]) + " " + wellCheckLabel(n)});
                break;
            case WellKind::kTransient:
                // For a transient well hw holds the start time, not a head, which is why it
                // appears under START T. The narrower fields make room for the extra column.
                luwrite(kOutput, {fieldI(i, 4) + fieldE(z.real(), 12, 4) + fieldE(z.imag(), 12, 4) +
                                  fieldE(entered(QvWl.qw[n]), 12, 4) + fieldE(QvWl.hw[n], 11, 4) +
                                  fieldE(QvWl.rw[n], 11, 4) + " " + wellCheckLabel(n)});
                break;
            default:
                // The last layer is the top layer plus the number of parts less one: top layer 2
                // with three parts ends at layer 4.
                luwrite(kOutput, {"MULTI-AQUIFER WELL IN LAYERS " + fieldI(wellCheckLayer, 4) +
                                      " THROUGH " + fieldI(wellCheckLayer + QvWl.nlmulti[n] - 1, 4),
                                  "AT " + fieldXY(z) + " OF RADIUS " + fieldE(QvWl.rw[n]),
                                  "AND WITH LABEL " + blanks(14) + wellCheckLabel(n)});
                break;
        }
    });
    return MenuStep::Stay;
}

MenuStep wellRangeCommand() {
    // The callback supplies the number of wells of the chosen kind in the current layer, so the
    // range is read against the list it will later index.
    wellRange.read(
        "GIVE HEAD TIME MULT $", [](int kind) { return wellKindList(kind).count(wellCheckLayer); },
        " SUCH WELLS+++");
    return MenuStep::Stay;
}

MenuStep wellLayerCommand() {
    matchsetint(wellCheckLayer, 2);
    mnputlayer(wellCheckLayer, kTrue, kTrue);
    // The range survives a change of layer, but the new layer may list fewer wells of that kind.
    // It is therefore fitted to the new count, after wellCheckLayer has changed.
    wellRange.fit(wellKindList(wellRange.kind).count(wellCheckLayer));
    return MenuStep::Stay;
}

void wellCheckHeader() {
    wellRange.notice.report();
    luwrite(kMessages, {"\\\\\\  Module=CHECK  Layer " + fieldI(wellCheckLayer, 4) +
                            "   Level=2    Routine=WELL CHECK        ///",
                        "<SUMMARY><LAYER>(NR)<RANGE>(<GIVEN>/<HEAD>/<TIME><MULTI>),NR1)[NR2]<HELP>",
                        "<CONTROL><INPUT><DISCHARGE><LAYOUT><PAGE><RETURN>"});
}

const Menu& wellCheckMenu() {
    // Built on the first call and reused on later visits. The commands read the file-level state
    // when they run, so nothing in the menu goes stale.
    static const Menu menu({
        .messages = MenuMessages::tight("WELL-CHECK"),
        .entryPath = "check#well#",
        .header = wellCheckHeader,
        .commands = {{"SUMM", stay<wlchecksummary>},
                     {"CONT", wellControlCommand},
                     {"DISC", wellDischargeCommand},
                     {"INPU", inputCommand},
                     {"RANG", wellRangeCommand},
                     {"LAYO",
                      [] { return checklayout(FamilyId::kWell, wellCheckLayer, QvWl.nwl > 0); }},
                     {"PAGE", checkpage},
                     {"HELP", [] { return showHelp("QvWlChck.hlp"); }},
                     {"LAYE", wellLayerCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// The head-specified wells of the layer at their control point on the circumference.
void headWellControl(int layer, bool windowed) {
    for (int i = 1; i <= QvWl.nhead[layer]; ++i) {
        // The window holds positions in the layer's list, so i is tested, while the report below
        // prints the slot n.
        if (windowed && !wellControlWindow.holds(i)) continue;
        const int n = QvWl.lsthead[layer][i];
        // The head is taken one radius east of the centre, where the solution places the well's
        // control point. A well at (100, 50) with radius 0.5 is checked at (100.5, 50).
        const ComplexF c(QvWl.zw[n].real() + QvWl.rw[n], QvWl.zw[n].imag());
        const float h = mnheadsp(layer, c);
        const float s = QvWl.hw[n];
        luwrite(kOutput, {"WELL NR, CONTROL POINT,LABEL     " + fieldI(n, 3) + fieldXY(c) +
                              blanks(2) + wellCheckLabel(n),
                          "COMPUTED HEAD,SPECIFIED HEAD,|ER|" + fieldE(h) + fieldE(s) +
                              fieldE(std::abs(h - s))});
    }
}

// Each screened layer of the multi-aquifer wells listed under the layer, against the lowest one.
void multiWellControl(int layer, bool windowed) {
    for (int i = 1; i <= QvWl.nmulti[layer]; ++i) {
        if (windowed && !wellControlWindow.holds(i)) continue;
        const int n = QvWl.lstmulti[layer][i];
        const int k = QvWl.nlmulti[n];
        const ComplexF c(QvWl.zw[n].real() + QvWl.rw[n], QvWl.zw[n].imag());
        // The head in the lowest screened layer is the reference for all parts, so the last pass
        // of the loop compares that layer with itself.
        const float bottom = mnheadsp(layer + k - 1, c);
        for (int j = 1; j <= k; ++j) {
            const int m = layer + j - 1;
            const float h = mnheadsp(m, c);
            luwrite(kOutput, {"LAYER,WELL NR,COORDINATES(X,Y) " + fieldI(m, 3) +
                                  fieldI(n + j - 1, 5) + fieldXY(c),
                              "LABEL                          " + wellCheckLabel(n)});
            const float base = aqbasesp(m, c);
            // A layer counts as wet only if its head stands at least wlminthick above its base.
            // With wlminthick 0.1, a base of 10 and a head of 10.05 the layer is reported as dry,
            // and no difference is given. A NaN head also ends in the dry branch, because the
            // comparison is then false.
            if (h - base >= QvWl.wlminthick) {
                luwrite(kOutput, {"HEAD,HEADBOTTOM,ABS DIFF       " + fieldE(h) + fieldE(bottom) +
                                  fieldE(std::abs(bottom - h))});
            } else {
                luwrite(kOutput, {"HEAD,BASE (DRY CONDITIONS)     " + fieldE(h) + fieldE(base)});
            }
        }
    }
}

}  // namespace

void wlcheck() {
    // The layer is fetched anew at each entry, whereas the range is kept and only its notice is
    // cleared.
    wellCheckLayer = mngetlayer();
    wellRange.notice.clear();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    wellCheckMenu().run();
}

void wlcheckcontrol(int mode) {
    if (QvWl.nwl == 0) return;
    const bool windowed = mode == 2 || mode == 4;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        // In a windowed mode a single layer passes this test, and its kind then selects one of the
        // two reports. Otherwise both reports run for every layer.
        if (windowed && layer != wellControlWindow.layer) continue;
        luwrite(kOutput, {"CONTROL: WELL - LAYER NUMBER " + fieldI(layer, 4)});
        if (!windowed || wellKind(wellControlWindow.kind) == WellKind::kHead)
            headWellControl(layer, windowed);
        if (!windowed || wellKind(wellControlWindow.kind) == WellKind::kMultiAquifer)
            multiWellControl(layer, windowed);
    }
}

void wlchecksummary() {
    luwrite(kOutput, {"MAXIMUM NUMBER OF WELLS              : " + fieldI(QvWlRecord::kMaxSlots, 5),
                      "FACTOR FOR GIVEN DISCHARGE = " + leadingZero(QvWl.wlfactor)});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const int given = QvWl.ngiven[layer];
        const int head = QvWl.nhead[layer];
        const int transient = QvWl.ntrans[layer];
        const int multi = QvWl.nmulti[layer];
        // Multi-aquifer wells are counted under their top layer only, so a well through three
        // layers adds one to the total there and nothing below.
        const int total = given + head + transient + multi;
        if (total == 0) continue;
        luwrite(kOutput, {" WELL SUMMARY - AQUIFER NR " + fieldI(layer, 4),
                          " TOTAL NUMBER OF WELLS               : " + fieldI(total, 5),
                          " WITH GIVEN STRENGTH                 : " + fieldI(given, 5),
                          " WITH HEAD SPECIFIED                 : " + fieldI(head, 5),
                          " TIME DEPENDENT                      : " + fieldI(transient, 5),
                          " MULTI-AQUIFER                       : " + fieldI(multi, 5)});
    }
}

void wlcheckreset() {
    // wellCheckLayer is left alone because wlcheck sets it on entry.
    wellRange = CheckRange{};
    wellControlWindow = ControlWindow{};
}

}  // namespace zyfon
