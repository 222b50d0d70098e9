/*
 * Turns each well's circle of influence and the polygon of its boundary into line elements in the
 * side storage. wasetup drives everything in two passes over the layers: the first clips sides and
 * counts the cut parts so that WaStore can be sized, the second builds the side functions, fits
 * them and adds the coefficients. The working state lives in the shared record QvWa, whose
 * per-side arrays hold one well at a time. So waclipsides must run before wasideintegrals, and
 * wasetelement before side functions of that well are evaluated. wastoreload then gives views of
 * the finished rows.
 */
#include "engine/elements/wellarea/wellarea_setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/elements/besselwell/besselwell_segment.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/chebfit.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kWaSideTiny = 1e-50;

// Record arrays for wells, sides, layers and boundaries are used from index 1, while polynomial
// coefficients start at 0, hence the k - 1 in the loops below.
std::size_t waSetupAt(int i) {
    return static_cast<std::size_t>(i);
}

// Local logarithm argument kept off zero.
Complex offZero(Complex a) {
    // The logarithm stays finite at the well itself: ln(1e-10) is about -23.
    return std::abs(a) < kWaSideTiny ? Complex(1e-10, 0.0) : a;
}

// Needs the cut ends and wazloc that waclipsides leaves for this same well. Fills wasidep1,
// wasidep2 and waside0 for the cut sides; the other arrays written here are scratch that the next
// side overwrites.
void wasideintegrals(int well) {
    QvWaRecord& w = QvWa;
    const double f = w.waomega[waSetupAt(well)];
    for (int j = 1; j <= w.nwasides; ++j) {
        if (!isTrue(w.lwacut[waSetupAt(j)])) continue;
        const double d = std::abs(w.wazs[waSetupAt(j)] - w.waze[waSetupAt(j)]);
        const Complex zc = w.wazloc[waSetupAt(j)];
        // Local coordinates run from -1 to 1 over the cut part, so 0.5 d turns them into lengths.
        // This is the signed distance from the side's line to the well: d = 10 and an imaginary
        // part of 0.4 give 2.
        w.wahalf[waSetupAt(j)] = 0.5 * d * zc.imag();
        const double l = f * d;
        // At local distance r = |Z - Zc| the Bessel argument is x = l r / 2. Then v r is x / 2 and
        // u r is x / 3.75, so powers of u and v scale the tables into coefficients of powers of r
        // squared.
        const double u = 0.13333333333333333 * l;
        const double v = 0.25 * l;
        // ln(x / 2) splits into ln v + ln r. The constant g is folded into the coefficients here,
        // and ln r stays outside as half the logarithm of r squared, which explains the factor 0.5
        // in wacoefi0.
        const double g = std::log(v);
        for (int k = 1; k <= 7; ++k) {
            const double pu = powint(u * u, k - 1);
            const double pv = powint(v * v, k - 1);
            const std::size_t i = waSetupAt(k - 1);
            w.wacoefi0[i] = 0.5 * w.wai0tab[i] * pu;
            w.wacoefk0[i] = w.wak0tab[i] * pv - w.wai0tab[i] * pu * g;
            w.wacoefi1[i] = v * w.wai1tab[i] * pu;
            // Reads one table entry ahead, so the last term is set to 0 instead of reading index
            // 7.
            w.wacoefk1[i] =
                k < 7 ? 0.5 * v * w.wak1tab[i + 1] * pv + 0.5 * w.wai1tab[i] * l * pu * g : 0.0;
        }
        SegmentPolynomial i1{}, k1{}, i0{}, k0{}, dd{};
        wadistpoly(zc, w.wacoefi1, i1);
        wadistpoly(zc, w.wacoefk1, k1);
        wadistpoly(zc, w.wacoefi0, i0);
        wadistpoly(zc, w.wacoefk0, k0);
        std::copy(i1.begin(), i1.end(), w.watpi1.begin());
        std::copy(k1.begin(), k1.end(), w.watpk1.begin());
        std::copy(i0.begin(), i0.end(), w.watpi0.begin());
        std::copy(k0.begin(), k0.end(), w.watpk0.begin());
        // Seven powers of r squared give degree 12, thus 13 coefficients, but the integrated
        // series below have 14. The zero lets both be packed in one loop.
        w.watpi0[13] = 0.0;
        w.watpk0[13] = 0.0;
        w.waint = waintegral(zc, i1);
        w.waintc = waintegralconj(zc, i1);
        wadivdiff(zc, i1, dd);
        std::copy(dd.begin(), dd.end(), w.wadivd.begin());
        const double q = f * w.wahalf[waSetupAt(j)];
        w.waside0[waSetupAt(j)] = -0.5 - q * w.waint.imag();
        w.wasere[0] = -q * w.waint.real();
        // Integrates term by term: the coefficient of Z^(k-2) moves to Z^(k-1) and is divided by k
        // - 1. For k = 3, watpi1[1] gives wasere[2] after division by 2.
        for (int k = 2; k <= 14; ++k) {
            w.wasere[waSetupAt(k - 1)] =
                q * w.watpi1[waSetupAt(k - 2)] / static_cast<double>(k - 1);
        }
        for (int k = 1; k <= 13; ++k) {
            w.waserf[waSetupAt(k)] = q * (w.watpk1[waSetupAt(k - 1)] - w.wadivd[waSetupAt(k - 1)]) /
                                     static_cast<double>(k);
        }
        // The constant that makes the stream function 0 at the start of the cut part.
        const double t = -1.0;
        const Complex a = t - zc;
        const Complex ac = t - std::conj(zc);
        // waserf still holds the previous side's constant, which would otherwise enter fp.
        w.waserf[0] = 0.0;
        const double e = polyval(14, w.wasere.data(), t);
        const double fp = polyval(14, w.waserf.data(), t);
        // Solves Im F(-1) = 0 for the constant term. As t is real, a ac is |t - Zc| squared, whose
        // logarithm has no imaginary part, so the real part of P1 contributes nothing.
        w.waserf[0] = -e * std::log(a * ac).real() - fp +
                      w.waside0[waSetupAt(j)] * (std::log(a) - std::log(ac)).imag();
        for (int k = 1; k <= 14; ++k) {
            // On the cut part Z is real, so one complex polynomial carries the kernel in its real
            // parts and the stream function in its imaginary parts.
            w.wasidep1[waSetupAt(j)][waSetupAt(k - 1)] =
                Complex(w.watpi0[waSetupAt(k - 1)], w.wasere[waSetupAt(k - 1)]);
            w.wasidep2[waSetupAt(j)][waSetupAt(k - 1)] =
                Complex(-w.watpk0[waSetupAt(k - 1)], w.waserf[waSetupAt(k - 1)]);
        }
    }
}

}  // namespace

