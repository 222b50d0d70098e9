/*
 * Prints the stored values of a range of line sinks and shows how well the solution meets their
 * conditions. lscheck runs a menu in which RANGE and LAYER set lineSinkRange and lsCheckLayer, and
 * the listing commands walk that range through forRange. CONTROL copies both into lsControlWindow
 * and calls lscheckcontrol, which works from the window and not from the range. The reports mostly
 * read QvLs, but resistanceRow calls lsheadfactor, which can write hprev and lshaveheads there.
 */
#include "engine/elements/linesink/linesink_check.h"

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
#include "engine/elements/linesink/linesink_equations.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

// RANGE and the control window number the kinds as LineSinkKind does.
constexpr int kindNumber(LineSinkKind kind) {
    return static_cast<int>(kind);
}

// The layer the commands work on; the active layer at every entry.
std::int32_t lsCheckLayer = 1;
// The range of RANGE, kept from one visit to the next.
constexpr CheckRange kLsStartRange{
    .kind = kindNumber(LineSinkKind::kGiven), .first = 1, .last = 1, .set = false, .notice = {}};
// Its positions count within one kind's list for one layer, so they mean nothing without kind and
// lsCheckLayer.
CheckRange lineSinkRange = kLsStartRange;

LineSinkKind rangeKind() {
    return static_cast<LineSinkKind>(lineSinkRange.kind);
}

// What CONTROL hands the control report, and whether the report last ran windowed.
ControlWindow lsControlWindow;
// lsControlWindow has an effect only while this is true; a full report leaves the window's
// contents in place.
bool lsWindowed = false;

// The lists of the kinds, in the order of the kind numbers.
const std::array<KindList<QvLsRecord>, 4> kLsCheckKinds{{{&QvLs.ngiven, &QvLs.lstgiven},
                                                         {&QvLs.nhead, &QvLs.lsthead},
                                                         {&QvLs.nres, &QvLs.lstres},
                                                         {&QvLs.nmres, &QvLs.lstmres}}};

const KindList<QvLsRecord>& lsKindList(int kind) {
    // Kinds count from 1 and the array from 0, so kind 3 (resistance) is entry 2. The kind must
    // lie in 1..4.
    return kLsCheckKinds[static_cast<std::size_t>(kind - 1)];
}

std::string lsCheckLabel(int slot) {
    return std::string(QvLs.lslabel[slot].view());
}

// Boundary values: E fields of 14 characters with 6 decimals.
std::string value14(double v) {
    return fieldE(v, 14, 6);
}

// Control columns: E fields of 12 characters with 4 decimals.
std::string value12(double v) {
    return fieldE(v, 12, 4);
}

// Calls entry(position, element) for the positions of the range that the layer's list holds.
template <class Entry>
void forRange(Entry&& entry) {
    // The range holds only kind and positions; the layer is added here, so the same range follows
    // the menu from layer to layer.
    lineSinkRange.forEach<QvLsRecord>(kLsCheckKinds, lsCheckLayer, entry);
}

MenuStep lsControlCommand() {
    // Without a range there is nothing to copy into the window, so the user is told to give RANGE
    // first.
    if (!lineSinkRange.set) {
        rangeFirstForCommand();
        return MenuStep::Stay;
    }
    // A given strength is input, not the answer to a condition, so the control report has no
    // section for this kind.
    if (rangeKind() == LineSinkKind::kGiven) return MenuStep::Stay;
    // A copy, so a later RANGE or LAYER does not move the window until CONTROL is given again.
    lsControlWindow = {lsCheckLayer, lineSinkRange.kind, lineSinkRange.first, lineSinkRange.last};
    lscheckcontrol(2);
    return MenuStep::Stay;
}

