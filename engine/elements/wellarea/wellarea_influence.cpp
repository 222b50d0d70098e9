/*
 * Computes the potential, discharge and leakage of the well areas at a point, and reports which
 * wells matter to an enclosure. The layer functions first add the fitted sides in the layer's
 * list, each in a local coordinate Z with the side's ends at -1 and +1, then the Bessel wells on
 * the layer's two boundaries. Everything reads the shared record QvWa, and wasetkernel must have
 * filled its kernel tables from the current cut-off settings before a kernel is evaluated.
 */
#include "engine/elements/wellarea/wellarea_influence.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/elements/wellarea/wellarea_setup.h"
#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr double kWaOneOverTwoPi = 0.15915494309189535;
const Complex kWaTwoPiI(0.0, 2.0 * std::numbers::pi);

bool insidePolygon(Complex z, int polygon) {
    return isTrue(lfbninsidepoly(z, polygon, QvWa.watol));
}

// Moves Z off a side's end point on its line.
Complex awayFromEnds(Complex z) {
    // At Z = 1 or Z = -1 the near form would take the logarithm of zero or divide by zero. The
    // shift of 4 watol also exceeds the watol tests on the end sinks, so those terms are still
    // counted for a moved point.
    const double tol = QvWa.watol;
    if (std::abs(z.imag()) <= tol &&
        (std::abs(z.real() - 1.0) < tol || std::abs(z.real() + 1.0) < tol)) {
        return z + Complex(0.0, 4.0 * tol);
    }
    return z;
}

// The sign of well i in layer n: + on its own boundary (the top of n), - on the one below.
double wellSign(int i, int layer) {
    // Any boundary other than the layer's own gives minus, so callers filter with lfwaactive
    // first.
    return QvWa.iwabound[static_cast<std::size_t>(i)] == layer ? 1.0 : -1.0;
}

}  // namespace

void wasetkernel() {
    // Starts from the uncorrected tables wak0orig and wak1orig each time, so a repeated call does
    // not stack corrections. Run it again after changing war0, wampower or wanpower.
    QvWaRecord& w = QvWa;
    const BesselCutoff c = besselcutoff(w.war0, w.wampower, w.wanpower, w.wak0orig, w.wak1orig);
    w.wacm = c.cm;
    w.wacn = c.cn;
    w.wac0 = c.c0;
    w.wak0tab = c.k0;
    w.wak1tab = c.k1;
}

double wak0cut(double x) {
    return besselk0form(QvWa.wak0tab, x);
}

double wak1cut(double x) {
    return besselk1form(QvWa.wak1tab, x);
}

double wak0(Complex z, Complex zc, double rw, double omega, int polygon) {
    const double r = std::abs(z - zc);
    // Inside the radius neither the cut-off nor the polygon is tested.
    if (r < rw) return wak0cut(omega * rw);
    const double x = omega * r;
    if (x < QvWa.war0 && insidePolygon(z, polygon)) return wak0cut(x);
    return 0.0;
}

Complex wadischargewell(Complex z, Complex zc, double rw, double omega, int polygon) {
    const double r = std::abs(z - zc);
    const double x = omega * r;
    // Testing r < rw first also keeps a point at the centre of a well with positive radius away
    // from the division by r.
    if (r < rw || x >= QvWa.war0 || !insidePolygon(z, polygon)) return 0.0;
    // The conjugate over r is the unit direction of df/dx - i df/dy: for z - zc = 3 + 4i it is 0.6
    // - 0.8i.
    return -omega * wak1cut(x) * std::conj(z - zc) / r;
}

double waleakagewell(Complex z, Complex zc, double rw, double omega, int polygon) {
    const double r = std::abs(z - zc);
    double x = omega * r;
    if (r < rw) {
        // Unlike the gradient, the leakage does not drop to zero inside the radius but keeps its
        // value at rw.
        x = omega * rw;
    } else if (x >= QvWa.war0 || !insidePolygon(z, polygon)) {
        return 0.0;
    }
    return omega * omega * besselleakageform(QvWa.wak1tab, x);
}

