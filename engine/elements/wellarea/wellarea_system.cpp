#include "engine/elements/wellarea/wellarea_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/help.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/command/warnings.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/besselwell/besselwell_setup.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/wellarea/wellarea_eigen.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/elements/wellarea/wellarea_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr std::string_view kWaParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++";
constexpr std::string_view kWaResistivity =
    "+++THE RESISTIVITY MUST BE SPECIFIED PRIOR TO ENTERING WARELS+++";

std::size_t waSystemAt(int i) {
    return static_cast<std::size_t>(i);
}

// State of the boundary level for the well being entered.
struct BoundaryLevel {
    int layer = 1;
    Complex centre{};
    double discharge = 0.0;
    double radius = 0.3;
    PackedLabel label{};
    int bmin = 1000, bmax = 0, blast = 0, bpoly = 0;
};
BoundaryLevel level;
double wacnext = 0.0;  // resistance of the next given boundaries; kept between wells

void waSystemHeader() {
    luwrite(kMessages, {"\\\\\\MODULE=WELL-AREL       LAYER= " + format::integer(level.layer, 4) +
                            " LEVEL=2, ROUTINE=INPUT         ///",
                        "<BOUNDARY>(N)<POLYGON>(/KEY)<RESISTANCE>(C/<AUTO>)<RETURN><HELP>"});
}

MenuStep boundary() {
    const std::int32_t n = matchint(2);
    if (matchflagged()) return MenuStep::Stay;
    if (n < 1 || n > kWellAreaBoundaries) {
        refusesetting("BOUNDARY", "LIE BETWEEN 1 AND " + std::to_string(kWellAreaBoundaries),
                      "NO BOUNDARY ENTERED");
        return MenuStep::Stay;
    }
    if (level.blast > 0 && n != level.blast + 1) {
        luwrite(kErrors, {"+++BOUNDARIES MUST BE ENTERED IN ASCENDING ORDER",
                          "   NO BOUNDARIES MAY BE OMITTED"});
        return MenuStep::Stay;
    }
    QvWaRecord& w = QvWa;
    level.bmin = std::min(level.bmin, n);
    level.bmax = std::max(level.bmax, n);
    level.blast = n;
    w.wapolyb[waSystemAt(n)] = level.bpoly;
    if (isTrue(w.lwaresauto)) {
        w.lwaresautob[waSystemAt(n)] = kTrue;
    } else {
        w.lwaresautob[waSystemAt(n)] = kFalse;
        w.waresgiven[waSystemAt(n)] = wacnext;
    }
    return MenuStep::Stay;
}

// POLY /KEY: Leave drops the well (a polygon of too many sides).
MenuStep polygon() {
    int p = 0;
    bnfindkey(2, p);
    if (isTrue(Match.LERROR) || p <= 0) {
        bnkeynotfound(2);
        Match.LERROR = kFalse;
        Match.LMISSING = kFalse;
        return MenuStep::Stay;
    }
    if (bnnsides(p) > kMaxWellAreaSides) {
        luwrite(kErrors,
                {"+++THE MAXIMUM NUMBER OF SIDES, " + format::integer(kMaxWellAreaSides, 4) +
                 " HAS BEEN EXCEEDED; THE " + "ENTRY IS VOID+++"});
        return MenuStep::Leave;
    }
    level.bpoly = p;
    return MenuStep::Stay;
}

MenuStep waResistanceCommand() {
    if (isTrue(lfmatchletter(matchchar(2)))) {
        std::int32_t k = 0;
        matchkey("AUTO $", 2, k);
        if (k == 1) QvWa.lwaresauto = kTrue;
        return MenuStep::Stay;
    }
    const double c = matchdouble(2);
    // 0 or less closes the boundary (a confined top); a positive resistance outside the range
    // overflows the conductances 1/(T c) or the leakage factors sqrt(T c). A refused value
    // changes nothing.
    const bool read = !isTrue(Match.LMISSING);
    if (read && !isTrue(Match.LERROR) && c > 0.0 && !lfwithinbound(kResistanceBound, c)) {
        luwrite(kErrors, {"+++A RESISTANCE MUST LIE BETWEEN 1E-30 AND 1E30, OR BE 0 (NO LEAKAGE);",
                          "   THE RESISTANCE STAYS" + format::e13(wacnext) + "+++"});
        return MenuStep::Stay;
    }
    if (read) wacnext = c;
    QvWa.lwaresauto = kFalse;
    return MenuStep::Stay;
}

