#include "engine/elements/besselwell/besselwell_influence.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/besselwell/besselwell_setup.h"
#include "engine/numerics/dilog.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kBwTiny = 1e-50;                     // guard of the angle sum
constexpr double kBwRtiny = 1e-25;                    // a point this close to an end is on it
constexpr double kBwInsideAngle = 6.282185307179586;  // 2 pi - 0.001
constexpr double kBwEndStep = 1e-4;    // derivative: points this close to an end move ...
constexpr double kBwEndOffset = 2e-4;  // ... to this distance beyond it
constexpr double kBwNearWell = 0.01;   // end derivative: series within this of the well
// A side term at a point this close to the side's line (local units) is taken this far from it
// on the left: on the line its logarithms and dilogarithms would sit on their cuts.
constexpr double kBwOnLine = 1e-9;
constexpr double kBwPi = std::numbers::pi;
constexpr Complex kBwTwoPiI{0.0, 2.0 * std::numbers::pi};

std::size_t bwAt(int i) {
    return static_cast<std::size_t>(i - 1);
}

// The on-a-side mark of one thread: element, point, flag. Keyed on the point, a mark never
// reaches another point, whatever other threads evaluate meanwhile.
struct BesselCache {
    int element = 0;
    Complex point{};
    bool onside = false;
};
thread_local BesselCache bwCache;

struct BwWellGeometry {
    double r;      // distance from the well
    double rw;     // well radius
    double omega;  // 1/lambda
};

BwWellGeometry bwWellGeometry(Complex z, int i) {
    const QvBwRecord& b = QvBw;
    return {std::abs(z - b.zbw[bwAt(i)]), static_cast<double>(b.rbw[bwAt(i)]), b.omega[bwAt(i)]};
}

// The logarithms ln(-1 - w), ln(1 - w), ln(w + 1), ln(w - 1) of side k for w = wloc (which 1) or
// conj(wloc) (which 2).
struct BwEndLogs {
    Complex w, la, lb, lc, ld;
};

BwEndLogs bwEndLogs(int which, int k, int i) {
    const QvBwRecord& b = QvBw;
    const std::size_t e = bwAt(i);
    const std::size_t s = bwAt(k);
    if (which == 1) return {b.wloc[e][s], b.lnwa[e][s], b.lnwb[e][s], b.lnwc[e][s], b.lnwd[e][s]};
    return {std::conj(b.wloc[e][s]), b.lncwa[e][s], b.lncwb[e][s], b.lncwc[e][s], b.lncwd[e][s]};
}

// The straight path from w to Z crosses the side, [-1, 1] of the local real axis.
bool bwAcrossSide(Complex Z, Complex w) {
    if (!(Z.imag() * w.imag() < 0.0)) return false;
    const double x = w.real() + (Z.real() - w.real()) * w.imag() / (w.imag() - Z.imag());
    return std::abs(x) < 1.0;
}

// The polynomials of side k at Z: regular part R, A (cdip) and B (cpol).
struct BwSidePolynomials {
    Complex regular, a, b;
};

BwSidePolynomials bwSidePolynomials(Complex Z, std::size_t e, std::size_t s) {
    const QvBwRecord& b = QvBw;
    return {cpolyval(kBesselRegular, b.creg[e][s].data(), Z),
            cpolyval(kBesselSeries, b.cdip[e][s].data(), Z),
            cpolyval(kBesselSeries, b.cpol[e][s].data(), Z)};
}

// The end expansion E about an end (shift -1 for the start, +1 for the end): with Ln = ln(Z -
// shift) it is Ln (Z - shift) P(Z - shift) - (lhalf + delta) c(1), delta the branch correction
// (a multiple of 2 pi i) that makes lhalf + Ln + delta the principal logarithm `global` of the
// point's vector from the end, taken at the point itself (the one the neighbouring side takes at
// its end, so that their end terms cancel on either branch); -lhalf c(1) on the end itself
// (`atEnd`).
Complex bwEndExpansion(Complex Z, double shift, const BesselSeries& c, Complex lhalf,
                       Complex global, bool atEnd) {
    if (atEnd) return -lhalf * c[0];
    const Complex v = Z - shift;
    const Complex ln = std::log(v);
    const double turns = std::round((global.imag() - ln.imag() - lhalf.imag()) / (2.0 * kBwPi));
    const Complex delta = turns * kBwTwoPiI;
    return ln * v * cpolyval(QvBw.nsing - 1, c.data() + 1, v) - (lhalf + delta) * c[0];
}

}  // namespace