bool lfwaactive(int well, int layer) {
    const int b = QvWa.iwabound[static_cast<std::size_t>(well)];
    return b == layer || b == layer + 1;
}

int wanfarterms(double r, double rfar, int nfar) {
    // The series needs fewer terms farther out: with nfar 20 and rfar 3, r = 6 gives 10 + 2 = 12
    // terms. Near rfar the sum would exceed nfar, hence the cap.
    return std::min(nfar, static_cast<int>(static_cast<double>(nfar) * rfar / r) + 2);
}

Complex wapotentialside(int h, int, Complex z) {
    const WaSideSeries side = wastoreload(h);
    const QvWaRecord& w = QvWa;
    const int n = side.order + 1;
    const double r = std::abs(z);
    Complex d;
    if (r > w.warfar) {
        const int terms = std::min(wanfarterms(r, w.warfar, w.wanfar), side.nfar);
        // The extra factor 1/Z leaves the series without a constant term, so it dies out far from
        // the side.
        d = (1.0 / z) * cpolyval(terms, side.far, 1.0 / z);
    } else {
        z = awayFromEnds(z);
        d = cpolyval(n, side.a, z) * std::log((z - 1.0) / (z + 1.0)) + cpolyval(n - 1, side.b, z);
    }
    Complex omega = d / kWaTwoPiI;
    // The end sinks are not part of the far series, so they are added after either branch.
    if (isTrue(side.end) && std::abs(z - 1.0) > w.watol) {
        omega -= side.mend * std::log(z - 1.0) * kWaOneOverTwoPi;
    }
    if (isTrue(side.start) && std::abs(z + 1.0) > w.watol) {
        omega += side.mstart * std::log(z + 1.0) * kWaOneOverTwoPi;
    }
    return omega;
}

Complex wadischargeside(int h, int, Complex z, Complex z1, Complex z2) {
    const WaSideSeries side = wastoreload(h);
    const QvWaRecord& w = QvWa;
    const int n = side.order + 1;
    const double r = std::abs(z);
    Complex d;
    if (r > w.warfar) {
        const int terms = std::min(wanfarterms(r, w.warfar, w.wanfar), side.nfar);
        d = cpolyderivinv(terms, side.far, z);
    } else {
        z = awayFromEnds(z);
        // Product rule on P ln((Z - 1)/(Z + 1)) + Q; it must stay in step with the near form in
        // wapotentialside.
        d = cpolyderiv(n, side.a, z) * std::log((z - 1.0) / (z + 1.0)) +
            cpolyval(n, side.a, z) * (1.0 / (z - 1.0) - 1.0 / (z + 1.0)) +
            cpolyderiv(n - 1, side.b, z);
    }
    Complex dz = d / kWaTwoPiI;
    if (isTrue(side.end) && std::abs(z - 1.0) > w.watol) {
        dz -= side.mend * kWaOneOverTwoPi / (z - 1.0);
    }
    if (isTrue(side.start) && std::abs(z + 1.0) > w.watol) {
        dz += side.mstart * kWaOneOverTwoPi / (z + 1.0);
    }
    // Chain rule from Z back to z: a side from 0 to 4 gives a factor 2/4 = 0.5.
    return dz * 2.0 / (z2 - z1);
}

// Calls f(side index, first end, second end) for every side in the layer's side list, in list
// order.
template <class F>
void waForEachListedSide(int layer, F&& f) {
    // Guards the array index, since a model layer may lie beyond the last boundary that has a
    // list.
    if (layer < 1 || layer > kWellAreaBoundaries) return;
    const QvWaRecord& w = QvWa;
    const auto l = static_cast<std::size_t>(layer);
    for (int k = 1; k <= w.nwasidelist[l]; ++k) {
        const int s = w.iwasidelist[l][static_cast<std::size_t>(k)];
        f(bnsideindex(s, layer), bnsidestart(s, layer), bnsideend(s, layer));
    }
}