// A dropped well: the line's message, then back to the well level.
MenuStep dropWell(std::string_view message) {
    luwrite(kErrors, {std::string(message)});
    return MenuStep::Leave;
}

// RETURN: fixes the system and turns the well into Bessel wells.
MenuStep waCloseCommand() {
    QvWaRecord& w = QvWa;
    // A RETURN before any boundary has no system to build.
    if (level.bmax < level.bmin) return dropWell(kWaParameters);
    if (!wawellwithinbounds(level.centre, level.discharge, level.radius)) return MenuStep::Leave;
    const int nb = level.bmax - level.bmin + 1;
    if (nb > kMaxWellAreaSystem) {
        luwrite(kErrors, {"+++THE MAXIMUM NUMBER OF BOUNDARIES SUPPORTED IS " +
                          format::integer(kMaxWellAreaSystem, 6) + " +++"});
        return MenuStep::Leave;
    }
    const int b0 = level.bmin;
    const double ctop = isTrue(w.lwaresautob[waSystemAt(b0)]) ? mnrresistance(b0, b0, level.centre)
                                                              : w.waresgiven[waSystemAt(b0)];
    const bool confined = !(ctop > 0.0);
    if (confined && nb > kMaxWellAreaSystem - 1) {
        luwrite(kErrors, {"+++THE MAXIMUM NUMBER OF LEAKY BOUNDARIES SUPPORTED IS " +
                          format::integer(kMaxWellAreaSystem - 1, 6) + " +++"});
        return MenuStep::Leave;
    }
    // A confined system includes the layer above its first boundary, which must exist.
    if (confined && b0 == 1) return dropWell(kWaParameters);
    int start = b0;
    if (!confined) {
        w.waresb[waSystemAt(b0)] = ctop;
        start = b0 + 1;
    }
    for (int i = start; i <= level.bmax; ++i) {
        const double c = isTrue(w.lwaresautob[waSystemAt(i)]) ? mnlresistance(i, i, level.centre)
                                                              : w.waresgiven[waSystemAt(i)];
        // A boundary inside the system without a positive resistance would make the
        // eigen-system infinite.
        if (!(c > 0.0)) return dropWell(kWaResistivity);
        w.waresb[waSystemAt(i)] = c;
    }
    const int first = confined ? b0 - 1 : b0;
    const int n = confined ? nb + 1 : nb;
    const int p = wasystemaquifer(level.layer, first, n);
    if (p == 0) return dropWell(kWaParameters);
    BsslVector k, h, c;
    for (int l = first; l < first + n; ++l) {
        w.wathickb[waSystemAt(l)] = aqthickness(l, level.centre);
        w.wapermb[waSystemAt(l)] = aqpermeability(l, level.centre);
        k(l - first + 1) = w.wapermb[waSystemAt(l)];
        h(l - first + 1) = w.wathickb[waSystemAt(l)];
        c(l - first + 1) = w.waresb[waSystemAt(l)];
    }
    bsslsolve(n, p, toLogical(confined), level.discharge, level.radius, level.centre.real(),
              level.centre.imag(), k, h, c, w.waeigen, w.waevec, w.waecoef);
    wasystemmake(toLogical(confined), level.layer, level.centre, b0, nb, level.discharge,
                 level.radius, level.label);
    return MenuStep::Leave;
}

const Menu& boundaryMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("WAREL"),
        .keepsParentPath = true,
        .header = waSystemHeader,
        .commands = {{"BOUN", boundary},
                     {"POLY", polygon},
                     {"RESI", waResistanceCommand},
                     {"HELP", [] { return showHelp("QvWaInBn.hlp"); }},
                     {"RETU", waCloseCommand}},
    });
    return menu;
}

}  // namespace

int wasystemaquifer(int layer, int top, int n) {
    const int p = layer - top + 1;
    return p >= 1 && p <= n ? p : 0;
}

