#include "engine/elements/wellarea/wellarea_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/help.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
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
        matchrefuse();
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

bool wasidesclear(Complex centre, int bfirst, int nb) {
    const QvWaRecord& w = QvWa;
    // The widest circle of influence, r0 lambda of the mode with the smallest decay factor,
    // cuts the longest part of every side.
    double mu = w.waeigen(1);
    for (int j = 2; j <= nb; ++j) mu = std::min(mu, w.waeigen(j));
    const double radius = w.war0 / mu;
    const double share = kWaSideClearance / static_cast<double>(w.waorder);
    for (int b = bfirst; b < bfirst + nb; ++b) {
        const int polygon = w.wapolyb[waSystemAt(b)];
        for (int j = 1; j <= bnnsides(polygon); ++j) {
            const Complex z1 = bnnode(j, polygon);
            const Complex z2 = bnnode(j + 1, polygon);
            const double half = 0.5 * std::abs(z2 - z1);
            const Complex loc = zlocal(centre, z1, z2);
            double t1 = 0.0;
            double t2 = 0.0;
            if (!wacutpart(loc, radius / half, t1, t2)) continue;
            const double cut = (t2 - t1) * half;
            const double end = loc.real() > 0.0 ? 1.0 : -1.0;
            const double distance =
                half * (std::abs(loc.real()) <= 1.0 ? std::abs(loc.imag()) : std::abs(loc - end));
            if (!(distance < share * cut)) continue;
            int length = 0;
            std::string key;
            bngetkey(kMaxPolygonKeyLength, length, key, polygon);
            luwrite(kErrors,
                    {"+++WELL" + format::e13(distance) + " FROM SIDE" + format::integer(j, 3) +
                         " OF POLYGON " + key.substr(0, static_cast<std::size_t>(length)),
                     "   SIDE FITS OF ORDER" + format::integer(w.waorder, 3) +
                         " NEED 2/ORDER OF THE SIDE'S PART WITHIN R0 LAMBDA,",
                     "   THAT IS" + format::e13(share * cut) + " OF" + format::e13(cut) +
                         "; THE ENTRY IS VOID+++"});
            return false;
        }
    }
    return true;
}

bool wawellwithinbounds(Complex centre, double discharge, double radius) {
    return BoundsCheck()
        .point(centre)
        .value(kDischargeBound, discharge)
        .value(kRadiusBound, radius)
        .passed();
}

void wasystemmake(Logical confined, int layer, Complex centre, int bfirst, int nb, double q,
                  double r, const std::array<std::int32_t, 4>& label) {
    mnmodeledited();
    QvWaRecord& w = QvWa;
    if (isTrue(w.lwaexact)) {
        wasystemexact(confined, centre, bfirst, nb, w.waeigen, w.waevec, w.waecoef, w.wapolyb, r);
        return;
    }
    if (!wasidesclear(centre, bfirst, nb)) return;
    int status = 0;
    wasystemwells(confined, layer, centre, bfirst, nb, q, r, label, status);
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
        if (matchhasword(word)) {
            LabelText text;
            matchlabel(found, text, level.label);
        }
        if (!radiusRead && matchhasword(word) && !isTrue(found)) {
            // Neither a radius nor a label: the line is dropped without a message.
            Match.LERROR = kFalse;
            Match.LMISSING = kFalse;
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