MenuStep dischargeCommand() {
    if (!lineSinkRange.listable()) return MenuStep::Stay;
    // Strength is discharge per unit length, so Q is strength times length: 0.5 over a length of
    // 40 gives 20. The length comes from the end points. The number printed is the slot e, whereas
    // ENDS and BVAL print the position i in the kind's list.
    forRange([](int, int e) {
        const ComplexF d = QvLs.zls[e][0] - QvLs.zls[e][1];
        const auto length = static_cast<float>(std::abs(Complex(d)));
        const float q = QvLs.qls[e] * length;
        luwrite(kOutput,
                {"LAYER,NR,LEN,STR,Q" + fieldI(lsCheckLayer, 3) + fieldI(e, 3) + fieldE(length) +
                 fieldE(QvLs.qls[e]) + fieldE(q) + " " + lsCheckLabel(e)});
    });
    return MenuStep::Stay;
}

MenuStep lsEndsCommand() {
    if (!lineSinkRange.listable()) return MenuStep::Stay;
    luwrite(kOutput, {"LAYER,EL.NR,     XS            YS           XE           YE       LABEL"});
    forRange([](int i, int e) {
        luwrite(kOutput, {" " + fieldI(lsCheckLayer, 3) + blanks(4) + fieldI(i, 3) + " " +
                          fieldXY(QvLs.zls[e][0]) + fieldXY(QvLs.zls[e][1]) + lsCheckLabel(e)});
    });
    return MenuStep::Stay;
}

MenuStep lsBoundaryValuesCommand() {
    if (!lineSinkRange.listable()) return MenuStep::Stay;
    forRange([](int i, int e) {
        const std::string numbers = fieldI(lsCheckLayer, 3) + fieldI(i, 3);
        // Each kind stores its condition in different fields of the record, so the kind of the
        // range decides which are printed. The default case is multi-resistance, the one kind with
        // two resistances and a separation head.
        switch (rangeKind()) {
            case LineSinkKind::kGiven:
                luwrite(kOutput, {"LAYER,NR,STRENGTH [L^2/T] " + numbers + fieldE(QvLs.qls[e]) +
                                  " " + lsCheckLabel(e)});
                break;
            case LineSinkKind::kHead:
                luwrite(kOutput, {"LAYER,NR,HEAD " + numbers + value14(QvLs.hls[e]) + " " +
                                  lsCheckLabel(e)});
                break;
            case LineSinkKind::kResistance:
                luwrite(kOutput, {"LAYER,I,RESIST,HEAD " + numbers + value14(QvLs.cls1[e]) +
                                      value14(QvLs.hls[e]) + " " + lsCheckLabel(e),
                                  "  WIDTH             " + blanks(6) + value14(QvLs.wls[e])});
                break;
            default:
                luwrite(kOutput, {"LAYER,I,RESIST1,RES2  " + numbers + value14(QvLs.cls1[e]) +
                                      value14(QvLs.cls2[e]) + " " + lsCheckLabel(e),
                                  "  SEP HEAD,HEAD,WIDTH " + blanks(6) + value14(QvLs.hsep[e]) +
                                      value14(QvLs.hls[e]) + value14(QvLs.wls[e])});
                break;
        }
    });
    return MenuStep::Stay;
}

MenuStep lsRangeCommand() {
    // The order of these words fixes the kind number, GIVE 1 to MRES 4, so it must match
    // LineSinkKind and kLsCheckKinds. The callback gives the number of elements of a kind in the
    // current layer.
    lineSinkRange.read(
        "GIVE HEAD RESI MRES $", [](int kind) { return lsKindList(kind).count(lsCheckLayer); },
        " SUCH LINESINKS+++");
    return MenuStep::Stay;
}

// A word that is no number leaves the layer as it was: layer 0 names no layer's lists.
MenuStep lsLayerCommand() {
    // Reading into a copy keeps lsCheckLayer intact until the word has proved to be a number.
    std::int32_t layer = lsCheckLayer;
    matchsetint(layer, 2);
    if (!isTrue(Match.LERROR)) lsCheckLayer = aqchecklayer(layer);
    // The new layer may hold fewer elements of this kind, so the range is fitted to that count.
    // This also runs after a refused word, with the old layer's count.
    lineSinkRange.fit(lsKindList(lineSinkRange.kind).count(lsCheckLayer));
    return MenuStep::Stay;
}