void wasystemwells(Logical confined, int layer, Complex centre, int bfirst, int nb, double q,
                   double r, const std::array<std::int32_t, 4>& label, int& status) {
    QvWaRecord& w = QvWa;
    status = 0;
    wasetkernel();
    if (nb * nb + w.nwawells > kMaxWellAreaWells) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF BESSEL WELLS, " +
                          format::integer(kMaxWellAreaWells, 4) + " EXCEEDED+++"});
        status = 1;
        return;
    }
    w.iwalabel[waSystemAt(w.nwawells + 1)] = label;
    for (int l = bfirst; l <= bfirst + nb - 1; ++l) {
        for (int j = 1; j <= nb; ++j) {
            const int i = ++w.nwawells;
            const auto ii = waSystemAt(i);
            w.wadischarge[ii] = q;
            w.iwaelement[ii] = layer;
            w.iwabound[ii] = l;
            w.iwapoly[ii] = w.wapolyb[waSystemAt(l)];
            w.wazc[ii] = centre;
            w.waomega[ii] = w.waeigen(j);
            w.warw[ii] = r;
            w.lwatopb[ii] = toLogical(!isTrue(confined) && l == bfirst);
            const int row = isTrue(confined) ? l - bfirst + 2 : l - bfirst + 1;
            const double x = r * w.waeigen(j);
            w.wastrength[ii] = -w.waevec(row, j) / (2.0 * std::numbers::pi * x * bwk1b(x));
            w.waqnet[ii] = 2.0 * std::numbers::pi * w.wastrength[ii];
            w.lwainside[ii] = lfbninsidepoly(centre, w.wapolyb[waSystemAt(l)], w.watol);
        }
    }
}

void wasystemexact(Logical confined, Complex centre, int bfirst, int nb, const BsslVector& mu,
                   const BsslMatrix& f, const BsslMatrix& g,
                   const WaArray<std::int32_t, kWellAreaBoundaries>& polyb, double r) {
    QvBwRecord& b = QvBw;
    const bool closed = isTrue(confined);
    const int a0 = closed ? bfirst - 1 : bfirst;
    const int aN = closed ? bfirst - 1 + nb : bfirst + nb - 1;
    // The faces of the system's aquifers (aquifer, face 1 top or 2 bottom): all but the bottom of
    // the last and, when the top is closed, the top of the first.
    std::vector<std::pair<int, int>> faces;
    for (int l = a0; l <= aN; ++l) {
        for (int face = 1; face <= 2; ++face) {
            if ((face == 2 && l == aN) || (face == 1 && l == a0 && closed)) continue;
            faces.emplace_back(l, face);
        }
    }
    // The whole system or nothing: without the modes of some faces it solves nothing.
    if (b.nbw + waexactelements(nb, closed) > kMaxBesselWells) {
        luwrite(kErrors, {"+++MAXIMUM NUMBER OF BESSEL WELLS, " +
                          format::integer(kMaxBesselWells, 4) + " EXCEEDED+++"});
        return;
    }
    for (const auto& [l, face] : faces) {
        if (bnnsides(polyb[waSystemAt(l + face - 1)]) > kMaxBesselSides) {
            luwrite(kErrors,
                    {"+++THE MAXIMUM NUMBER OF SIDES, " + format::integer(kMaxBesselSides, 4) +
                     " HAS BEEN EXCEEDED; THE " + "ENTRY IS VOID+++"});
            return;
        }
    }
    for (const auto& [l, face] : faces) {
        const int polygon = polyb[waSystemAt(l + face - 1)];
        const int sides = bnnsides(polygon);
        const int row = l - a0 + 1;
        const auto layer = static_cast<std::size_t>(l - 1);
        for (int j = 1; j <= nb; ++j) {
            const auto e = static_cast<std::size_t>(b.nbw);
            ++b.nbw;
            b.nside[e] = sides;
            for (int k = 1; k <= sides; ++k) {
                b.node[e][static_cast<std::size_t>(k - 1)] = bnnode(k, polygon);
            }
            b.bwattach[e][layer] = face;
            b.bwinlayer[e][layer] = kTrue;
            ++b.bwcount[layer][static_cast<std::size_t>(face - 1)];
            b.zbw[e] = centre;
            b.omega[e] = mu(j);
            b.qbw[e] = static_cast<float>(face == 1 ? f(row, j) : g(row, j));
            b.rbw[e] = static_cast<float>(r);
        }
    }
    // The new elements act from now on: their coefficients, with the Bessel-well record's
    // cut-off and series settings.
    bwsolve();
}