double bwwellk0(Complex z, int i) {
    const QvBwRecord& b = QvBw;
    if (isTrue(b.nok0)) return 0.0;
    const BwWellGeometry g = bwWellGeometry(z, i);
    if (g.r < g.rw) return bwk0b(g.omega * g.rw);
    const double x = g.omega * g.r;
    return lfbwinside(z, i) && x < b.rcut ? bwk0b(x) : 0.0;
}

double bwwellk1(Complex z, int i) {
    const BwWellGeometry g = bwWellGeometry(z, i);
    if (g.r < g.rw) return 0.0;
    const double x = g.omega * g.r;
    return lfbwinside(z, i) && x <= QvBw.rcut ? -g.omega * bwk1b(x) : 0.0;
}

Complex bwwellgrad(Complex z, int i) {
    const BwWellGeometry g = bwWellGeometry(z, i);
    const double x = g.omega * g.r;
    if (g.r < g.rw || x > QvBw.rcut || !lfbwinside(z, i)) return {};
    return -g.omega * bwk1b(x) * std::conj(z - QvBw.zbw[bwAt(i)]) / g.r;
}

double bwwellleakage(Complex z, int i) {
    const QvBwRecord& b = QvBw;
    const BwWellGeometry g = bwWellGeometry(z, i);
    const double x = g.omega * std::max(g.r, g.rw);
    if (x > b.rcut || !lfbwinside(z, i)) return 0.0;
    return g.omega * g.omega * besselleakageform(b.aw1, x);
}

bool lfbwinside(Complex z, int i) {
    if (lfbwcached(i, z)) return true;
    const QvBwRecord& b = QvBw;
    const std::size_t e = bwAt(i);
    Complex sum{};
    for (int k = 1; k <= b.nside[e]; ++k) {
        const Complex Z = zlocal(z, b.node[e][bwAt(k)], b.node[e][bwAt(k + 1)]);
        if (std::abs(Z - 1.0) > kBwTiny && std::abs(Z + 1.0) > kBwTiny) {
            sum += std::log((Z - 1.0) / (Z + 1.0));
        }
    }
    return sum.imag() >= kBwInsideAngle;
}

void bwcachekey(int i, Complex z) {
    bwCache = {i, z, false};
}

void bwcachemark(bool onside, int i, Complex z) {
    if (onside && bwCache.element == i && bwCache.point == z) bwCache.onside = true;
}

bool lfbwcached(int i, Complex z) {
    return bwCache.element == i && bwCache.point == z && bwCache.onside;
}

Complex bwdilogseries(Complex z) {
    const double r = std::abs(z);
    // The table holds 300 terms; the series is called with |z| <= 1, where the count stays within
    // TERM (at most 300).
    const int n = std::clamp(static_cast<int>(r * r * r * QvBw.nterm), 3, kBesselRecipSquares);
    return z * polyvalz(n, QvBw.rk2.data(), z);
}

Complex bwdilog(Complex z) {
    const double r = std::abs(z);
    const double r1 = std::abs(1.0 - z);
    constexpr double pi2 = std::numbers::pi * std::numbers::pi;
    if (r <= 1.0) {
        if (r1 >= QvBw.rrefl) return bwdilogseries(z);
        if (r < kBwRtiny || r1 < kBwRtiny) return pi2 / 6.0 - bwdilogseries(1.0 - z);
        return pi2 / 6.0 - std::log(z) * std::log(1.0 - z) - bwdilogseries(1.0 - z);
    }
    const Complex sigma = z.imag() >= 0.0 ? Complex(0.0, kBwPi) : Complex(0.0, -kBwPi);
    const Complex L = std::log(z);
    return pi2 / 3.0 - bwdilogseries(1.0 / z) - 0.5 * L * L + sigma * L;
}

