#include "engine/elements/besselwell/besselwell_menu.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/draw/window.h"
#include "engine/elements/besselwell/besselwell_exchange.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/besselwell/besselwell_setup.h"
#include "engine/elements/common/element_menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_menu.h"
#include "engine/numerics/polynomial.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {

namespace {

constexpr std::string_view kBwHelpFile = "QvWlArIn.hlp";
constexpr std::string_view kBwBadLine = "+++ILLEGAL OR MISSING PARAMETERS IN BESSELWELL+++";
constexpr double kBwInsideTest = 6.282185307179586;  // 2 pi - 0.001

// Level state: the face kept between visits, the layer and the entry count of one visit.
struct BwManualLevel {
    int face = 1;
    int layer = 1;
    // A well added or the record reset in this visit: RETURN then sets up the coefficients.
    bool changed = false;
    // The cut-off at entry: a new one changes the coefficients of a stored element.
    double rcut = 0.0;
    std::int32_t mpow = 0;
    std::int32_t npow = 0;
    void (*automatic)() = nullptr;
};
BwManualLevel bwManual;

// The corners of the boundary being entered as they were typed: the record keeps them in single
// precision, which can make two corners typed apart one.
std::array<Complex, kMaxBesselSides> typedCorners{};

std::string bwFaceText() {
    return bwManual.face == 1 ? "Top" : "Bot";
}

void bwHeader() {
    luwrite(kMessages,
            {"\\\\\\Module=WELL-AREL/Manual   " + bwFaceText() + "Layer=" +
                 format::integer(bwManual.layer, 4) + " Level=2 " + " Routine=input   ///",
             "<AUTO><LAMBDA>(LAMBDA)<GIVEN><BOUNDARY><TOP><BOTTOM><FAR>(RADIUS/L,NR.TERMS)",
             "<R0>(R0/LAMBDA)<TERMS>(N)[DIST]<SINGULARITY>(RADIUS/L)<POWERHALF>(M,N)",
             "<DRAWCIRCLE>(<ON/OFF>)<RESET><RETURN>"});
}

void bwSubHeader(const char* routine, const char* syntax) {
    luwrite(kMessages, {"\\\\\\Module=WELL-AREL   " + bwFaceText() + " Layer= " +
                            format::integer(bwManual.layer, 4) + " Level=1, Rout" + routine,
                        syntax});
    lureadcommand(kSiteManualLines);
    matchsplit();
}

// A single-precision number of word 2 that passes valid, into value; anything else is refused
// with the parameters message and the old value stays.
template <class T, class Valid>
MenuStep bwSetValid(T& value, Valid valid) {
    const float v = matchreal(2);
    if (matchflagged()) return MenuStep::Stay;
    if (!valid(v)) {
        matchrefuse();
        return MenuStep::Stay;
    }
    value = static_cast<T>(v);
    return MenuStep::Stay;
}

MenuStep bwCutoffCommand() {
    const float r0 = matchreal(2);
    if (matchflagged() || bwcutoffrefused(r0, QvBw.rcut)) return MenuStep::Stay;
    QvBw.rcut = r0;
    return MenuStep::Stay;
}

MenuStep bwPowersCommand() {
    std::int32_t m = QvBw.mpow;
    std::int32_t n = QvBw.npow;
    if (!bwreadpowers(m, n)) return MenuStep::Stay;
    QvBw.mpow = m;
    QvBw.npow = n;
    return MenuStep::Stay;
}

MenuStep bwTermsCommand() {
    const std::int32_t n = matchint(2);
    if (matchflagged()) return MenuStep::Stay;
    // The series sum at most the 300 entries of the 1/k^2 table, and only within the unit circle
    // while the reflection radius is at most 1.
    double reflection = QvBw.rrefl;
    if (matchhasword(3)) {
        reflection = matchreal(3);
        if (matchflagged()) return MenuStep::Stay;
    }
    if (n < 1 || n > kBesselRecipSquares) {
        refusesetting("TERMS", "LIE BETWEEN 1 AND " + std::to_string(kBesselRecipSquares),
                      "TERMS STAYS" + format::integer(QvBw.nterm, 4));
        return MenuStep::Stay;
    }
    if (!(reflection > 0.0 && reflection <= 1.0)) {
        refusesetting("DIST", "LIE ABOVE 0 AND AT MOST 1", "DIST STAYS" + format::e13(QvBw.rrefl));
        return MenuStep::Stay;
    }
    QvBw.nterm = n;
    QvBw.rrefl = reflection;
    return MenuStep::Stay;
}

MenuStep bwFarCommand() {
    const float radius = matchreal(2);
    if (matchflagged()) return MenuStep::Stay;
    std::int32_t n = matchint(3);
    // The far series needs a term; a line refused for it changes nothing.
    if (!matchflagged() && n < 1) {
        refusesetting(
            "NR.TERMS", "BE AT LEAST 1",
            "RADIUS AND NR.TERMS STAY" + format::e13(QvBw.rfar) + format::integer(QvBw.nfar, 4));
        return MenuStep::Stay;
    }
    QvBw.rfar = radius;
    if (matchflagged()) return MenuStep::Stay;
    if (n > kBesselMaxFar) {
        luwrite(kErrors, {"+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO " +
                              format::integer(n, 4),
                          "WHICH IS GREATER THAN THE MAXIMUM OF " +
                              format::integer(kBesselMaxFar, 4) + " THE NUMBER HAS BEEN SET TO ",
                          "THE MAXIMUM : " + format::integer(kBesselMaxFar, 4) + " +++"});
        n = kBesselMaxFar;
    }
    QvBw.nfar = n;
    return MenuStep::Stay;
}

MenuStep bwLayerCommand() {
    matchsetint(bwManual.layer, 2);
    if (matchflagged()) return MenuStep::Stay;
    bwManual.layer = aqchecklayer(bwManual.layer);
    mnsetlayer(bwManual.layer);
    return MenuStep::Stay;
}

MenuStep bwDrawCommand() {
    if (!matchhasword(2)) {
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    std::int32_t which = 0;
    QvBw.drawcircle = lfmatchon(which, 2);
    return MenuStep::Stay;
}

MenuStep bwLambdaCommand() {
    const float lambda = matchreal(2);
    if (matchflagged()) return MenuStep::Stay;
    // A zero lambda has no 1/lambda.
    if (lambda == 0.0f) {
        refusesetting("LAMBDA", "NOT BE 0", "LAMBDA STAYS AS IT WAS");
        return MenuStep::Stay;
    }
    if (!BoundsCheck().value(kLeakageFactorBound, lambda).passed()) return MenuStep::Stay;
    QvBw.omegain = static_cast<double>(1.0f / lambda);
    return MenuStep::Stay;
}

MenuStep bwGiveCommand() {
    for (;;) {
        bwSubHeader("ine=WELL INPUT    ///", "(X,Y,Q)[RADIUS][LABEL]<COMMAND><RETURN>");
        if (isTrue(lfmatchletter(matchchar(1)))) return MenuStep::Rematch;
        if (!isTrue(QvBw.boundmode)) {
            luwrite(kErrors, {"+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++"});
            return MenuStep::Stay;
        }
        bwwellinput(bwManual.layer, bwManual.face);
    }
}

// Twice the signed area of the corner list.
double bwCornerArea() {
    const QvBwRecord& b = QvBw;
    double twice = 0.0;
    for (int k = 1; k <= b.ncorner; ++k) {
        const Complex p(b.corner[static_cast<std::size_t>(k - 1)]);
        const Complex q(b.corner[static_cast<std::size_t>(k % b.ncorner)]);
        twice += p.real() * q.imag() - q.real() * p.imag();
    }
    return twice;
}

// A boundary of fewer than three corners, or of corners on one line, encloses no area: it is
// void, and with it the boundary it replaced, so that no well is given to it.
bool bwBoundaryRefused() {
    QvBwRecord& b = QvBw;
    if (b.ncorner >= kMinBesselCorners && bwCornerArea() != 0.0) return false;
    luwrite(kErrors, {"+++THE " + format::integer(b.ncorner, 4) +
                          " CORNERS OF THE BOUNDARY ENCLOSE NO AREA (IT NEEDS" +
                          format::integer(kMinBesselCorners, 2) + " AT LEAST",
                      "   THAT DO NOT LIE ON ONE LINE); THE BOUNDARY IS VOID+++"});
    b.ncorner = 0;
    return true;
}

// The boundary sub-level. A new boundary replaces the one before from its first line on; wells
// are taken only while a complete boundary stands (boundmode).
MenuStep bwBoundaryCommand() {
    QvBwRecord& b = QvBw;
    for (;;) {
        if (b.omegain == 0.0) {
            luwrite(kErrors, {"+++YOU MUST SET A VALUE FOR Lambda=1/omega FIRST+++"});
            return MenuStep::Stay;
        }
        if (b.ncornerin == 0) {
            b.ncorner = 0;
            b.boundmode = kFalse;
        }
        bwSubHeader("ine=BOUNDARY INPUT///", "(X,Y)<COMMAND><RETURN>");
        // HELP and COMMENT do not end the boundary being entered.
        if (dataLineAside(kBwHelpFile)) continue;
        if (isTrue(lfmatchletter(matchchar(1)))) {
            b.ncornerin = 0;
            if (bwBoundaryRefused()) return MenuStep::Rematch;
            bwboundary();
            b.boundmode = kTrue;
            b.nbound = b.nbw + 1;
            return MenuStep::Rematch;
        }
        ++b.ncornerin;
        bwcorner();
    }
}

const Menu& manualMenu() {
    static const Menu menu({
        .messages = {"++++ILLEGAL COMMAND++++", "++++ILLEGAL OR MISSING PARAMETERS++++"},
        .entryPath = "warel#manual#",
        .header = bwHeader,
        .commands = {{"GIVE", bwGiveCommand},
                     {"R0", bwCutoffCommand},
                     {"POWE", bwPowersCommand},
                     {"BOUN", bwBoundaryCommand},
                     // The series of the Bessel wells' kernels: every element is evaluated with
                     // them (the cut-off of R0 and POWE is set up again when the level is left).
                     {"TERM", mnsolvesetting(bwTermsCommand, QvBw.nterm, QvBw.rrefl)},
                     {"FAR", mnsolvesetting(bwFarCommand, QvBw.rfar, QvBw.nfar)},
                     {"SING", mnsolvesetting(
                                  [] { return bwSetValid(QvBw.rsing, [](float) { return true; }); },
                                  QvBw.rsing)},
                     {"LAYE", bwLayerCommand},
                     {"COMM", commentCommand},
                     {"DRAW", bwDrawCommand},
                     {"RETU",
                      [] {
                          const QvBwRecord& b = QvBw;
                          const bool cutoff = b.rcut != bwManual.rcut || b.mpow != bwManual.mpow ||
                                              b.npow != bwManual.npow;
                          if (bwManual.changed || (cutoff && b.nbw > 0)) {
                              // New elements or a new cut-off of those there: other heads.
                              bwsolve();
                              mnmodeledited();
                          }
                          return MenuStep::Leave;
                      }},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteManualReset))) {
                              bwreset();
                              bwManual.changed = true;
                          }
                          return MenuStep::Stay;
                      }},
                     {"TOP", [] { return chooseSide(bwManual.face, 1); }},
                     {"BOTT", [] { return chooseSide(bwManual.face, 2); }},
                     {"LAMB", bwLambdaCommand},
                     {"HELP", [] { return showHelp(kBwHelpFile); }},
                     {"AUTO",
                      [] {
                          bwManual.automatic();
                          return MenuStep::Stay;
                      }}},
    });
    return menu;
}

