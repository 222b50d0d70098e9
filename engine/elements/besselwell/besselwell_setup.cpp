/*
 * Computes the side and well coefficients of the Bessel wells and stores them in QvBw. bwsolve
 * drives the stages: it places the well relative to each full side, lets bwsideactive cut the
 * sides, re-expresses well and length in the active parts, corrects the Bessel tables, builds the
 * strengths, links the stream function from side to side and derives the expansions. Each stage
 * reads what earlier ones left in the record, so their order matters. bwnonfinite checks the
 * results afterwards, and bwsite names the failing element.
 */
#include "engine/elements/besselwell/besselwell_setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/command/readers.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_influence.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/besselwell/besselwell_segment.h"
#include "engine/model/registry.h"
#include "engine/numerics/complex_helpers.h"
#include "engine/numerics/dilog.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kBwSetupTiny = 1e-25;  // a point this close to the well is moved off it
constexpr double kBwTwoPi = 2.0 * std::numbers::pi;

std::size_t bwSetupAt(int i) {
    return static_cast<std::size_t>(i - 1);
}

// The last active side before side k (0 when none).
int bwPreviousActive(int k, int i) {
    // With k = nside + 1 this finds the last active side of the element.
    for (int j = k - 1; j >= 1; --j) {
        if (isTrue(QvBw.active[bwSetupAt(i)][bwSetupAt(j)])) return j;
    }
    return 0;
}

// Derives creg, cfar and the two end expansions from the strength of one side. cpol must already
// contain the side's psijump, because its constant term enters all of them.
void bwSideExpansions(int k, int i) {
    QvBwRecord& b = QvBw;
    const std::size_t e = bwSetupAt(i);
    const std::size_t s = bwSetupAt(k);
    const Complex w = b.wloc[e][s];
    BesselMoments t1, t2, t3;
    bwlogmoments(t1, w, -1.0, 1.0);
    bwlogmoments(t2, std::conj(w), -1.0, 1.0);
    bwpowers(t3, -1.0, 1.0);
    BesselStrength x1 = b.cdip[e][s];
    BesselStrength x2 = b.cdip[e][s];
    x1[0] -= b.cangle[e][s];
    x2[0] += b.cangle[e][s];
    const BesselStrength& pol = b.cpol[e][s];
    BesselRegular r1, r2, r3;
    bwlogdivdiff(r1, x1, t1);
    bwlogdivdiff(r2, x2, t2);
    bwlogdivdiff(r3, pol, t3);
    for (std::size_t m = 0; m < r1.size(); ++m) b.creg[e][s][m] = (r1[m] + r2[m] - r3[m]) * b.c2pii;
    BesselStrength f1, f2, f3;
    bwlogweighted(f1, x1, t1);
    bwlogweighted(f2, x2, t2);
    bwlogweighted(f3, pol, t3);
    for (std::size_t m = 0; m < f1.size(); ++m) {
        b.cfar[e][s][m] = -(f1[m] + f2[m] - f3[m]) * b.c2pii;
    }
    const Complex la = std::log(-1.0 - w);
    const Complex lb = std::log(1.0 - w);
    const Complex lca = std::log(-1.0 - std::conj(w));
    const Complex lcb = std::log(1.0 - std::conj(w));
    b.lhalf[e][s] = std::log((b.zb[e][s] - b.za[e][s]) / 2.0);
    BesselStrength ea, eb;
    for (std::size_t j = 0; j < ea.size(); ++j) {
        // ea is minus the strength with both logarithms held at their values at t = -1, eb is plus
        // the strength with them held at t = 1. The two lines after the loop add the share of
        // cangle.
        ea[j] = -pol[j] - (la + lca) * b.cdip[e][s][j];
        eb[j] = pol[j] + (lb + lcb) * b.cdip[e][s][j];
    }
    ea[0] += b.cangle[e][s] * (la - lca);
    eb[0] -= b.cangle[e][s] * (lb - lcb);
    bwpolyshift(b.cstart[e][s], -1.0, ea);
    bwpolyshift(b.cend[e][s], 1.0, eb);
}

}  // namespace