namespace {

// The part of a side within `radius` of a well at `centre` that the side fits of order `order`
// cannot carry, when the well comes closer to the side than kWaSideClearance / order of it.
struct SideTooClose {
    int side = 0;
    double distance = 0.0;  // from the well to the side (to its nearer end beyond them)
    double needed = 0.0;    // kWaSideClearance / order of the cut part
    double cut = 0.0;       // length of the part within radius
};

// The distance from z to side j of the polygon, and z in the side's local coordinate.
double waSideDistance(Complex z, int polygon, int j, Complex& loc) {
    const Complex z1 = bnnode(j, polygon);
    const Complex z2 = bnnode(j + 1, polygon);
    const double half = 0.5 * std::abs(z2 - z1);
    loc = zlocal(z, z1, z2);
    const double end = loc.real() > 0.0 ? 1.0 : -1.0;
    return half * (std::abs(loc.real()) <= 1.0 ? std::abs(loc.imag()) : std::abs(loc - end));
}

std::optional<SideTooClose> waSideTooClose(Complex centre, int polygon, double radius, int order) {
    const double share = kWaSideClearance / static_cast<double>(order);
    for (int j = 1; j <= bnnsides(polygon); ++j) {
        Complex loc;
        const double distance = waSideDistance(centre, polygon, j, loc);
        const double half = 0.5 * std::abs(bnnode(j + 1, polygon) - bnnode(j, polygon));
        double t1 = 0.0;
        double t2 = 0.0;
        if (!wacutpart(loc, radius / half, t1, t2)) continue;
        const double cut = (t2 - t1) * half;
        if (distance < share * cut) return SideTooClose{j, distance, share * cut, cut};
    }
    return std::nullopt;
}

std::string waPolygonKey(int polygon) {
    int length = 0;
    std::string key;
    bngetkey(kMaxPolygonKeyLength, length, key, polygon);
    return key.substr(0, static_cast<std::size_t>(length));
}

// "SIDE  j OF POLYGON key".
std::string waSideName(int side, int polygon) {
    return "SIDE" + format::integer(side, 3) + " OF POLYGON " + waPolygonKey(polygon);
}

// The smallest decay factor of the system's modes: its circle of influence is the widest.
double waSmallestMu(const BsslVector& mu, int nb) {
    double smallest = mu(1);
    for (int j = 2; j <= nb; ++j) smallest = std::min(smallest, mu(j));
    return smallest;
}

// The first side of the polygons of a system of nb boundaries from bfirst that a well at centre
// lies too near to for the side fits of the well areas' order, for a circle of influence of
// `radius`.
struct SystemSideTooClose {
    int polygon = 0;
    SideTooClose side;
};
std::optional<SystemSideTooClose> waSystemSideTooClose(Complex centre, int bfirst, int nb,
                                                       double radius) {
    for (int b = bfirst; b < bfirst + nb; ++b) {
        const int polygon = QvWa.wapolyb[waSystemAt(b)];
        const auto close = waSideTooClose(centre, polygon, radius, QvWa.waorder);
        if (close) return SystemSideTooClose{polygon, *close};
    }
    return std::nullopt;
}

// The share of its discharge a mode of decay factor mu misses at the far field of a well of
// radius R: the condition at the well gives it the flow Q / (x K1(x)) of the plain polynomial
// (x = mu R) and the strength divides that by x W1(x) of the cut-off's table, while the
// logarithm that must cancel the ordinary well's takes Q alone.
double waModeImbalance(double x, const BesselTable& k1cut) {
    return std::abs(1.0 / (x * bwk1(x) * x * besselk1form(k1cut, x)) - 1.0);
}

}  // namespace

double waradiuslimit(const BesselTable& k1cut) {
    // From far below the limit up in small steps to the first argument that misses the balance,
    // then by bisection between the last that keeps it and that one.
    double good = 1e-8;
    double bad = good;
    while (waModeImbalance(bad, k1cut) <= kWaModeBalance) {
        good = bad;
        bad *= 1.1;
        if (bad > 1.0) return good;
    }
    for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (good + bad);
        (waModeImbalance(mid, k1cut) <= kWaModeBalance ? good : bad) = mid;
    }
    return good;
}