void lsCheckHeader() {
    // Reported with the header, so a notice kept by the range appears before the next prompt.
    lineSinkRange.notice.report();
    luwrite(kMessages,
            {"\\\\\\  Module=CHECK; Layer=" + fieldI(lsCheckLayer, 4) +
                 "        Level=2  Routine=LINE-SINK CHECK///",
             "<SUMMARY><RANGE>(TYPE,NR1)[NR2] TYPE=<GIVEN>/<HEAD>/<RESISTANCE>/<MRESISTANCE>",
             "<LAYER>(NR)<CONTROL><ENDS><BVAL><DISCHARGE><LAYOUT><PAGE><HELP><RETURN>"});
}

const Menu& lineSinkCheckMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN LINESINK-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK-CHECK+++"},
        .entryPath = "check#linesink#",
        .header = lsCheckHeader,
        .commands = {{"SUMM", stay<lschecksummary>},
                     {"CONT", lsControlCommand},
                     {"DISC", dischargeCommand},
                     {"ENDS", lsEndsCommand},
                     {"BVAL", lsBoundaryValuesCommand},
                     {"RANG", lsRangeCommand},
                     {"LAYO",
                      [] { return checklayout(FamilyId::kLineSink, lsCheckLayer, QvLs.nls > 0); }},
                     {"PAGE", checkpage},
                     {"HELP", [] { return showHelp("QvLsChck.hlp"); }},
                     {"LAYE", lsLayerCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// The rows of one kind's section of the control report; header2 is its second header line.
template <class Row>
void section(int layer, LineSinkKind kind, const std::string& title, const std::string& header2,
             Row&& row) {
    const int count = lsKindList(kindNumber(kind)).count(layer);
    // Leaving before the title is printed keeps empty kinds, and kinds outside the window, from
    // showing a bare heading.
    if (count == 0 || (lsWindowed && lsControlWindow.kind != kindNumber(kind))) return;
    luwrite(kOutput, {title + fieldI(layer, 3), header2});
    for (int i = 1; i <= count; ++i) {
        // The window counts list positions, not slots: a window from 2 to 3 takes the second and
        // third entries whatever slots they name.
        if (lsWindowed && !lsControlWindow.holds(i)) continue;
        const int e = lsKindList(kindNumber(kind)).at(layer, i);
        luwrite(kOutput, {fieldI(e, 3) + row(e) + " " + lsCheckLabel(e)});
    }
}

// The resistance condition at the control point: the linearised condition the solution met
// ("DPHI/RHO-DFI/C"), the head difference over the resistance ("(FI-FIO)/C") and the leakage it
// should equal.
std::string resistanceRow(int layer, int e, LineSinkKind kind) {
    const ComplexF zc = QvLs.zcls[e];
    const float phi = mnphisp(layer, zc);
    const float h = aqheadfromphisp(layer, phi, zc);
    // hprev is the head about which the condition was linearised; phis is the potential that
    // belongs to it.
    const float hs = QvLs.hprev[e];
    const float phis = aqphifromheadsp(layer, hs, zc);
    // Mode 1 asks for the factor only. Mode 2 would store the new head in hprev and so shift the
    // point of linearisation from within a report.
    const float f = lsheadfactor(layer, e, kindNumber(kind), 1);
    float c = QvLs.cls1[e];
    if (kind == LineSinkKind::kMultiResistance && !(h <= QvLs.hsep[e])) c = QvLs.cls2[e];
    // When f is the secant factor c (phi - phis) / (h - hs), the first term is (h - hs) / c and
    // the sum equals the difference below. With h = 12, hs = 10, a specified head of 9 and c = 4:
    // 2/4 + 1/4 = 0.75 = 3/4.
    const float condition = (phi - phis) / f + (hs - QvLs.hls[e]) / c;
    const float difference = (h - QvLs.hls[e]) / c;
    const float top = aqtopsp(layer, zc);
    // The line sink's strength is spread over its width to give a flow per unit area, which can
    // then be added to the leakage of the other elements.
    const float leakage = QvLs.qls[e] / QvLs.wls[e] + mnleakagesumsp(layer, layer, zc, top);
    return value12(zc.real()) + value12(zc.imag()) + value12(condition) + value12(difference) +
           value12(leakage);
}

}  // namespace

void lscheck() {
    // Each entry starts from the model's active layer, while lineSinkRange keeps its earlier
    // choice.
    lsCheckLayer = mngetlayer();
    lineSinkRange.notice.clear();
    // Flags left by an earlier command would otherwise show up as an error of this menu.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    lineSinkCheckMenu().run();
}

void lscheckcontrol(int mode) {
    // Any other mode passes both tests and leaves lsWindowed as the last call set it.
    if (mode == 0) lsWindowed = false;
    if (mode == 2) lsWindowed = true;
    const std::string resistanceHeader =
        "NR    XCONTROL   YCONTROL  DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE";
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        if (lsWindowed && layer != lsControlWindow.layer) continue;
        // The head condition is checked directly: computed head, specified head and their absolute
        // difference. A computed 10.2 against 10 gives an error of 0.2.
        section(layer, LineSinkKind::kHead, "CONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER ",
                "NR    XCONTROL   YCONTROL  COMPUTED RFI SPECIFIED RFI   |ERROR|", [layer](int e) {
                    const ComplexF zc = QvLs.zcls[e];
                    const float hc = mnheadsp(layer, zc);
                    return value12(zc.real()) + value12(zc.imag()) + value12(hc) +
                           value12(QvLs.hls[e]) + value12(std::abs(hc - QvLs.hls[e]));
                });
        section(layer, LineSinkKind::kResistance,
                "CONTROL: LINE-SINK RESISTANCE ELEMENTS IN LAYER ", resistanceHeader,
                [layer](int e) { return resistanceRow(layer, e, LineSinkKind::kResistance); });
        section(layer, LineSinkKind::kMultiResistance,
                "CONTROL: LINE-SINK MULTI-RESISTANCE ELEMENTS IN LAYER ", resistanceHeader,
                [layer](int e) { return resistanceRow(layer, e, LineSinkKind::kMultiResistance); });
    }
}