// The coefficients are those of the well last set up; the unnamed argument does not select another
// one. A side that is not cut gives 0.
Complex wasidefunctionlocal(Complex z, int side, int) {
    const QvWaRecord& w = QvWa;
    if (!isTrue(w.lwacut[waSetupAt(side)])) return 0.0;
    const Complex zc = w.wazloc[waSetupAt(side)];
    const Complex a = offZero(z - zc);
    const Complex ac = offZero(z - std::conj(zc));
    // The two logarithms are subtracted, not merged into one of a quotient, to keep the angle
    // continuous along the side. With Zc = 0.5 + i and Z = -0.5 the angles are -3/4 pi and 3/4 pi,
    // a difference of -3/2 pi; a quotient would fold it to pi/2.
    return cpolyval(kWellAreaSeries, w.wasidep1[waSetupAt(side)].data(), z) * std::log(a * ac) -
           w.waside0[waSetupAt(side)] * (std::log(a) - std::log(ac)) +
           cpolyval(kWellAreaSeries, w.wasidep2[waSetupAt(side)].data(), z);
}

// Takes a global point and maps it to the coordinate of the cut part, not of the whole side.
Complex wasidefunction(Complex z, int side, int well) {
    const QvWaRecord& w = QvWa;
    return wasidefunctionlocal(zlocal(z, w.wazs[waSetupAt(side)], w.waze[waSetupAt(side)]), side,
                               well);
}

// Has the one-argument form chebfit calls, so side and well come from iwacurside and iwacurwell,
// which must be set beforehand.
Complex wasidefit(Complex z) {
    const QvWaRecord& w = QvWa;
    return w.wastrength[waSetupAt(w.iwacurwell)] *
           wasidefunctionlocal(z, w.iwacurside, w.iwacurwell);
}