// The imaginary part of the angle sum of the closed corner list seen from p.
double bwCornerAngle(Complex p) {
    const QvBwRecord& b = QvBw;
    Complex sum{};
    for (int k = 1; k <= b.ncorner; ++k) {
        const Complex Z = zlocal(p, Complex(b.corner[static_cast<std::size_t>(k - 1)]),
                                 Complex(b.corner[static_cast<std::size_t>(k)]));
        sum += std::log((Z - 1.0) / (Z + 1.0));
    }
    return sum.imag();
}

}  // namespace

void bwboundary() {
    QvBwRecord& b = QvBw;
    const Complex c1(b.corner[0]);
    const Complex c2(b.corner[1]);
    const Complex e = Complex(0.0, 1.0) * 0.001 * (c2 - c1);
    const Complex zc = 0.5 * (c1 + c2);
    b.corner[static_cast<std::size_t>(b.ncorner)] = b.corner[0];
    if (bwCornerAngle(zc + e) >= kBwInsideTest || bwCornerAngle(zc - e) >= kBwInsideTest) return;
    const int n = b.ncorner;
    for (int j = 1; j <= n / 2; ++j) {
        std::swap(b.corner[static_cast<std::size_t>(j)], b.corner[static_cast<std::size_t>(n - j)]);
    }
}