Complex wapotentiallayer(int layer, Complex z) {
    const QvWaRecord& w = QvWa;
    Complex sum = 0.0;
    waForEachListedSide(layer, [&](int side, Complex z1, Complex z2) {
        sum += wapotentialside(side, layer, zlocal(z, z1, z2));
    });
    for (int i = 1; i <= w.nwawells; ++i) {
        if (!lfwaactive(i, layer)) continue;
        const auto ii = static_cast<std::size_t>(i);
        const double s = wellSign(i, layer) * w.wastrength[ii];
        const Complex zc = w.wazc[ii];
        const double k = wak0(z, zc, w.warw[ii], w.waomega[ii], w.iwapoly[ii]);
        if (isTrue(w.lwainside[ii])) {
            // Both forms have real part ln(omega rw) at the radius, so the real potential has no
            // step there, and the constant avoids the logarithm of zero at the centre.
            const Complex g = std::abs(z - zc) >= w.warw[ii]
                                  ? std::log(w.waomega[ii] * (z - zc))
                                  : Complex(std::log(w.waomega[ii] * w.warw[ii]), 0.0);
            sum += s * (k + g);
        } else {
            sum += s * k;
        }
    }
    return sum;
}

Complex wadischargelayer(int layer, Complex z) {
    const QvWaRecord& w = QvWa;
    Complex sum = 0.0;
    waForEachListedSide(layer, [&](int side, Complex z1, Complex z2) {
        sum += wadischargeside(side, layer, zlocal(z, z1, z2), z1, z2);
    });
    for (int i = 1; i <= w.nwawells; ++i) {
        if (!lfwaactive(i, layer)) continue;
        const auto ii = static_cast<std::size_t>(i);
        const double s = wellSign(i, layer) * w.wastrength[ii];
        const Complex zc = w.wazc[ii];
        const Complex dk = wadischargewell(z, zc, w.warw[ii], w.waomega[ii], w.iwapoly[ii]);
        if (isTrue(w.lwainside[ii])) {
            // Derivative of the logarithm in wapotentiallayer, zero where that one is constant.
            const Complex g = std::abs(z - zc) >= w.warw[ii] ? 1.0 / (z - zc) : Complex(0.0, 0.0);
            sum += s * (dk + g);
        } else {
            sum += s * dk;
        }
    }
    // The terms above are derivatives of the potential; the discharge is their negative.
    return -sum;
}

double waleakage(int layer, int boundary, Complex z, double&) {
    const QvWaRecord& w = QvWa;
    double sum = 0.0;
    for (int i = 1; i <= w.nwawells; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        // No wellSign here: the leakage through a boundary comes out the same whether asked from
        // the layer above or below it.
        if (!lfwaactive(i, layer) || w.iwabound[ii] != boundary) continue;
        sum += w.wastrength[ii] *
               waleakagewell(z, w.wazc[ii], w.warw[ii], w.waomega[ii], w.iwapoly[ii]);
    }
    return sum;
}

void wacontents(const Enclosure& enclosure, EnclosureContents& contents) {
    const QvWaRecord& w = QvWa;
    for (int i = 1; i <= w.nwawells; ++i) {
        if (!lfwaactive(i, enclosure.layer())) continue;
        const auto ii = static_cast<std::size_t>(i);
        const std::vector<Complex> nodes = bnnodes(w.iwapoly[ii]);
        // The kernel ends where omega r = war0; with war0 = 8 and omega = 0.01 that is 800 from
        // the centre.
        const double reach = w.war0 / w.waomega[ii];
        if (nodes.empty()) {
            contents.unknown();
        } else if (enclosure.reaches(nodes, w.wazc[ii], reach)) {
            // Wholly inside, its water is the leakage there; reaching across the wall, the
            // leakage of the one side flows to the well on the other.
            const bool inside = enclosure.point(w.wazc[ii], reach) == Place::kInside ||
                                enclosure.polygon(nodes) == Place::kInside;
            contents.unknown(inside ? std::string() : wasite(i));
        }
    }
}

}  // namespace zyfon