// Example: loc = 0.5 + 0.6i and radius 1 give s = 0.8, crossings at -0.3 and 1.3, and the part
// from -0.3 to 1. A circle that only touches the line or an end does not count, and t1 and t2 then
// keep their values.
bool wacutpart(Complex loc, double radius, double& t1, double& t2) {
    if (!(radius > std::abs(loc.imag()))) return false;
    const double s = std::sqrt(radius * radius - loc.imag() * loc.imag());
    const double x1 = loc.real() - s;
    const double x2 = loc.real() + s;
    if (x1 >= 1.0 || x2 <= -1.0) return false;
    t1 = x1 > -1.0 ? x1 : -1.0;
    t2 = x2 >= 1.0 ? 1.0 : x2;
    return true;
}

// Replaces the per-side data of whichever well was handled before; only lwacross is kept per well.
// The ends and wat1, wat2 are valid only where lwacut is set.
void waclipsides(int well) {
    QvWaRecord& w = QvWa;
    const int p = w.iwapoly[waSetupAt(well)];
    w.nwasides = std::min(bnnsides(p), kMaxWellAreaSides);
    w.lwacross[waSetupAt(well)] = kFalse;
    const Complex zc = w.wazc[waSetupAt(well)];
    for (int j = 1; j <= w.nwasides; ++j) {
        const Complex z1 = bnnode(j, p);
        const Complex z2 = bnnode(j + 1, p);
        const Complex loc = zlocal(zc, z1, z2);
        w.wazloc[waSetupAt(j)] = loc;
        const double length = std::abs(z2 - z1);
        // The global radius war0 / omega divided by half the side length. With war0 = 8, omega =
        // 0.1 and length 100 that is 80 / 50 = 1.6.
        const double r = (w.war0 + w.war0) / (w.waomega[waSetupAt(well)] * length);
        double t1 = 0.0;
        double t2 = 0.0;
        const bool cut = wacutpart(loc, r, t1, t2);
        if (cut) {
            w.wat1[waSetupAt(j)] = t1;
            // An unclipped end takes the node itself, so neighbouring sides share exactly the same
            // corner without rounding.
            w.wazs[waSetupAt(j)] = t1 > -1.0 ? zglobal(t1, z1, z2) : z1;
            w.wat2[waSetupAt(j)] = t2;
            w.waze[waSetupAt(j)] = t2 < 1.0 ? zglobal(t2, z1, z2) : z2;
        }
        w.lwacut[waSetupAt(j)] = toLogical(cut);
        if (cut) w.lwacross[waSetupAt(well)] = kTrue;
    }
    // Until here wazloc refers to the whole side; the integrals need the well relative to the cut
    // part.
    for (int j = 1; j <= w.nwasides; ++j) {
        if (isTrue(w.lwacut[waSetupAt(j)]))
            w.wazloc[waSetupAt(j)] = zlocal(zc, w.wazs[waSetupAt(j)], w.waze[waSetupAt(j)]);
    }
}

// Joins the stream functions of the cut sides into one running value. Sides go in ascending order
// because the end value of a side must already include its own constant.
void wasetelement(int well) {
    QvWaRecord& w = QvWa;
    waclipsides(well);
    wasideintegrals(well);
    w.wapsi[1] = 0.0;
    w.watheta = 0.0;
    int previous = 0;
    for (int j = 2; j <= w.nwasides; ++j) {
        if (isTrue(w.lwacut[waSetupAt(j)])) {
            // Finds the nearest cut side before j. If only sides 2 and 5 are cut, side 5 starts
            // from the end value of side 2.
            for (int k = j - 1; k >= 1; --k) {
                if (isTrue(w.lwacut[waSetupAt(k)])) {
                    previous = k;
                    break;
                }
            }
        }
        const double c =
            previous > 0 ? wasidefunction(w.waze[waSetupAt(previous)], previous, well).imag() : 0.0;
        w.wapsi[waSetupAt(j)] = c;
        w.wasidep2[waSetupAt(j)][0] += Complex(0.0, c);
    }
    // The end value of the last cut side is the total over the polygon. Without cut sides watheta
    // stays 0 and the net discharge is 2 pi times the strength.
    for (int j = w.nwasides; j >= 1; --j) {
        if (isTrue(w.lwacut[waSetupAt(j)])) {
            w.watheta = wasidefunction(w.waze[waSetupAt(j)], j, well).imag();
            w.iwalastside = j;
            break;
        }
    }
    w.waqnet[waSetupAt(well)] =
        w.wastrength[waSetupAt(well)] * (2.0 * std::numbers::pi - w.watheta);
}