void bwcorner() {
    if (isTrue(Match.LEMPTY)) return;
    const ComplexF point = matchpoint(1);
    const Complex typed = matchdpoint(1);
    if (matchflagged()) {
        elementrefuseline(kBwBadLine);
        return;
    }
    if (!BoundsCheck().point(point).passed()) return;
    QvBwRecord& b = QvBw;
    if (b.ncorner < kMaxBesselSides) {
        // A corner on the one before would make a side of length zero (or a spike).
        const auto corner = [&b](int j) {
            return Complex(b.corner[static_cast<std::size_t>(j - 1)]);
        };
        if (const int same = bnnodecoincides(Complex(point), b.ncorner, corner)) {
            if (lfsinglecoincide(typed, typedCorners[static_cast<std::size_t>(same - 1)])) {
                elementsingleprecisionline(point);
            }
            return;
        }
        typedCorners[static_cast<std::size_t>(b.ncorner)] = typed;
        b.corner[static_cast<std::size_t>(b.ncorner)] = point;
        ++b.ncorner;
        return;
    }
    luwrite(kErrors, {"+++MAXIMUM NUMBER OF CORNERS " + format::integer(kMaxBesselSides, 4) +
                      " EXCEEDED+++"});
}

void bwstoreelement(int k) {
    QvBwRecord& b = QvBw;
    const auto e = static_cast<std::size_t>(k - 1);
    b.nside[e] = b.ncorner;
    b.omega[e] = b.omegain;
    for (int i = 1; i <= b.ncorner; ++i) {
        b.node[e][static_cast<std::size_t>(i - 1)] =
            Complex(b.corner[static_cast<std::size_t>(i - 1)]);
    }
    somodelchanged();
    mnmodeledited();
}