bool waradiusclear(double radius, const BsslVector& mu, int nb, const BesselTable& k1cut) {
    double largest = mu(1);
    for (int j = 2; j <= nb; ++j) largest = std::max(largest, mu(j));
    const double limit = waradiuslimit(k1cut);
    if (radius * largest <= limit) return true;
    const double lambda = 1.0 / largest;
    luwrite(kErrors,
            {"+++THE WELL RADIUS MUST BE AT MOST" + format::e13(limit) + " TIMES THE SMALLEST",
             "   LEAKAGE FACTOR OF ITS SYSTEM," + format::e13(lambda) + ", THAT IS" +
                 format::e13(limit * lambda) + ";",
             "   IT IS" + format::e13(radius) + ": BEYOND, THE MODES MISS 1E-2 OF THE DISCHARGE;",
             "   THE ENTRY IS VOID+++"});
    return false;
}

bool wasidesclear(Complex centre, int bfirst, int nb) {
    const QvWaRecord& w = QvWa;
    // The widest circle of influence, r0 lambda of the mode with the smallest decay factor,
    // cuts the longest part of every side.
    const auto close =
        waSystemSideTooClose(centre, bfirst, nb, w.war0 / waSmallestMu(w.waeigen, nb));
    if (!close) return true;
    luwrite(kErrors, {"+++WELL" + format::e13(close->side.distance) + " FROM " +
                          waSideName(close->side.side, close->polygon),
                      "   SIDE FITS OF ORDER" + format::integer(w.waorder, 3) +
                          " NEED 2/ORDER OF THE SIDE'S PART WITHIN R0 LAMBDA,",
                      "   THAT IS" + format::e13(close->side.needed) + " OF" +
                          format::e13(close->side.cut) + "; THE ENTRY IS VOID+++"});
    return false;
}

bool waexistingwellsclear(int order, double r0, const std::string& kept) {
    const QvWaRecord& w = QvWa;
    for (int i = 1; i <= w.nwawells; ++i) {
        const auto ii = waSystemAt(i);
        const int polygon = w.iwapoly[ii];
        const auto close = waSideTooClose(w.wazc[ii], polygon, r0 / w.waomega[ii], order);
        if (!close) continue;
        luwrite(kErrors,
                {"+++THE WELL AT" + format::e13(w.wazc[ii].real()) +
                     format::e13(w.wazc[ii].imag()) + " WOULD COME TOO CLOSE TO A SIDE:",
                 "   " + format::e13(close->distance) + " FROM " + waSideName(close->side, polygon),
                 "   SIDE FITS OF ORDER" + format::integer(order, 3) +
                     " NEED 2/ORDER OF THE SIDE'S PART WITHIN R0 LAMBDA,",
                 "   THAT IS" + format::e13(close->needed) + " OF" + format::e13(close->cut) +
                     "; " + kept + "+++"});
        return false;
    }
    return true;
}

bool waexactsidesclear(Complex centre, int bfirst, int nb) {
    const QvWaRecord& w = QvWa;
    for (int b = bfirst; b < bfirst + nb; ++b) {
        const int polygon = w.wapolyb[waSystemAt(b)];
        for (int j = 1; j <= bnnsides(polygon); ++j) {
            Complex loc;
            const double distance = waSideDistance(centre, polygon, j, loc);
            const double size = std::max(
                {std::abs(centre), std::abs(bnnode(j, polygon)), std::abs(bnnode(j + 1, polygon))});
            if (distance > kWaOnSide * std::numeric_limits<double>::epsilon() * size) continue;
            luwrite(kErrors, {"+++WELL" + format::e13(distance) + " FROM " + waSideName(j, polygon),
                              "   IN EXACT MODE A WELL MAY NOT LIE ON A SIDE OR CORNER OF ITS",
                              "   POLYGONS; THE ENTRY IS VOID+++"});
            return false;
        }
    }
    return true;
}