// Views obtained from wastoreload point into this storage and must not be used afterwards.
void wastorefree(int& error) {
    error = 0;
    if (!WaStore.allocated) return;
    WaStore = WellAreaSideStore{};
}

WellAreaSideStore wastorecreate(int ns, int n, int nfar) {
    WellAreaSideStore s;
    s.ns = std::max(ns, 0);
    s.n = std::max(n, 0);
    s.nfar = std::max(nfar, 0);
    const auto sides = waSetupAt(s.ns);
    // One contiguous row per side: with n = 16 a row of wastp has 17 values, and side 3 starts at
    // 34.
    s.wastp.assign(waSetupAt(s.n + 1) * sides, Complex(0.0, 0.0));
    s.wastq.assign(waSetupAt(s.n) * sides, Complex(0.0, 0.0));
    s.wastfar.assign(waSetupAt(s.nfar) * sides, Complex(0.0, 0.0));
    s.wastmstart.assign(sides, 0.0);
    s.wastmend.assign(sides, 0.0);
    s.lwaststart.assign(sides, kFalse);
    s.lwastend.assign(sides, kFalse);
    s.allocated = true;
    return s;
}

// Sized by the current side lists, so the sides must have been listed first.
void wastorealloc(int& error) {
    error = 0;
    wastorefree(error);
    WaStore = wastorecreate(bnnsidesall(), QvWa.waorder, QvWa.wanfar);
}

// Adds to the row instead of replacing it, since several wells can act on one stored side. Part 1
// goes to the real parts, otherwise to the imaginary parts; count must not exceed the row length.
// Modes other than 1 to 3 handle the end sinks and do not read c, which may then be null.
void wastoreadd(int mode, int h, const double* c, int count, int part, bool sign) {
    WellAreaSideStore& s = WaStore;
    QvWaRecord& w = QvWa;
    const double sg = sign ? 1.0 : -1.0;
    const auto add = [&](std::vector<Complex>& a, std::size_t offset) {
        for (int k = 0; k < count; ++k) {
            const Complex v = part == 1 ? Complex(sg * c[k], 0.0) : Complex(0.0, sg * c[k]);
            a[offset + waSetupAt(k)] += v;
        }
    };
    const auto hi = waSetupAt(h - 1);
    switch (mode) {
        case 1:
            add(s.wastp, waSetupAt(s.n + 1) * hi);
            break;
        case 2:
            add(s.wastq, waSetupAt(s.n) * hi);
            break;
        case 3:
            add(s.wastfar, waSetupAt(s.nfar) * hi);
            break;
        default: {
            const int j = w.iwacurside;
            // At a corner the stream function runs on into the next side, so a start sink is
            // needed only where the circle cuts the side short.
            if (w.wat1[waSetupAt(j)] > -1.0) {
                s.lwaststart[hi] = kTrue;
                s.wastmstart[hi] += sg * wasidefit(Complex(-1.0, -0.0)).imag();
            }
            // The last cut side gets an end sink even at a corner, because the accumulated value
            // has no further side to run into.
            if (w.wat2[waSetupAt(j)] < 1.0 || j == w.iwalastside) {
                s.lwastend[hi] = kTrue;
                s.wastmend[hi] += sg * wasidefit(Complex(1.0, 0.0)).imag();
            }
            break;
        }
    }
}

WaSideSeries wastoreload(int h) {
    const WellAreaSideStore& s = WaStore;
    const QvWaRecord& record = QvWa;
    WaSideSeries w;
    const auto hi = waSetupAt(h - 1);
    // Row starts follow the stored sizes, not the record's settings, which may differ by now.
    w.a = s.wastp.data() + waSetupAt(s.n + 1) * hi;
    w.b = s.wastq.data() + waSetupAt(s.n) * hi;
    w.far = s.wastfar.data() + waSetupAt(s.nfar) * hi;
    w.order = std::min(record.waorder, s.n);
    w.nfar = std::min(record.wanfar, s.nfar);
    w.mstart = s.wastmstart[hi];
    w.mend = s.wastmend[hi];
    w.start = s.lwaststart[hi];
    w.end = s.lwastend[hi];
    return w;
}