void bwwellinput(int layer, int face) {
    if (isTrue(Match.LEMPTY)) return;
    std::int32_t word = 1;
    ComplexF position;
    matchnextpoint(position, word);
    const float q = matchnextreal(word);
    float radius = grdiagfrac(0.001f);
    PackedLabel label{};
    Logical found = kFalse;
    bool bad = matchflagged();
    if (!bad) {
        bool radiusRead = false;
        if (matchhasword(word)) {
            const float r = matchreal(word);
            if (!matchflagged()) {
                radius = r;
                radiusRead = true;
                ++word;
            } else {
                Match.LERROR = kFalse;
                Match.LMISSING = kFalse;
            }
        }
        if (matchnwords() >= word) {
            LabelText text;
            matchlabel(found, text, label);
        }
        // A word in the radius's place that is no number must be the label.
        bad = !radiusRead && matchhasword(word) && (!isTrue(found) || !matchislabel(word));
        // A well of no radius has no strength (the inflow through its screen is undefined), and
        // the element belongs to a layer of the model.
        bad = bad || !(radius > 0.0f) || layer < 1 || layer > kBesselLayers;
    }
    if (bad) {
        elementrefuseline(kBwBadLine);
        return;
    }
    if (!BoundsCheck()
             .point(position)
             .value(kDischargeBound, q)
             .value(kRadiusBound, radius)
             .passed()) {
        return;
    }
    QvBwRecord& b = QvBw;
    if (b.nbw >= kMaxBesselWells) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF BESSEL WELLS, " +
                          format::integer(kMaxBesselWells, 4) + " EXCEEDED+++"});
        return;
    }
    const int k = ++b.nbw;
    bwManual.changed = true;
    const auto e = static_cast<std::size_t>(k - 1);
    const auto l = static_cast<std::size_t>(layer - 1);
    b.bwhasbound[e] = toLogical(k == b.nbound);
    bwstoreelement(k);
    b.bwattach[e][l] = face;
    b.bwinlayer[e][l] = kTrue;
    ++b.bwcount[l][static_cast<std::size_t>(face - 1)];
    if (isTrue(found)) b.bwlabel[e] = label;
    b.zbw[e] = Complex(position);
    b.qbw[e] = q;
    b.rbw[e] = radius;
}

bool bwcutoffrefused(double r0, double kept) {
    // A bound typed into the Bessel-well element's single-precision field is taken as its own.
    constexpr InputBound kCutoff{"R0", InputBound::Kind::kRange, kBesselCutoffLowest,
                                 kBesselCutoffLimit};
    if (lfwithinbound(kCutoff, r0)) return false;
    luwrite(kErrors,
            {"+++R0 MUST LIE BETWEEN " + format::bound(kBesselCutoffLowest) + " AND " +
                 format::fixed(kBesselCutoffLimit, 3, 1) + " (BELOW, THE CUT-OFF'S CORRECTIONS",
             "   ARE NO NUMBERS; BEYOND, ITS BESSEL POLYNOMIALS DRIFT FROM K0 AND K1);",
             "   R0 STAYS" + format::e13(kept) + "+++"});
    return true;
}

bool bwreadpowers(std::int32_t& m, std::int32_t& n) {
    const std::int32_t typedM = matchint(2);
    const std::int32_t typedN = matchint(3);
    if (matchflagged()) return false;
    // The corrections need two different powers that fit the seven-coefficient tables.
    if (!besselpowersvalid(typedM, typedN)) {
        refusesetting("POWERHALF",
                      "BE TWO DIFFERENT INTEGERS 1 TO " + std::to_string(kBesselCoefficients - 1),
                      "POWERS STAY" + format::integer(m, 4) + format::integer(n, 4));
        return false;
    }
    m = typedM;
    n = typedN;
    return true;
}

void bwinput(void (*automatic)()) {
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    // A visit nested through AUTO keeps what the outer visit has changed for its RETURN.
    const BwManualLevel outer = bwManual;
    bwManual.changed = false;
    bwManual.rcut = QvBw.rcut;
    bwManual.mpow = QvBw.mpow;
    bwManual.npow = QvBw.npow;
    bwManual.layer = mngetlayer();
    bwManual.automatic = automatic;
    manualMenu().run();
    bwManual.changed = outer.changed;
    bwManual.rcut = outer.rcut;
    bwManual.mpow = outer.mpow;
    bwManual.npow = outer.npow;
}

}  // namespace zyfon