// Expects wloc and sidelen to describe the full sides. bwsolve later overwrites both for the
// active parts, so they must be set afresh before another call. An inactive side keeps its old ta,
// tb, za and zb, so test active before reading them.
void bwsideactive() {
    QvBwRecord& b = QvBw;
    for (int i = 1; i <= b.nbw; ++i) {
        const std::size_t e = bwSetupAt(i);
        for (int k = 1; k <= b.nside[e]; ++k) {
            const std::size_t s = bwSetupAt(k);
            const Complex n1 = b.node[e][s];
            const Complex n2 = b.node[e][s + 1];
            const Complex w = b.wloc[e][s];
            // The cut-off radius in local units, where half the side counts as 1. With rcut = 4,
            // omega = 0.01 and a side of 1000, the radius 400 becomes rho = 0.8; for w = 0.5 +
            // 0.48i, h is 0.64, and the part runs from -0.14 to 1.14, cut to 1.
            const double rho = 2.0 * b.rcut / (b.omega[e] * b.sidelen[e][s]);
            b.active[e][s] = kFalse;
            // Written as a negated comparison so that a NaN also leaves the side inactive.
            if (!(std::abs(w.imag()) < rho)) continue;
            const double h = std::sqrt(rho * rho - w.imag() * w.imag());
            const double ta = w.real() - h;
            const double tb = w.real() + h;
            if (!(ta < 1.0 && tb > -1.0)) continue;
            b.active[e][s] = kTrue;
            b.ta[e][s] = ta <= -1.0 ? -1.0 : ta;
            // Where the circle reaches past a corner the corner itself is taken, so the end is not
            // rounded by a conversion through zglobal.
            b.za[e][s] = ta <= -1.0 ? n1 : zglobal(Complex(ta, 0.0), n1, n2);
            b.tb[e][s] = tb >= 1.0 ? 1.0 : tb;
            b.zb[e][s] = tb >= 1.0 ? n2 : zglobal(Complex(tb, 0.0), n1, n2);
        }
    }
}

// At real t the two logarithms are conjugates: their sum is the real ln|pa pb| and their
// difference is i times the difference of the arguments. The imaginary part of lambda is therefore
// linear in b[0]. That entry is zeroed first so that polyval returns only the other terms.
void bwsidestart(double t, const std::array<double, 14>& a, std::array<double, 14>& b, double c,
                 Complex w) {
    const Complex pa = t - w;
    const Complex pb = t - std::conj(w);
    b[0] = 0.0;
    b[0] = -polyval(14, a.data(), t) * std::log(std::abs(pa * pb)) - polyval(14, b.data(), t) +
           c * (std::arg(pa) - std::arg(pb));
}

void bwsideseries(int i) {
    QvBwRecord& b = QvBw;
    const std::size_t e = bwSetupAt(i);
    const double omega = b.omega[e];
    for (int k = 1; k <= b.nside[e]; ++k) {
        const std::size_t s = bwSetupAt(k);
        if (!isTrue(b.active[e][s])) continue;
        const double len = b.sidelen[e][s];
        const Complex w = b.wloc[e][s];
        b.wdist[e][s] = 0.5 * len * w.imag();
        // On the side x = omega (len/2) |t - w|, so (x/3.75)^2 is a2 |t - w|^2 and (x/2)^2 is u2
        // |t - w|^2. For omega len = 3, a2 is 0.16 and u2 is 0.5625.
        const double a2 = std::pow(omega * len * 2.0 / 15.0, 2);
        const double u = omega * len * 0.25;
        const double lu = std::log(u);
        const double u2 = u * u;
        RadialPolynomial e1{}, e2{}, e3{}, e4{};
        for (std::size_t j = 0; j < e1.size(); ++j) {
            const double p = powint(a2, static_cast<int>(j));
            const double q = powint(u2, static_cast<int>(j));
            e1[j] = 0.5 * b.ai0[j] * p;
            // ln(x/2) splits into lu plus half of ln|t - w|^2: the second part goes with e1 into
            // cdip, the first is absorbed here into the polynomial part.
            e2[j] = b.aw0[j] * q - b.ai0[j] * p * lu;
            e3[j] = u * b.ai1[j] * p;
            // Dividing the x K1 table by x^2 lowers each power by one, so entry j + 1 goes with
            // power j. The 1/x^2 term left over integrates to an angle and gives the -0.5 in
            // cangle.
            e4[j] = j + 1 < e1.size()
                        ? 0.5 * u * b.aw1[j + 1] * q + 0.5 * (omega * len) * b.ai1[j] * p * lu
                        : 0.0;
        }
        SegmentPolynomial d1, d2, d3, d4, div;
        wadistpoly(w, e3, d3);
        wadistpoly(w, e4, d4);
        wadistpoly(w, e1, d1);
        wadistpoly(w, e2, d2);
        const Complex f = waintegral(w, d3);
        wadivdiff(w, d3, div);
        const double d = omega * b.wdist[e][s];
        // The stream function is integrated by parts: F times the logarithm, less the integral of
        // F times its derivative. That leaves F at w and conj w; the real part goes into ai[0],
        // the imaginary part into the angle coefficient, and div carries the remaining polynomial.
        b.cangle[e][s] = -0.5 - d * f.imag();
        std::array<double, 14> ai{}, bi{};
        ai[0] = -d * f.real();
        for (std::size_t j = 1; j < ai.size(); ++j) {
            const double jj = static_cast<double>(j);
            ai[j] = d * d3[j - 1] / jj;
            bi[j] = d * (d4[j - 1] - div[j - 1]) / jj;
        }
        bwsidestart(-1.0, ai, bi, b.cangle[e][s], w);
        for (std::size_t j = 0; j < ai.size(); ++j) {
            const double real1 = j < d1.size() ? d1[j] : 0.0;
            const double real2 = j < d2.size() ? d2[j] : 0.0;
            b.cdip[e][s][j] = Complex(real1, ai[j]);
            b.cpol[e][s][j] = Complex(-real2, bi[j]);
        }
    }
}