Complex bwdilogterm(Complex Z, double t, Complex w) {
    const Complex zeta = (Z - w) / (t - w);
    Complex value = bwdilog(zeta);
    if (w.imag() >= 0.0 && Z.imag() < 0.0 && zeta.imag() < 0.0) value += kBwTwoPiI * std::log(zeta);
    if (w.imag() < 0.0 && Z.imag() >= 0.0 && zeta.imag() >= 0.0) {
        value -= kBwTwoPiI * std::log(zeta);
    }
    return value;
}

Complex bwdilogtermd(Complex Z, double t, Complex w) {
    const Complex zeta = (Z - w) / (t - w);
    return (1.0 + zeta * (0.5 + zeta * (1.0 / 3.0 + zeta * (0.25 + zeta * 0.2)))) / (t - w);
}

Complex bwendint(int which, Complex Z, int k, int i, bool nearStart, bool nearEnd) {
    const BwEndLogs l = bwEndLogs(which, k, i);
    const Complex fa = bwdilogterm(Z, -1.0, l.w);
    const Complex fb = bwdilogterm(Z, 1.0, l.w);
    Complex s1 = -0.5 * l.lc * l.lc;
    if (!nearStart) s1 += std::log(Z + 1.0) * l.la;
    Complex s2 = -0.5 * l.ld * l.ld;
    if (!nearEnd) s2 += std::log(Z - 1.0) * l.lb;
    return (s1 - s2) - fa + fb;
}

Complex bwendintd(int which, Complex Z, int k, int i) {
    const BwEndLogs l = bwEndLogs(which, k, i);
    const Complex ends = l.la / (Z + 1.0) - l.lb / (Z - 1.0);
    // The series about w holds only on w's side of the side itself: the integral jumps across the
    // side, and its derivative beyond it has the pole 2 pi i/(Z - w) that the closed form carries
    // in its logarithms and the series lacks (a well within 0.01 local units of the side, and a
    // point across from it). There |Z - w| is at least w's distance from the side's line.
    if (std::abs(Z - l.w) >= kBwNearWell || bwAcrossSide(Z, l.w)) {
        return ends + (std::log((Z + 1.0) / (Z - 1.0)) - l.la + l.lb) / (Z - l.w);
    }
    return ends - bwdilogtermd(Z, -1.0, l.w) + bwdilogtermd(Z, 1.0, l.w);
}