void lschecksummary() {
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const int given = QvLs.ngiven[layer];
        const int head = QvLs.nhead[layer];
        const int resistance = QvLs.nres[layer];
        const int multi = QvLs.nmres[layer];
        // Layers without line sinks are left out; the limit after the loop is printed in any case.
        if (given + head + resistance + multi == 0) continue;
        luwrite(kOutput, {"LINE-SINK SUMMARY - TOTAL NUMBER OF LINE-SINKS IN AQUIFER NR " +
                          fieldI(layer, 4)});
        luwrite(kOutput, {"  WITH GIVEN STRENGTH                : " + fieldI(given, 5)});
        luwrite(kOutput, {"  WITH HEAD SPECIFIED                : " + fieldI(head, 5)});
        luwrite(kOutput, {"  WITH RESISTANCE SPECIFIED          : " + fieldI(resistance, 5)});
        luwrite(kOutput, {"  WITH MULTI-RESISTANCE SPECIFIED    : " + fieldI(multi, 5)});
    }
    luwrite(kOutput,
            {"MAXIMUM NUMBER OF LINE-SINKS         : " + fieldI(QvLsRecord::kMaxSlots, 5)});
}

void lscheckreset() {
    // lsCheckLayer needs no reset here because lscheck sets it on entry.
    lineSinkRange = kLsStartRange;
    lsControlWindow = ControlWindow{};
    lsWindowed = false;
}

}  // namespace zyfon