Complex bwsidevalue(Complex z, int k, int i) {
    const QvBwRecord& b = QvBw;
    const std::size_t e = bwSetupAt(i);
    const std::size_t s = bwSetupAt(k);
    if (!isTrue(b.active[e][s])) return {};
    const Complex Z = zlocal(z, b.za[e][s], b.zb[e][s]);
    const Complex w = b.wloc[e][s];
    Complex pa = Z - w;
    Complex pb = Z - std::conj(w);
    // The logarithm of zero would be infinite, so a point on the well is shifted by 1e-10 in local
    // units.
    if (std::abs(pa) < kBwSetupTiny) pa = Complex(1e-10, 0.0);
    if (std::abs(pb) < kBwSetupTiny) pb = Complex(1e-10, 0.0);
    return std::log(pa * pb) * cpolyval(kBesselSeries, b.cdip[e][s].data(), Z) -
           b.cangle[e][s] * (std::log(pa) - std::log(pb)) +
           cpolyval(kBesselSeries, b.cpol[e][s].data(), Z);
}

void bwsolve() {
    QvBwRecord& b = QvBw;
    dilogtable();
    b.c2pii = 1.0 / Complex(0.0, kBwTwoPi);
    for (int k = 1; k <= kBesselRecipSquares; ++k) {
        b.rk2[bwSetupAt(k)] = (1.0 / k) * (1.0 / k);
    }
    for (int i = 1; i <= b.nbw; ++i) {
        const std::size_t e = bwSetupAt(i);
        b.node[e][bwSetupAt(b.nside[e] + 1)] = b.node[e][0];
        for (int k = 1; k <= b.nside[e]; ++k) {
            const std::size_t s = bwSetupAt(k);
            b.wloc[e][s] = zlocal(b.zbw[e], b.node[e][s], b.node[e][s + 1]);
            b.sidelen[e][s] = std::abs(b.node[e][s + 1] - b.node[e][s]);
        }
        // The well's own position: no side of an earlier evaluation marks it.
        bwcachekey(i, b.zbw[e]);
        b.wellin[e] = toLogical(lfbwinside(b.zbw[e], i));
    }
    bwsideactive();
    for (int i = 1; i <= b.nbw; ++i) {
        const std::size_t e = bwSetupAt(i);
        for (int k = 1; k <= b.nside[e]; ++k) {
            const std::size_t s = bwSetupAt(k);
            if (!isTrue(b.active[e][s])) continue;
            const Complex za = b.za[e][s];
            const Complex zb = b.zb[e][s];
            // The coordinate now spans only the active part. Continuing the example of
            // bwsideactive, a side from 0 to 1000 with the well at 750 + 240i is active from 430
            // to 1000, and w changes from 0.5 + 0.48i to about 0.12 + 0.84i.
            const Complex w = zlocal(b.zbw[e], za, zb);
            const Complex cw = std::conj(w);
            b.wloc[e][s] = w;
            b.sidelen[e][s] = std::abs(zb - za);
            b.lnwa[e][s] = std::log(-1.0 - w);
            b.lnwb[e][s] = std::log(1.0 - w);
            b.lncwa[e][s] = std::log(-1.0 - cw);
            b.lncwb[e][s] = std::log(1.0 - cw);
            b.lnwc[e][s] = std::log(w + 1.0);
            b.lnwd[e][s] = std::log(w - 1.0);
            b.lncwc[e][s] = std::log(cw + 1.0);
            b.lncwd[e][s] = std::log(cw - 1.0);
        }
    }
    // Starts from the fixed tables ak0 and ak1, so repeated solutions do not pile up corrections.
    // It must precede bwsideseries, which reads aw0 and aw1.
    const BesselCutoff cut = besselcutoff(b.rcut, b.mpow, b.npow, b.ak0, b.ak1);
    b.cm = cut.cm;
    b.cn = cut.cn;
    b.c0 = cut.c0;
    b.aw0 = cut.k0;
    b.aw1 = cut.k1;
    for (int i = 1; i <= b.nbw; ++i) {
        const std::size_t e = bwSetupAt(i);
        bwsideseries(i);
        b.psijump[e][0] = 0.0;
        for (int k = 2; k <= b.nside[e]; ++k) {
            const std::size_t s = bwSetupAt(k);
            if (!isTrue(b.active[e][s])) continue;
            const int j = bwPreviousActive(k, i);
            // Each strength starts with imaginary part 0, so the end value of the previous active
            // side is added as a constant. That side already includes its own jump, so k must
            // ascend: rises of 0.2 and 0.3 give jumps of 0, 0.2 and 0.5. Inactive sides between
            // are skipped.
            b.psijump[e][s] = j == 0 ? 0.0 : bwsidevalue(b.zb[e][bwSetupAt(j)], j, i).imag();
            b.cpol[e][s][0] += Complex(0.0, b.psijump[e][s]);
        }
        const int last = bwPreviousActive(b.nside[e] + 1, i);
        // With no active side psiend keeps its former value.
        if (last > 0) b.psiend[e] = bwsidevalue(b.zb[e][bwSetupAt(last)], last, i).imag();
    }
    for (int i = 1; i <= b.nbw; ++i) {
        for (int k = 1; k <= b.nside[bwSetupAt(i)]; ++k) {
            // Runs after the jumps are in cpol; expansions made earlier would lack them.
            if (isTrue(b.active[bwSetupAt(i)][bwSetupAt(k)])) bwSideExpansions(k, i);
        }
    }
    for (int i = 1; i <= b.nbw; ++i) {
        const std::size_t e = bwSetupAt(i);
        const double x = static_cast<double>(b.rbw[e]) * b.omega[e];
        b.sbw[e] = -static_cast<double>(b.qbw[e]) / (x * kBwTwoPi * bwk1b(x));
    }
}