Complex bwsidepot(Complex z, int k, int i) {
    const QvBwRecord& b = QvBw;
    const std::size_t e = bwAt(i);
    const std::size_t s = bwAt(k);
    if (!isTrue(b.active[e][s])) return {};
    const Complex za = b.za[e][s];
    const Complex zb = b.zb[e][s];
    Complex Z = zlocal(z, za, zb);
    const BesselSeries& cs = b.cstart[e][s];
    const BesselSeries& ce = b.cend[e][s];
    if (std::abs(Z) > b.rfar) {
        return cpolyval(b.nfar, b.cfar[e][s].data(), 1.0 / Z) / Z -
               b.c2pii * (std::log(z - za) * cs[0] + std::log(z - zb) * ce[0]);
    }
    // The end sinks' logarithms at the point itself: their cuts cancel with the neighbouring
    // side's. The rest is taken just off the side's line on the left (the inside of the
    // counter-clockwise boundary) for a point on the line, where its logarithms and dilogarithms
    // would sit on their cuts: on the side the point counts as inside; beyond the side's ends the
    // term is continuous across the line.
    const Complex L1 = std::log(z - za);
    const Complex L2 = std::log(z - zb);
    const bool atStart = !(std::abs(Z + 1.0) > kBwRtiny);
    const bool atEnd = !(std::abs(Z - 1.0) > kBwRtiny);
    const bool online = std::abs(Z.imag()) < kBwOnLine;
    bwcachemark(online && std::abs(Z.real()) < 1.0, i, z);
    if (online) Z = Complex(Z.real(), kBwOnLine);
    const double c = b.cangle[e][s];
    const BwSidePolynomials p = bwSidePolynomials(Z, e, s);
    if (std::abs(Z + 1.0) < b.rsing) {
        const Complex es = bwEndExpansion(Z, -1.0, cs, b.lhalf[e][s], L1, atStart);
        const Complex e1 = bwendint(1, Z, k, i, true, false);
        const Complex e2 = bwendint(2, Z, k, i, true, false);
        return p.regular + b.c2pii * (es + std::log(Z - 1.0) * p.b - L2 * ce[0] - e1 * (p.a - c) -
                                      e2 * (p.a + c));
    }
    if (std::abs(Z - 1.0) < b.rsing) {
        const Complex ee = bwEndExpansion(Z, 1.0, ce, b.lhalf[e][s], L2, atEnd);
        const Complex e1 = bwendint(1, Z, k, i, false, true);
        const Complex e2 = bwendint(2, Z, k, i, false, true);
        return p.regular + b.c2pii * (ee - std::log(Z + 1.0) * p.b - L1 * cs[0] - e1 * (p.a - c) -
                                      e2 * (p.a + c));
    }
    // The point lies off the line: neither integral takes it on the axis.
    const Complex w = b.wloc[e][s];
    bool on1 = false;
    const Complex j1 = dilogsegment(Z, w, -1.0, 1.0, b.lnwa[e][s], b.lnwb[e][s], b.lnwc[e][s],
                                    b.lnwd[e][s], b.rsing, b.nterm, on1, 0.0);
    bool on2 = false;
    const Complex j2 = dilogsegment(Z, std::conj(w), -1.0, 1.0, b.lncwa[e][s], b.lncwb[e][s],
                                    b.lncwc[e][s], b.lncwd[e][s], b.rsing, b.nterm, on2, 0.0);
    const Complex lz1 = std::log(Z + 1.0);
    const Complex lz2 = std::log(Z - 1.0);
    return p.regular + b.c2pii * ((lz2 - lz1) * p.b - L1 * cs[0] - L2 * ce[0] + j1 * (p.a - c) +
                                  j2 * (p.a + c));
}

Complex bwsidedis(Complex z, int k, int i) {
    const QvBwRecord& b = QvBw;
    const std::size_t e = bwAt(i);
    const std::size_t s = bwAt(k);
    if (!isTrue(b.active[e][s])) return {};
    const Complex za = b.za[e][s];
    const Complex zb = b.zb[e][s];
    const Complex d = 2.0 / (zb - za);
    Complex Z = zlocal(z, za, zb);
    const BesselSeries& cs = b.cstart[e][s];
    const BesselSeries& ce = b.cend[e][s];
    if (std::abs(Z) > b.rfar) {
        return d * cpolyderivinv(b.nfar, b.cfar[e][s].data(), Z) -
               b.c2pii * (cs[0] / (z - za) + ce[0] / (z - zb));
    }
    if (std::abs(Z + 1.0) < kBwEndStep) {
        Z = Complex(-1.0 - kBwEndOffset, 0.0);
        z = zglobal(Z, za, zb);
    } else if (std::abs(Z - 1.0) < kBwEndStep) {
        Z = Complex(1.0 + kBwEndOffset, 0.0);
        z = zglobal(Z, za, zb);
    } else if (std::abs(Z.imag()) < kBwOnLine) {
        // On the side's line: just off it on the left, as the potential. The end sinks' terms
        // 1/(z - end) have no cut.
        bwcachemark(std::abs(Z.real()) < 1.0, i, z);
        Z = Complex(Z.real(), kBwOnLine);
    }
    const double c = b.cangle[e][s];
    const BwSidePolynomials p = bwSidePolynomials(Z, e, s);
    const Complex dr = cpolyderiv(kBesselRegular, b.creg[e][s].data(), Z);
    const Complex da = cpolyderiv(kBesselSeries, b.cdip[e][s].data(), Z);
    const Complex db = cpolyderiv(kBesselSeries, b.cpol[e][s].data(), Z);
    const Complex la = std::log(Z + 1.0);
    const Complex lb = std::log(Z - 1.0);
    const Complex e1 = bwendint(1, Z, k, i);
    const Complex e2 = bwendint(2, Z, k, i);
    const Complex g1 = bwendintd(1, Z, k, i);
    const Complex g2 = bwendintd(2, Z, k, i);
    return d * dr - b.c2pii * (cs[0] / (z - za) + ce[0] / (z - zb)) +
           d * b.c2pii *
               ((lb - la) * db + (1.0 / (Z - 1.0) - 1.0 / (Z + 1.0)) * p.b - (e1 + e2) * da -
                g1 * (p.a - c) - g2 * (p.a + c));
}

