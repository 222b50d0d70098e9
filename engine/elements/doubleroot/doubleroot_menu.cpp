#include "engine/elements/doubleroot/doubleroot_menu.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/warnings.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/doubleroot/doubleroot_exchange.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"

namespace zyfon {

namespace {

int drMenuLayer = 1;

const std::string kNotStored = "ELEMENT DATA NOT STORED+++";
const std::string kIllegalElement = "+++ILLEGAL OR MISSING PARAMETERS IN DROOT+++";

std::string layerField() {
    return format::integer(drMenuLayer, 4);
}

struct DrKindTexts {
    std::string_view routine;  // the header after the layer
    std::string_view syntax;
};

// Headers and syntax lines of the kinds.
constexpr DrByKind<DrKindTexts> kDrKindTexts{
    {DoubleRootKind::kCrack,
     {"  Level=1   Routine=CRACK             ///",
      "(X1,Y1 X2,Y2,TRANSM.(=K*WIDTH),WIDTH,POR.)[NR CONT.PTS][[LABEL]]<COMMAND>"}},
    {DoubleRootKind::kCanal,
     {"  Level=1   Routine=CANAL             ///",
      "(X1,Y1 X2,Y2,HEAD)[NR CONTRL PTS][[LABEL]]<COMMAND>"}},
    {DoubleRootKind::kLeakyWall,
     {" Level=1 Routine=LEAKY WALL     ///",
      "(X1,Y1 X2,Y2,RESIST.(=WIDTH/K),WIDTH,POR.)[NR CONT. PTS][[LABEL]]<COMMAND>"}},
    {DoubleRootKind::kDrain,
     {"  Level=1   Routine=DRAIN             ///",
      "(X1,Y1 X2,Y2)[NR CONTRL PTS][[LABEL]]<COMMAND>"}},
    {DoubleRootKind::kImpermeableWall,
     {" Level=1 Routine=IMPERMEABLE WALL///", "(X1,Y1 X2,Y2)[NR CONTRL PTS][[LABEL]]<COMMAND>"}},
};

void drMenuHeader() {
    luwrite(kMessages, {"\\\\\\  Module=DOUBLE-ROOT; Layer=" + layerField() +
                            "   Level=1    Routine=INPUT           ///",
                        "<CRACK><DRAIN><CANAL><LEAK><IMPERM><POLES>(NR,ORDER)<PDRAW>",
                        "<CONTROL>(NR OF CONTROL PTS)<RADIUS>(R)<DELTA>(DIST. OF POLE FROM ELMT,",
                        "AS A FRACTION OF ELMT LENGTH)<TOL>(RTOL)<HELP><RESET><RETURN>"});
}

void kindHeader(DoubleRootKind kind) {
    const DrKindTexts& t = kDrKindTexts[kind];
    // The impermeable wall's header has one blank fewer after the backslashes.
    const std::string start = kind == DoubleRootKind::kImpermeableWall
                                  ? "\\\\\\ Module=DOUBLE-ROOT; Layer="
                                  : "\\\\\\  Module=DOUBLE-ROOT; Layer=";
    luwrite(kMessages, {start + layerField() + std::string(t.routine), t.syntax});
}

void refuseParameters() {
    Match.LMISSING = kTrue;
}

// The ranges of RAD, TOL and DELT in which an impermeable wall across uniform flow still meets
// its closed form (the flat plate) to 1e-4 with 9 control points (the highest polynomial order,
// or two poles of the highest order), at the origin and 1e5 away from it; each keeps a margin.
// RAD: from 0.01 (below, the ninth power of the radius no longer solves) to 22 (above, its pivot
// is too small). DELT: poles at 0.8 R (0.2, order 4) or at 0.01 R (0.99, radius 20) miss it.
// TOL, taken by cracks and leaky walls only: a leaky wall of resistance 1e20 leaves the plate
// above 0.25, and 1e5 away its end control points fall on its ends below 3e-5.
struct RealRange {
    float lowest;
    float highest;
    std::string_view message;
};
constexpr RealRange kRadiusRange{0.02f, 20.0f,
                                 "+++RADIUS MUST LIE BETWEEN 0.02 AND 20; NOT CHANGED+++"};
constexpr RealRange kToleranceRange{
    1e-4f, 0.25f, "+++TOLERANCE MUST LIE BETWEEN 0.0001 AND 0.25; NOT CHANGED+++"};
constexpr RealRange kDeltaRange{0.3f, 0.95f,
                                "+++DELTA MUST LIE BETWEEN 0.3 AND 0.95; NOT CHANGED+++"};

// RAD, TOL, DELT: word 2 when it lies in the range; otherwise the range's message, the value kept.
MenuStep realCommand(float& value, const RealRange& range) {
    float given = value;
    matchsetreal(given, 2);
    if (matchflagged()) return MenuStep::Stay;
    if (given >= range.lowest && given <= range.highest) {
        value = given;
    } else {
        luwrite(kErrors, {range.message});
    }
    return MenuStep::Stay;
}

MenuStep poleCommand() {
    DoubleRootControl& c = drcontrol();
    int poles = c.poles;
    int order = c.poleOrder;
    matchsetint(poles, 2);
    matchsetint(order, 3);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // Messages as the checks give them; a count below 0 or an order outside 1..10 is not taken
    // over, whatever the count, since no element could be stored with it.
    bool keep = true;
    if (poles < 2) {
        luwrite(kErrors, {"+++THE NUMBER OF POLES MUST BE AT LEAST 2+++"});
        keep = poles >= 0;
    }
    if (order > kDoubleRootMaxPoleOrder) {
        luwrite(kErrors, {"+++MAXIMUM ORDER OF POLES (10) EXCEEDED; TRY AGAIN+++"});
        keep = false;
    } else if (order < 1) {
        refuseParameters();
        keep = false;
    }
    if (!keep) return MenuStep::Stay;
    c.poles = poles;
    c.poleOrder = order;
    if (poles < 2) return MenuStep::Stay;
    const long long needed = drpoleunknowns(poles, order) + 1;
    if (c.controlPoints < needed) {
        luwarning(Warning::kPoleControlPoints,
                  {"+++THE NUMBER OF CONTROL POINTS MUST BE >=" + format::integer(needed, 6) +
                   "  ; IT IS" + format::integer(c.controlPoints, 6) + " +++"});
    }
    return MenuStep::Stay;
}

MenuStep drElementCommand(DoubleRootKind kind) {
    return dataLineLoop(
        [kind] {
            kindHeader(kind);
            lureadcommand(kSiteDoubleRootLines);
            matchsplit();
        },
        [kind] {
            const DoubleRootControl& c = drcontrol();
            drstore(drMenuLayer, drkindnumber(kind), c.controlPoints, c.poles, c.poleOrder,
                    c.delta);
        });
}

template <DoubleRootKind Kind>
MenuStep kindCommand() {
    return drElementCommand(Kind);
}

// The values a kind's line gives after the end points.
int drValueCount(DoubleRootKind kind) {
    switch (kind) {
        case DoubleRootKind::kCrack:
        case DoubleRootKind::kLeakyWall:
            return 3;  // transmissivity or resistance, width, porosity
        case DoubleRootKind::kCanal:
            return 1;  // head
        default:
            return 0;
    }
}

const Menu& doubleRootMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN DROOT+++", "+++ILLEGAL OR MISSING PARAMETERS+++"},
        .entryPath = "droot#",
        .header = drMenuHeader,
        .commands = {{"CRAC", kindCommand<DoubleRootKind::kCrack>},
                     {"CANA", kindCommand<DoubleRootKind::kCanal>},
                     {"LEAK", kindCommand<DoubleRootKind::kLeakyWall>},
                     {"DRAI", kindCommand<DoubleRootKind::kDrain>},
                     {"IMPE", kindCommand<DoubleRootKind::kImpermeableWall>},
                     {"HELP", [] { return showHelp("QvDrIn.hlp"); }},
                     // The radius and the tolerance hold for every element entered.
                     {"RAD", mnsolvesetting([] { return realCommand(QvDr.radius, kRadiusRange); },
                                            QvDr.radius)},
                     {"TOL",
                      mnsolvesetting([] { return realCommand(QvDr.tolerance, kToleranceRange); },
                                     QvDr.tolerance)},
                     {"POLE", poleCommand},
                     {"CONT",
                      [] {
                          matchsetint(drcontrol().controlPoints, 2);
                          return MenuStep::Stay;
                      }},
                     {"DELT", [] { return realCommand(drcontrol().delta, kDeltaRange); }},
                     {"PDRAW",
                      [] {
                          QvDr.drawPoles = kTrue;
                          return MenuStep::Stay;
                      }},
                     {"RETU",
                      [] {
                          drsort();
                          somodelchanged();
                          return MenuStep::Leave;
                      }},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteDoubleRootReset))) drreset();
                          return MenuStep::Stay;
                      }},
                     {"COMM", commentCommand},
                     {"LAYE",
                      [] {
                          elementmenulayer(drMenuLayer);
                          return MenuStep::Stay;
                      }}},
    });
    return menu;
}