std::optional<std::string> bwnonfinite() {
    const QvBwRecord& b = QvBw;
    for (int i = 1; i <= b.nbw; ++i) {
        const auto e = static_cast<std::size_t>(i - 1);
        bool finite = std::isfinite(b.sbw[e]) && std::isfinite(b.omega[e]);
        for (int k = 1; finite && k <= b.nside[e]; ++k) {
            const auto s = static_cast<std::size_t>(k - 1);
            // The series of an inactive side are not computed and may be left from an earlier
            // solution, so they are not tested.
            if (!isTrue(b.active[e][s])) continue;
            finite = zallfinite(b.cdip[e][s]) && zallfinite(b.cpol[e][s]) &&
                     zallfinite(b.creg[e][s]) && zallfinite(b.cfar[e][s]) &&
                     zallfinite(b.cstart[e][s]) && zallfinite(b.cend[e][s]) &&
                     std::isfinite(b.psijump[e][s]);
        }
        if (!finite) return bwsite(i);
    }
    return std::nullopt;
}

std::string bwsite(int i) {
    LabelText text;
    matchlabeltext(text, QvBw.bwlabel[static_cast<std::size_t>(i - 1)]);
    // An element given without a label holds zero words.
    std::string label(text.view());
    std::replace(label.begin(), label.end(), '\0', ' ');
    return elementsite("BESSEL WELL", i, label);
}

}  // namespace zyfon