namespace {

// The sum over the elements acting in the layer of the strength times
// `terms`(i, e): the active sides' term plus the element's well terms. Every element's cache is
// keyed on z first, so a side mark of an earlier point does not count.
template <class SideTerm, class WellTerms>
Complex bwSumElements(int layer, Complex z, SideTerm side, WellTerms well) {
    const QvBwRecord& b = QvBw;
    Complex out{};
    for (int i = 1; i <= b.nbw; ++i) {
        bwcachekey(i, z);
        const std::size_t e = bwAt(i);
        if (layer < 1 || layer > kBesselLayers || !isTrue(b.bwinlayer[e][bwAt(layer)])) continue;
        Complex sum{};
        for (int k = 1; k <= b.nside[e]; ++k) {
            if (isTrue(b.active[e][bwAt(k)])) sum += side(z, k, i);
        }
        out += b.sbw[e] * (sum + well(i, e));
    }
    return out;
}

}  // namespace

Complex bwpotentialcore(int layer, Complex z) {
    return bwSumElements(layer, z, bwsidepot, [z](int i, std::size_t e) {
        const QvBwRecord& b = QvBw;
        Complex sum = bwwellk0(z, i);
        if (isTrue(b.wellin[e])) {
            const BwWellGeometry g = bwWellGeometry(z, i);
            sum += g.r < g.rw ? Complex(std::log(g.omega * g.rw), 0.0)
                              : std::log(g.omega * (z - b.zbw[e]));
        }
        return sum;
    });
}

Complex bwdischargecore(int layer, Complex z) {
    return bwSumElements(layer, z, bwsidedis, [z](int i, std::size_t e) {
        const QvBwRecord& b = QvBw;
        Complex sum = bwwellgrad(z, i);
        if (isTrue(b.wellin[e])) {
            const BwWellGeometry g = bwWellGeometry(z, i);
            if (g.r >= g.rw) sum += 1.0 / (z - b.zbw[e]);
        }
        return sum;
    });
}

Complex bwpotentiallayer(int layer, Complex z) {
    return bwpotentialcore(layer, z);
}

Complex bwdischargelayer(int layer, Complex z) {
    return -bwdischargecore(layer, z);
}

double bwleakage(int layer, int boundary, Complex z, double&) {
    const QvBwRecord& b = QvBw;
    if (layer < 1 || layer > kBesselLayers) return 0.0;
    double sum = 0.0;
    for (int i = 1; i <= b.nbw; ++i) {
        const std::size_t e = bwAt(i);
        const std::size_t l = bwAt(layer);
        if (!isTrue(b.bwinlayer[e][l])) continue;
        const int attach = b.bwattach[e][l];
        if (attach != boundary - layer + 1) continue;
        const double s = attach == 1 ? b.sbw[e] : -b.sbw[e];
        bwcachekey(i, z);
        sum += s * bwwellleakage(z, i);
    }
    return sum;
}

void bwcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    const QvBwRecord& b = QvBw;
    for (int i = 1; i <= b.nbw; ++i) {
        const std::size_t e = bwAt(i);
        if (!isTrue(b.bwinlayer[e][bwAt(enclosure.layer())])) continue;
        const std::span<const Complex> nodes(b.node[e].data(),
                                             static_cast<std::size_t>(b.nside[e]));
        const double reach = b.rcut / b.omega[e];
        if (!enclosure.reaches(nodes, b.zbw[e], reach)) continue;
        // Wholly inside, its water is the leakage there; reaching across the wall, the leakage of
        // the one side flows to the well on the other.
        const bool inside = enclosure.point(b.zbw[e], reach) == Place::kInside ||
                            enclosure.polygon(nodes) == Place::kInside;
        contents.unknown(inside ? std::string() : bwsite(i));
    }
}

}  // namespace zyfon