// The storage messages: two lines, the second "ELEMENT DATA NOT STORED+++".
void notStored(const std::string& first) {
    luwrite(kErrors, {first, kNotStored});
}

}  // namespace

DoubleRootControl& drcontrol() {
    static DoubleRootControl control;
    return control;
}

int drstore(int layer, int kindNumber, int controlPoints, int poles, int poleOrder, float delta) {
    const DoubleRootKind kind = drkindof(kindNumber);
    if (isTrue(Match.LEMPTY)) {
        somodelchanged();
        return 0;
    }
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    // As typed, and in the single precision the element keeps.
    const std::array<Complex, 2> typed{matchdpoint(1), matchdpoint(3)};
    const ComplexF z1(typed[0]);
    const ComplexF z2(typed[1]);
    int next = 5;
    std::array<float, 3> p{};
    const int values = drValueCount(kind);
    for (int v = 0; v < values; ++v) p[static_cast<std::size_t>(v)] = matchnextreal(next);
    int c = controlPoints;
    bool invalidWord = false;
    if (!matchflagged() && matchhasword(next)) {
        const std::int32_t given = matchint(next);
        if (isTrue(Match.LERROR)) {
            Match.LMISSING = kFalse;
            Match.LERROR = kFalse;
            invalidWord = true;
        } else {
            c = given;
            ++next;
        }
    }
    Logical found = kFalse;
    LabelText label;
    if (!matchflagged() && matchnwords() >= next) {
        PackedLabel packed{};
        matchlabel(found, label, packed);
    }
    if (invalidWord && (!isTrue(found) || !matchislabel(next))) matchrefuse();
    // A crack's transmissivity and a leaky wall's resistance divide the jump in their rows; the
    // element's length divides its local coordinate; the pole order indexes the pole images.
    const bool badValue = ((kind == DoubleRootKind::kCrack || kind == DoubleRootKind::kLeakyWall) &&
                           !(p[0] > 0.0f)) ||
                          z1 == z2 || poleOrder < 1 || poleOrder > kDoubleRootMaxPoleOrder;
    if (matchflagged() || badValue) {
        const std::optional<ComplexF> merged =
            matchflagged() ? std::nullopt : singleprecisionmerge(typed);
        luwrite(kErrors, {kIllegalElement});
        if (merged) elementsingleprecisionline(*merged);
        Match.LMISSING = kFalse;
        Match.LERROR = kFalse;
        return 0;
    }
    BoundsCheck bounds;
    bounds.point(z1).point(z2);
    switch (kind) {
        case DoubleRootKind::kCrack:
        case DoubleRootKind::kLeakyWall:
            bounds
                .value(kind == DoubleRootKind::kCrack ? kTransmissivityBound : kResistanceBound,
                       p[0])
                .value(kWidthBound, p[1])
                .value(kPorosityBound, p[2]);
            break;
        case DoubleRootKind::kCanal:
            bounds.value(kHeadBound, p[0]);
            break;
        default:
            break;
    }
    if (!bounds.passed()) return 0;
    if (poles == 1) {
        poles = 2;
        drcontrol().poles = 2;
    }
    const long long n = c - drpoleunknowns(poles, poleOrder);
    if (n < 1) {
        luwrite(kErrors, {"+++NUMBER*ORDER OF POLES TOO HIGH FOR GIVEN NUMBER OF CONTROL POINTS;",
                          kNotStored});
        Match.LERROR = kTrue;
        return 0;
    }
    if (n > kDoubleRootMaxPolynomialOrder) {
        luwrite(kErrors, {"+++MAXIMUM ORDER (9) OF POLYNOMIAL EXCEEDED; " + kNotStored});
        Match.LERROR = kTrue;
        return 0;
    }
    QvDrRecord& s = QvDr;
    if (s.count >= QvDrRecord::kMaxSlots) {
        notStored("+++MAXIMUM NUMBER (" + format::integer(QvDrRecord::kMaxSlots, 4) +
                  ") OF DOUBLE ROOT ELEMENTS EXCEEDED;");
        return 0;
    }
    // The stores hold what the elements now stored use; a reset frees them.
    const int nextPolynomial = drpolynomialused() + 1;
    const int nextPole = drpoleused() + 1;
    if (nextPolynomial + n > kDoubleRootStoreLimit) {
        notStored("+++TOTAL STORAGE FOR POLYNOMIAL COEFFICIENTS EXCEEDED;");
        return 0;
    }
    if (nextPole + static_cast<long long>(poleOrder) * poles > kDoubleRootStoreLimit) {
        notStored("+++TOTAL RESERVED STORAGE FOR POLE EXPANSION COEFFICIENTS EXCEEDED;");
        return 0;
    }
    const int i = ++s.count;
    DoubleRootElement& e = s.element[i];
    e.controlPoints = c;
    e.ends = {z1, z2};
    e.kind = kindNumber;
    e.layer = layer;
    e.poles = poles;
    e.poleOrder = poleOrder;
    e.polynomialOrder = static_cast<int>(n);
    s.polynomialStart[i] = nextPolynomial;
    s.poleStart[i] = nextPole;
    e.poleRadius = s.radius * (1.0f - delta);
    ++drgroupcount(kind, layer);
    e.transmissivity = 0.0f;
    e.head = 0.0f;
    e.resistance = 0.0f;
    switch (kind) {
        case DoubleRootKind::kCrack:
            e.transmissivity = p[0];
            e.width = p[1];
            e.porosity = p[2];
            break;
        case DoubleRootKind::kCanal:
            e.head = p[0];
            break;
        case DoubleRootKind::kLeakyWall:
            e.resistance = p[0];
            e.width = p[1];
            e.porosity = p[2];
            break;
        default:
            break;
    }
    if (isTrue(found)) e.label = label;
    somodelchanged();
    mnmodeledited();
    return i;
}

MenuStep drinput(MainContext&) {
    drMenuLayer = mngetlayer();
    QvDr.drawPoles = kFalse;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    doubleRootMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
