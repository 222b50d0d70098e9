/*
 * Lets the user inspect the double-root elements of the model through a menu and prints their
 * control report. DRCHECK runs the menu on the active layer; RANG turns a kind and element numbers
 * into table positions, and the listing commands walk those positions through one shared template.
 * CONT copies the range into a window and calls DRCNTRL, which goes through layers, kinds and
 * elements and prints the values to compare at their control points. The range, the window and its
 * switch live at file level and outlast a visit until drcheckreset.
 */
#include "engine/elements/doubleroot/doubleroot_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"

namespace zyfon {

namespace {

constexpr ComplexF kI{0.0f, 1.0f};

// The menu's state: the layer (the active layer at every entry) and the range of element
// positions in the whole table, kept from one visit to the next.
struct DoubleRootRange {
    DoubleRootKind kind = DoubleRootKind::kCrack;
    int first = 1;
    int last = 1;
    bool set = false;
};
int drCheckLayer = 1;
DoubleRootRange range;
RangeNotice rangeNotice;
ControlWindow controlWindow;
// The last choice of DRCNTRL between the window (mode 2) and the whole model (mode 0); calls with
// other modes reuse it.
bool windowed = false;

std::string kindName(DoubleRootKind kind) {
    static constexpr DrByKind<std::string_view> kKindNames{
        {DoubleRootKind::kCrack, "CRACK  "},           {DoubleRootKind::kCanal, "CANAL  "},
        {DoubleRootKind::kLeakyWall, "LEAKY W"},       {DoubleRootKind::kDrain, "DRAIN  "},
        {DoubleRootKind::kImpermeableWall, "IMP. W."},
    };
    return std::string(kKindNames[kind]);
}

std::string label(int i) {
    return std::string(QvDr.element[i].label.view());
}

// The listings: without a range only the notice; else the layer line and entry(k) for the
// positions of the range that hold an element. entry returns false to stop the listing.
template <class Entry>
void listing(Entry&& entry) {
    if (!range.set) {
        // Only a request: drCheckHeader prints the notice when the menu next shows its header.
        rangeNotice.request();
        return;
    }
    luwrite(kOutput, {"LAYER NUMBER " + fieldI(drCheckLayer, 4)});
    // RANG stores positions even when it reports them as out of range, so the limits here keep k
    // between 1 and the element count.
    for (int k = std::max(range.first, 1); k <= std::min(range.last, QvDr.count); ++k) {
        if (!entry(k)) return;
    }
}

MenuStep drRangeCommand() {
    // The kinds' keywords in kind order: a keyword's place is its kind's number.
    std::int32_t number = 0;
    matchkey("CRAC CANA LEAK DRAI IMPE $", 2, number);
    if (isTrue(Match.LMISSING) || isTrue(Match.LERROR) || isTrue(Match.LEMPTY)) {
        return MenuStep::Stay;
    }
    const DoubleRootKind kind = drkindof(number);
    range.set = true;
    range.kind = kind;
    const std::int32_t el1 = matchint(3);
    std::int32_t el2 = el1;
    if (matchnwords() >= 4) el2 = matchint(4);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // Typed numbers count within the kind's group on this layer, the stored ones over the whole
    // table. For a group of 4 that starts at 7, highest is 10 and the entries 2 and 3 become 8 and
    // 9. An empty group puts highest below its start, so even element 1 is reported as out of
    // range.
    const int a = drgroupfirst(kind, drCheckLayer);
    const int highest = a + drgroupcount(kind, drCheckLayer) - 1;
    range.first = a + el1 - 1;
    range.last = a + el2 - 1;
    if (range.first > highest) {
        luwrite(kErrors, {"+++ STARTING ADDRESS OUT OF RANGE +++"});
    } else if (range.last > highest) {
        luwrite(kErrors, {"+++ ENDING ADDRESS OUT OF RANGE +++"});
    } else {
        luwrite(kOutput,
                {"LAYER= " + fieldI(drCheckLayer, 4) + "  TYPE=" + kindName(kind) +
                 "  START NR=" + fieldI(range.first, 4) + "   END NR=" + fieldI(range.last, 4)});
    }
    return MenuStep::Stay;
}

MenuStep endsCommand() {
    listing([](int k) {
        const DoubleRootElement& e = QvDr.element[k];
        luwrite(kOutput,
                {label(k) + "  EL NR=" + fieldI(k, 4) + ":",
                 "XSTART=" + fieldE(e.ends[0].real()) + "  YSTART=" + fieldE(e.ends[0].imag()),
                 "XEND=  " + fieldE(e.ends[1].real()) + "  YEND  =" + fieldE(e.ends[1].imag())});
        return true;
    });
    return MenuStep::Stay;
}

std::string poleHeading(int k) {
    const DoubleRootElement& e = QvDr.element[k];
    return label(k) + "  EL NR=" + fieldI(k, 4) + "  NR.POLES=" + fieldI(e.poles, 4) +
           "  ORDER OF POLES=" + fieldI(e.poleOrder, 4);
}

MenuStep polesCommand() {
    listing([](int k) {
        const DoubleRootElement& e = QvDr.element[k];
        if (e.poles == 0) return false;
        // A fraction of QvDr.radius: with radius 2 and poleRadius 1.5 the distance is 1 - 0.75 =
        // 0.25, and it is 0 when the two are equal.
        const float distance = 1.0f - e.poleRadius / QvDr.radius;
        luwrite(kOutput,
                {poleHeading(k), "DISTANCE FROM BOUNDARY IN REFERENCE PLANE=" + fieldE(distance)});
        for (int p = 1; p <= e.poles; ++p) {
            const ComplexF zeta = CFDRDL(k, p);
            const ComplexF z = drzfromzeta(k, zeta);
            luwrite(kOutput, {"POLE NR " + fieldI(p, 4) + "  CZPOLE=" + fieldXY(z),
                              blanks(14) + "CDELTA=" + fieldXY(zeta)});
        }
        return true;
    });
    return MenuStep::Stay;
}

MenuStep polynomialCommand() {
    listing([](int k) {
        const DoubleRootElement& e = QvDr.element[k];
        luwrite(kOutput,
                {"CENTRAL POLYNOMIAL COEFFICIENTS FOR EL NR " + fieldI(k, 4) + "  " + label(k)});
        const int s = QvDr.polynomialStart[k];
        std::string line;
        for (int j = 0; j < e.polynomialOrder; ++j) {
            line += fieldE(QvDr.polynomial[static_cast<std::size_t>(s + j)]);
            // Four coefficients go to a line, and the second test writes out a short last line: 6
            // coefficients give lines of 4 and 2.
            if (j % 4 == 3 || j == e.polynomialOrder - 1) {
                luwrite(kOutput, {line});
                line.clear();
            }
        }
        return true;
    });
    return MenuStep::Stay;
}

MenuStep poleCoefficientsCommand() {
    listing([](int k) {
        const DoubleRootElement& e = QvDr.element[k];
        if (e.poles == 0) return false;
        luwrite(kOutput, {poleHeading(k)});
        const int q = e.poleOrder;
        const auto value = [](float v) { return format::exponent(v, 14, 6, {'E', 0}); };
        for (int p = 1; p <= e.poles; ++p) {
            luwrite(kOutput, {"POLE NR " + fieldI(p, 4)});
            std::string line;
            for (int j = 0; j < q; ++j) {
                // The store holds q coefficients per pole, pole after pole. With poleStart 20 and
                // q = 3, pole 2 begins at 23, and j = 1 reads place 24.
                const ComplexF b =
                    QvDr.pole[static_cast<std::size_t>(QvDr.poleStart[k] + (p - 1) * q + j)];
                line += value(b.real()) + value(b.imag());
                if (j % 2 == 1 || j == q - 1) {
                    luwrite(kOutput, {line});
                    line.clear();
                }
            }
        }
        return true;
    });
    return MenuStep::Stay;
}

MenuStep boundaryValuesCommand() {
    const DoubleRootKind kind = range.kind;
    // Makes the column heading come out once, ahead of the first element listed. The lambda
    // captures it by reference, so clearing it in one call still holds in the next.
    bool first = true;
    listing([&](int k) {
        const DoubleRootElement& e = QvDr.element[k];
        const std::string start = label(k) + fieldI(k, 6) + blanks(4);
        switch (kind) {
            case DoubleRootKind::kCrack:
                if (first) {
                    luwrite(kOutput,
                            {"LABEL" + blanks(12) + "EL NR" + blanks(4) + "TRANSMISSIVITY" +
                             blanks(9) + "WIDTH" + blanks(6) + "POROSITY"});
                }
                luwrite(kOutput,
                        {start + fieldE(e.transmissivity) + fieldE(e.width) + fieldE(e.porosity)});
                break;
            case DoubleRootKind::kCanal:
                if (first) {
                    luwrite(kOutput, {"LABEL" + blanks(12) + "EL NR" + blanks(14) + "HEAD"});
                }
                luwrite(kOutput, {start + fieldE(e.head)});
                break;
            case DoubleRootKind::kLeakyWall:
                if (first) {
                    luwrite(kOutput, {"LABEL" + blanks(12) + "EL NR" + blanks(8) + "RESISTANCE" +
                                      blanks(9) + "WIDTH" + blanks(6) + "POROSITY"});
                }
                luwrite(kOutput,
                        {start + fieldE(e.resistance) + fieldE(e.width) + fieldE(e.porosity)});
                break;
            // Drains and impermeable walls have no values listed here, so the listing stops after
            // the layer line.
            default:
                return false;
        }
        first = false;
        return true;
    });
    return MenuStep::Stay;
}

MenuStep controlCommand() {
    if (!range.set) {
        rangeFirstForCommand();
        return MenuStep::Stay;
    }
    // A copy, so a later RANG or LAYE does not move the window until CONT is given again. Mode 2
    // also leaves the window switched on for later DRCNTRL calls that pass neither 0 nor 2.
    controlWindow = {drCheckLayer, drkindnumber(range.kind), range.first, range.last};
    DRCNTRL(2);
    return MenuStep::Stay;
}

MenuStep drLayerCommand() {
    // Starts from the layer in use, and a read error keeps it. The range is not worked out again:
    // its positions come from the layer that was set when RANG ran.
    std::int32_t layer = drCheckLayer;
    matchsetint(layer, 2);
    if (!isTrue(Match.LERROR)) drCheckLayer = aqchecklayer(layer);
    return MenuStep::Stay;
}

void drCheckHeader() {
    rangeNotice.report();
    luwrite(kMessages, {"\\\\\\  Module=CHECK; Layer=" + fieldI(drCheckLayer, 4) +
                            "   Level=2    Routine=DOUBLE-ROOT CHECK ///",
                        "<SUMMARY><LAYER>(NR)<RANGE>(<TYPE>EL1)[EL2]<ENDS><CONTROL>",
                        "<POLES><BVAL><0VAR><PVAR><LAYOUT><PAGE><HELP><RETURN>"});
}

const Menu& doubleRootCheckMenu() {
    static const Menu menu({
        .messages = MenuMessages::spaced("DRCHECK"),
        .entryPath = "check#droot#",
        .header = drCheckHeader,
        .commands = {{"SUMM", stay<drchecksummary>},
                     {"RANG", drRangeCommand},
                     {"ENDS", endsCommand},
                     {"CONT", controlCommand},
                     {"POLE", polesCommand},
                     {"0VAR", polynomialCommand},
                     {"PVAR", poleCoefficientsCommand},
                     {"HELP", [] { return showHelp("QvDrChck.hlp"); }},
                     {"BVAL", boundaryValuesCommand},
                     {"LAYO",
                      [] {
                          return checklayout(FamilyId::kDoubleRoot, drCheckLayer, QvDr.count > 0);
                      }},
                     {"PAGE", checkpage},
                     {"LAYE", drLayerCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// The control report of element k in layer l.
void reportElement(int l, int k) {
    const DoubleRootElement& e = QvDr.element[k];
    const DoubleRootKind kind = drelementkind(k);
    const ComplexF d = e.ends[1] - e.ends[0];
    const auto length = static_cast<float>(std::abs(Complex(d)));
    const ComplexF dir = d / length;
    // The kinds whose discharge is evaluated below are sampled a fraction of the length inside
    // both ends: with tolerance 0.01 an element from 0 to 100 is covered from 1 to 99. Canals and
    // drains, for which only heads are printed, keep the full length.
    const bool pulled = kind != DoubleRootKind::kCanal && kind != DoubleRootKind::kDrain;
    const float f = pulled ? QvDr.tolerance : 0.0f;
    const ComplexF za = e.ends[0] + f * d;
    const ComplexF zb = e.ends[1] - f * d;
    const int n = e.controlPoints;
    if (n <= 0) {
        // The element cannot be reported; the others still are.
        luwrite(kErrors, {"ILLEGAL NR OF CONTROL POINTS IN DRCNTRL"});
        return;
    }
    const bool drain = kind == DoubleRootKind::kDrain;
    // n points that include both ends span n - 1 steps: 5 points over 0 to 100 stand at 0, 25, 50,
    // 75 and 100. A drain skips its start, whose head serves as the reference below, so its 5
    // points stand at 20, 40, 60, 80 and 100.
    int steps = drain ? n : n - 1;
    // A single point on a kind other than a drain would give 0 steps and a division by zero; 2
    // steps with t = m = 1 put it at the midpoint.
    if (steps == 0) steps = 2;
    const ComplexF step = (zb - za) / static_cast<float>(steps);
    static constexpr DrByKind<std::string_view> kHeadings{
        {DoubleRootKind::kCrack, "CONTROL: DROOT FOR CRACK (FAC=TRANSMISSIVITY/PERM)"},
        {DoubleRootKind::kCanal, "CONTROL: DROOT FOR CANAL"},
        {DoubleRootKind::kLeakyWall, "CONTROL: DROOT FOR LEAKY WALL (FAC=RESISTANCE*PERM)"},
        {DoubleRootKind::kDrain, "CONTROL: DROOT FOR DRAIN"},
        {DoubleRootKind::kImpermeableWall, "CONTROL: DROOT FOR IMPERMEABLE WALL"},
    };
    luwrite(kOutput, {kHeadings[kind]});
    for (int m = 1; m <= n; ++m) {
        const int t = !drain && n > 1 ? m - 1 : m;
        const ComplexF zc = za + static_cast<float>(t) * step;
        // Offset at right angles to the element, 1e-5 of its length to either side, so that the
        // difference of the two potentials is the jump across it.
        const ComplexF o = kI * dir * (1e-5f * length);
        const ComplexF dOmega = mnpotentialsp(l, zc + o) - mnpotentialsp(l, zc - o);
        ComplexF we{};
        // Multiplying by the direction turns the discharge into the element's own axes. For a
        // discharge Qx - iQy the real part is the flow along the element and minus the imaginary
        // part is the flow towards its left: flow 2 in y along an element in y gives -2i * i = 2,
        // so qs = 2 and qn = 0.
        if (pulled) we = mndischargesp(l, zc) * dir;
        const float qs = we.real();
        const float qn = -we.imag();
        std::string second;
        switch (kind) {
            case DoubleRootKind::kCrack: {
                // Permeability is read at the control point, so the factor may differ from point
                // to point. With transmissivity 20, permeability 10 and qs = 3 the second value is
                // -(20 / 10) * 3 = -6.
                const float k = aqpermeabilitysp(l, zc);
                second = "DPSI,FAC*QS " + fieldE(dOmega.imag(), 14, 6) +
                         fieldE(-(e.transmissivity / k) * qs, 14, 6);
                break;
            }
            case DoubleRootKind::kCanal:
                second = "FIGV,FI" + fieldE(e.head) + fieldE(mnheadsp(l, zc));
                break;
            case DoubleRootKind::kLeakyWall: {
                const float k = aqpermeabilitysp(l, zc);
                // The jump in potential is set against the flow through the wall: resistance 5,
                // permeability 10 and qn = 0.2 give -(5 * 10) * 0.2 = -10.
                second = "DPHI,-FAC*QN " + fieldE(dOmega.real()) + fieldE(-(e.resistance * k) * qn);
                break;
            }
            case DoubleRootKind::kDrain:
                // A drain has no given head in this report; the head at its start is the
                // reference, and each sampled point is set against it.
                second = "FIST,FI " + fieldE(mnheadsp(l, e.ends[0])) + fieldE(mnheadsp(l, zc));
                break;
            default:
                second = "QN " + fieldE(qn);
                break;
        }
        luwrite(kOutput, {"X,Y " + fieldXY(zc) + "  " + label(k), second});
    }
}

}  // namespace

void DRCNTRL(int mode) {
    // With no elements the call ends before the mode is looked at, so the earlier choice remains.
    if (QvDr.count == 0) return;
    if (mode == 0) windowed = false;
    if (mode == 2) windowed = true;
    for (int l = 1; l <= aqnlayers(); ++l) {
        if (windowed && l != controlWindow.layer) continue;
        luwrite(kOutput, {"LAYER NUMBER:" + fieldI(l, 4)});
        for (const DoubleRootKind kind : kDrKinds) {
            if (windowed && drkindnumber(kind) != controlWindow.kind) continue;
            drforgroup(kind, l, [&](int k) {
                if (windowed && !controlWindow.holds(k)) return;
                reportElement(l, k);
            });
        }
    }
}

void drchecksummary() {
    const QvDrRecord& s = QvDr;
    luwrite(kOutput,
            {"MAXIMUM NUMBER OF DOUBLE-ROOT ELEMENTS: " + fieldI(QvDrRecord::kMaxSlots, 3)});
    if (s.count == 0) return;
    luwrite(kOutput, {"DOUBLE ROOT SUMMARY",
                      "TOTAL NUMBER OF DOUBLE ROOT ELEMENTS  : " + fieldI(s.count, 3)});
    static constexpr DrByKind<std::string_view> kCounts{
        {DoubleRootKind::kCrack, " CRACKS                              : "},
        {DoubleRootKind::kCanal, " CANALS                              : "},
        {DoubleRootKind::kLeakyWall, " LEAKY WALLS                         : "},
        {DoubleRootKind::kDrain, " DRAINS                              : "},
        {DoubleRootKind::kImpermeableWall, " IMPERMEABLE WALLS                   : "},
    };
    static constexpr DrByKind<std::string_view> kAddresses{
        {DoubleRootKind::kCrack, " CRACKS            "},
        {DoubleRootKind::kCanal, " CANALS            "},
        {DoubleRootKind::kLeakyWall, " LEAKY WALLS       "},
        {DoubleRootKind::kDrain, " DRAINS            "},
        {DoubleRootKind::kImpermeableWall, " IMPERMEABLE WALLS "},
    };
    for (int l = 1; l <= aqnlayers(); ++l) {
        luwrite(kOutput, {"LAYER NUMBER " + fieldI(l, 4)});
        std::vector<std::string> counts{" NUMBER OF ELEMENTS:"};
        std::vector<std::string> addresses{"ADDRESSES FOR:"};
        // Both lists are filled in one pass in the order of kDrKinds, so their lines match; a
        // group without elements also gets an address.
        for (const DoubleRootKind kind : kDrKinds) {
            counts.push_back(std::string(kCounts[kind]) + fieldI(drgroupcount(kind, l), 3));
            addresses.push_back(std::string(kAddresses[kind]) + fieldI(drgroupfirst(kind, l), 3));
        }
        luwrite(kOutput, counts);
        luwrite(kOutput, addresses);
    }
    luwrite(kOutput, {"NUMBER OF DEGREES OF FREEDOM", "IN CENTRAL POLYNOMIAL",
                      " CURRENT VALUE                       : " + fieldI(s.polynomialTotal, 3),
                      "MAXIMUM NUMBER                       : " + fieldI(kDoubleRootStoreSize, 3)});
    luwrite(kOutput, {"VALUE OF SUM I=1,NPOLES (POLE(I)*ORDER(I))",
                      " CURRENT VALUE                       : " + fieldI(s.poleTotal, 3),
                      "MAXIMUM NUMBER                       : " + fieldI(kDoubleRootStoreSize, 3)});
}

void DRCHECK() {
    drCheckLayer = mngetlayer();
    // Drops flags and a notice left over from earlier input before the menu starts; the range and
    // the window are not touched here.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    rangeNotice.clear();
    doubleRootCheckMenu().run();
}

void drcheckreset() {
    // The layer needs no reset, as DRCHECK takes it anew at each entry.
    range = DoubleRootRange{};
    controlWindow = ControlWindow{};
    windowed = false;
}

}  // namespace zyfon