void wasetup(std::span<double> work, int side, int& error) {
    QvWaRecord& w = QvWa;
    // R0 and the powers may have changed since the wells were added: the fits need their kernels.
    wasetkernel();
    const int nl = std::min(aqnlayers(), kWellAreaBoundaries);
    bninitsides(nl);
    // Visits the wells on boundary l first (b = 1), then those on l + 1 (b = 2); for layer 3 these
    // are boundaries 3 and 4.
    const auto eachCut = [&](int l, auto&& onWell) {
        for (int b = 1; b <= 2; ++b) {
            for (int i = 1; i <= w.nwawells; ++i) {
                if (w.iwabound[waSetupAt(i)] == l + b - 1) onWell(i, b);
            }
        }
    };
    for (int l = 1; l <= nl; ++l) {
        w.nwasidelist[waSetupAt(l)] = 0;
        bool full = false;
        eachCut(l, [&](int i, int) {
            waclipsides(i);
            if (!isTrue(w.lwacross[waSetupAt(i)])) return;
            for (int j = 1; j <= w.nwasides; ++j) {
                if (!isTrue(w.lwacut[waSetupAt(j)])) continue;
                Logical added = kFalse;
                int number = 0;
                bnaddside(w.wazs[waSetupAt(j)], w.waze[waSetupAt(j)], added, number, l);
                if (!isTrue(added)) continue;
                if (w.nwasidelist[waSetupAt(l)] < kMaxWellAreaListSides) {
                    ++w.nwasidelist[waSetupAt(l)];
                    w.iwasidelist[waSetupAt(l)][waSetupAt(w.nwasidelist[waSetupAt(l)])] = number;
                } else if (!full) {
                    full = true;
                    luwrite(kErrors, {"+++MAXIMUM NUMBER OF SIDES PER LAYER, " +
                                      format::integer(kMaxWellAreaListSides, 4) +
                                      " EXCEEDED IN LAYER " + format::integer(l, 2) + "+++"});
                }
            }
        });
    }
    wastorealloc(error);
    if (error != 0) DUMPMODELANDSTOP("+++insufficient memory to store all requested warels+++");
    // The lists are built again with the same parts in the same order, which keeps the side
    // numbers in step with iwasidelist and the storage size.
    bninitsides(nl);
    for (int l = 1; l <= nl; ++l) {
        eachCut(l, [&](int i, int b) {
            if (!isTrue(w.lwacross[waSetupAt(i)])) return;
            wasetelement(i);
            const bool sign = b == 1;
            for (int j = 1; j <= w.nwasides; ++j) {
                if (!isTrue(w.lwacut[waSetupAt(j)])) continue;
                Logical added = kFalse;
                int number = 0;
                bnaddside(w.wazs[waSetupAt(j)], w.waze[waSetupAt(j)], added, number, l);
                // Unlike the first pass this does not test added: a part already listed still
                // receives this well's contribution.
                if (number == 0) continue;
                w.iwacurside = j;
                w.iwacurwell = i;
                const int h = bnsideindex(number, l);
                // Real and imaginary parts are fitted separately. o1, o3 and o5 are offsets into
                // work, o2 and o4 the numbers of coefficients.
                for (const int part : {1, 0}) {
                    int n = w.waorder;
                    int status = 0;
                    int o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0;
                    chebfit(work.data(), side, n, w.wanfar, w.waoverspec, status, part, o1, o2, o3,
                            o4, o5, wasidefit);
                    // A fit refused for its size sets no offsets and leaves work as it was.
                    if (o2 == 0) continue;
                    wastoreadd(1, h, work.data() + o1, o2, part, sign);
                    wastoreadd(2, h, work.data() + o3, o4, part, sign);
                    wastoreadd(3, h, work.data() + o5, w.wanfar, part, sign);
                }
                // Outside the loop over parts, so that the end sinks are added once per well and
                // side.
                wastoreadd(4, h, nullptr, 0, 0, sign);
            }
        });
    }
}

}  // namespace zyfon