void waexactsideadvice(Complex centre, int bfirst, int nb,
                       const std::array<std::int32_t, 4>& label) {
    const double radius = QvBw.rcut / waSmallestMu(QvWa.waeigen, nb);
    const auto close = waSystemSideTooClose(centre, bfirst, nb, radius);
    if (!close) return;
    LabelText text;
    matchlabeltext(text, label);
    // A well given without a label holds zero words.
    std::string name(text.view());
    std::replace(name.begin(), name.end(), '\0', ' ');
    name.erase(name.find_last_not_of(' ') + 1);
    luwarning(
        Warning::kWellNearSide,
        {std::string(warningtext(Warning::kWellNearSide).start) + " OF ITS POLYGON:",
         "   THE WELL AT" + format::e13(centre.real()) + format::e13(centre.imag()) +
             (name.empty() ? "" : " " + name) + " IS" + format::e13(close->side.distance) + " FROM",
         "   " + waSideName(close->side.side, close->polygon) + ";",
         "   APPROXIMATE MODE TAKES IT FROM" + format::e13(close->side.needed) +
             ", 2/ORDER OF THE SIDE'S PART",
         "   WITHIN R0 LAMBDA: ORDER" + format::integer(QvWa.waorder, 4) + ", PART" +
             format::e13(close->side.cut) + ", R0 LAMBDA" + format::e13(radius) + ".",
         "   THERE THE WELL AREA IS NO WELL BY THE EDGE OF A LEAKY AREA: UP TO",
         "   A QUARTER OF ITS WATER CROSSES THE SIDE, AND ITS HEADS ARE OFF BY A GOOD",
         "   PART OF THE DRAWDOWN AND MOVE WITH THE DISTANCE OF THE REFERENCE POINT+++"});
}

bool wawellwithinbounds(Complex centre, double discharge, double radius) {
    return BoundsCheck()
        .point(centre)
        .value(kDischargeBound, discharge)
        .value(kRadiusBound, radius)
        .passed();
}

bool wasystemmake(Logical confined, int layer, Complex centre, int bfirst, int nb, double q,
                  double r, const std::array<std::int32_t, 4>& label) {
    QvWaRecord& w = QvWa;
    if (isTrue(w.lwaexact)) {
        // The elements take the cut-off of the Bessel-well record, which their set-up builds.
        const BesselCutoff cutoff =
            besselcutoff(QvBw.rcut, QvBw.mpow, QvBw.npow, QvBw.ak0, QvBw.ak1);
        if (!waradiusclear(r, w.waeigen, nb, cutoff.k1)) return false;
        if (!waexactsidesclear(centre, bfirst, nb)) return false;
        mnmodeledited();
        const int before = QvBw.nbw;
        wasystemexact(confined, centre, bfirst, nb, w.waeigen, w.waevec, w.waecoef, w.wapolyb, r);
        if (QvBw.nbw > before) waexactsideadvice(centre, bfirst, nb, label);
        return true;
    }
    // The strengths divide by -W' of the Bessel-well record's table as it stands.
    if (!waradiusclear(r, w.waeigen, nb, QvBw.aw1)) return false;
    if (!wasidesclear(centre, bfirst, nb)) return false;
    mnmodeledited();
    int status = 0;
    wasystemwells(confined, layer, centre, bfirst, nb, q, r, label, status);
    return status == 0;
}

void waboundary(int layer, int poly) {
    if (isTrue(Match.LEMPTY)) return;
    QvWaRecord& w = QvWa;
    for (int b = 1; b <= kWellAreaBoundaries; ++b) w.lwaresautob[waSystemAt(b)] = kFalse;
    level.layer = layer;
    level.label = PackedLabel{};
    std::int32_t word = 1;
    matchnextdpoint(level.centre, word);
    level.discharge = matchnextdouble(word);
    level.radius = 0.3;
    if (!isTrue(Match.LERROR) && !isTrue(Match.LMISSING)) {
        bool radiusRead = false;
        if (matchhasword(word)) {
            const double radius = matchdouble(word);
            if (!isTrue(Match.LERROR)) {
                level.radius = radius;
                radiusRead = true;
                ++word;
            } else {
                Match.LERROR = kFalse;
                Match.LMISSING = kFalse;
            }
        }
        Logical found = kFalse;
        if (matchnwords() >= word) {
            LabelText text;
            matchlabel(found, text, level.label);
        }
        if (!radiusRead && matchhasword(word) && (!isTrue(found) || !matchislabel(word))) {
            // Neither a radius nor the label ("0.3abc", "0.3[W]"): the well is refused.
            elementrefuseline(kWaParameters);
            return;
        }
    }
    level.bmin = 1000;
    level.bmax = 0;
    level.blast = 0;
    level.bpoly = poly;
    boundaryMenu().run();
}

}  // namespace zyfon
