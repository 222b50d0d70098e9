#include "engine/elements/varel/varel_influence.h"

#include <atomic>
#include <cmath>
#include <complex>

#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/varel/varel_check.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/elements/varel/varel_sides.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_faces.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

using R = QvQvRecord;

// Storage latches: set at start; a call at a nonzero time step clears its latch for the run.
std::atomic<bool> inflPotentialLatch{true};
std::atomic<bool> inflDischargeLatch{true};
std::atomic<bool> inflStrengthLatch{true};

// False while the latch keeps the storage varels out (step 0 before any transient step).
bool inflStorageActive(std::atomic<bool>& latch) {
    if (tmgetstep() != 0) latch = false;
    return !latch;
}

std::size_t inflAt(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

double inflPerimeter(std::int32_t k) {
    return bnperimeter(qvgetjqvbnptrcont(k));
}

// A list of varel points: the given, resistance, multi-resistance points of (layer, boundary),
// the leaky points of a separating boundary or the storage points of a layer.
enum class InflList { kGiven, kResistance, kMultiResistance, kLeaky, kStorage };

std::int32_t inflCount(InflList list, std::int32_t layer, std::int32_t boundary) {
    switch (list) {
        case InflList::kGiven:
            return qvgetnptrs(layer, boundary);
        case InflList::kResistance:
            return qvgetnptrr(layer, boundary);
        case InflList::kMultiResistance:
            return qvgetnptrmr(layer, boundary);
        case InflList::kLeaky:
            return qvgetnptrl(layer);
        case InflList::kStorage:
            return QvQv.storcount[inflAt(layer)];
    }
    return 0;
}

std::int32_t inflPoint(InflList list, std::int32_t n, std::int32_t layer, std::int32_t boundary) {
    switch (list) {
        case InflList::kGiven:
            return qvgetjqvptrs(n, layer, boundary);
        case InflList::kResistance:
            return qvgetjqvptrr(n, layer, boundary);
        case InflList::kMultiResistance:
            return qvgetjqvptrmr(n, layer, boundary);
        case InflList::kLeaky:
            return qvgetjqvptrl(n, layer);
        case InflList::kStorage:
            return QvQv.storpoints[inflAt(layer)][inflAt(n)];
    }
    return 0;
}

// The particular parts count at z of polygon k: inside, or snapped to a node or side of it by
// the side terms just evaluated. (Not the tolerant inside test: its band round the nodes reaches
// outside the polygon, where the side terms take z as it is.)
bool inflParticularInside(Complex z, std::int32_t k) {
    const std::int32_t kp = qvgetjqvbnptrcont(k);
    return isTrue(lfqvinsidestrict(z, k)) || bncachefetchpt(z, kp) != 0 ||
           isTrue(lfbnmarkedpt(z, kp));
}

void inflClearCaches() {
    bncacheclear();
    bnmarkclear();
}

// Potential or discharge forms of the bases.
struct InflForms {
    Complex (*point)(Complex, std::int32_t);
    Complex (*constant)(Complex, std::int32_t);
};
constexpr InflForms kInflPotential{qvpointpotential, qvconstpotential};
constexpr InflForms kInflDischarge{qvpointdischarge, qvconstdischarge};

// Exact sum over one list with sign: a polygon's constant term once per run of its points, then
// each point's cone. With headDependent (the head-dependent and storage lists) EXTRA-marked points
// are left out and a single point gives its constant term only; the given list sums every point.
Complex inflExactList(const InflForms& forms, Complex z, InflList list, std::int32_t layer,
                      std::int32_t boundary, double sign, bool headDependent) {
    Complex sum(0.0, 0.0);
    std::int32_t previous = 0;
    for (std::int32_t n = 1; n <= inflCount(list, layer, boundary); ++n) {
        const std::int32_t i = inflPoint(list, n, layer, boundary);
        if (headDependent && isTrue(lfqvptflag(i))) continue;
        const std::int32_t k = qvgetjqvcont(i);
        if (headDependent && isTrue(lfqvsingle(i))) {
            sum += sign * qvgetcontstrength(k) * forms.constant(z, k);
            previous = k;
            continue;
        }
        if (k != previous) {
            sum += sign * qvgetcontstrength(k) * forms.constant(z, k);
            previous = k;
        }
        sum += sign * qvgetstrength(i) * forms.point(z, i);
    }
    return sum;
}

// The particular parts of polygon k's points and constant component: potential or conjugate
// gradient.
Complex inflParticularPotential(Complex z, std::int32_t k) {
    double sum = 0.0;
    for (std::int32_t m = 1; m <= qvgetnctrl(k); ++m) {
        const std::int32_t i = qvgetjqvaddelcont(qvrowindex(m, k));
        sum += qvgetstrength(i) * qvconepotential(z, qvgetpos(i), k);
    }
    sum += qvgetcontstrength(k) * qvdiskpotential(z, qvgetcontcentre(k));
    return {sum, 0.0};
}

Complex inflParticularGradient(Complex z, std::int32_t k) {
    Complex sum(0.0, 0.0);
    for (std::int32_t m = 1; m <= qvgetnctrl(k); ++m) {
        const std::int32_t i = qvgetjqvaddelcont(qvrowindex(m, k));
        sum += qvgetstrength(i) * qvconedischarge(z, qvgetpos(i), k);
    }
    return sum + qvgetcontstrength(k) * qvdiskdischarge(z, qvgetcontcentre(k));
}

// A polygon's summed potential: side terms plus, inside, the particular parts.
Complex inflSummedPotential(Complex z, std::int32_t k) {
    Complex omega = qvsumsidespotential(z, k);
    if (inflParticularInside(z, k)) omega += inflParticularPotential(z, k);
    return omega;
}

// The conjugate gradients of the particular parts count at z of polygon k: inside, or at a node,
// where the side terms take the discharge's value from inside the polygon (qvnearnode).
bool inflGradientInside(Complex z, std::int32_t k) {
    return isTrue(lfqvinsidestrict(z, k)) || qvnearnode(z, k);
}

// dOmega/dz of a polygon's summed field with the conjugate gradients inside (W = -this).
Complex inflSummedGradient(Complex z, std::int32_t k) {
    Complex sum = qvsumsidesdischarge(z, k);
    if (inflGradientInside(z, k)) sum += inflParticularGradient(z, k);
    return sum;
}

// Boundary number of a head-dependent or storage polygon in the layer, 0 when it does not act
// there.
std::int32_t inflPolygonBoundary(std::int32_t k, std::int32_t layer) {
    const std::int32_t kind = QvQv.jqvconttype[inflAt(k)];
    const std::int32_t polygonLayer = QvQv.jqvcontlay[inflAt(k)];
    if (kind == static_cast<std::int32_t>(VarelKind::kLeaky)) {
        if (std::abs(polygonLayer - layer) > 1) return 0;
        return QvQv.jqvcontbnd[inflAt(k)] - layer + 2;
    }
    if (polygonLayer != layer) return 0;
    return QvQv.jqvcontbnd[inflAt(k)];
}

double inflSign(std::int32_t boundary) {
    return boundary == 1 ? 1.0 : -1.0;
}

// The constant elements of the layer.
Complex inflConstants(const InflForms& forms, std::int32_t layer, Complex z) {
    Complex sum(0.0, 0.0);
    for (std::int32_t b = 1; b <= 2; ++b) {
        for (std::int32_t n = 1; n <= qvgetnptrsc(layer, b); ++n) {
            const std::int32_t e = qvgetjqvptrsc(n, layer, b);
            sum += inflSign(b) * qvgetconstvalue(e) * forms.constant(z, qvgetjqvcontc(e));
        }
    }
    return sum;
}

// Approximate mode, the given-strength polygons of the layer (gradient: dOmega/dz).
template <class Summed>
Complex inflApproxGiven(std::int32_t layer, Complex z, Summed summed) {
    Complex sum(0.0, 0.0);
    for (std::int32_t b = 1; b <= 2; ++b) {
        if (qvgetnptrs(layer, b) <= 0) continue;
        for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
            if (QvQv.jqvcontlay[inflAt(k)] != layer || QvQv.jqvconttype[inflAt(k)] != 1 ||
                QvQv.jqvcontbnd[inflAt(k)] != b) {
                continue;
            }
            sum += inflSign(b) * summed(z, k);
        }
    }
    return sum;
}

// Approximate mode, the head-dependent and storage polygons acting on the layer.
template <class Summed>
Complex inflApproxSolved(std::int32_t layer, Complex z, Summed summed) {
    Complex sum(0.0, 0.0);
    for (std::int32_t b = 1; b <= 2; ++b) {
        for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
            if (QvQv.jqvconttype[inflAt(k)] == 1) continue;
            if (inflPolygonBoundary(k, layer) != b) continue;
            sum += inflSign(b) * summed(z, k);
        }
    }
    return sum;
}

// Exact mode, the head-dependent and storage points acting on the layer.
Complex inflExactSolved(const InflForms& forms, std::int32_t layer, Complex z,
                        std::atomic<bool>& latch) {
    Complex sum(0.0, 0.0);
    for (std::int32_t b = 1; b <= 2; ++b) {
        sum += inflExactList(forms, z, InflList::kResistance, layer, b, inflSign(b), true);
    }
    for (std::int32_t b = 1; b <= 2; ++b) {
        sum += inflExactList(forms, z, InflList::kMultiResistance, layer, b, inflSign(b), true);
    }
    if (layer - 1 >= 1) sum += inflExactList(forms, z, InflList::kLeaky, layer - 1, 0, 1.0, true);
    if (layer <= aqnboundaries()) {
        sum += inflExactList(forms, z, InflList::kLeaky, layer, 0, -1.0, true);
    }
    if (inflStorageActive(latch)) {
        sum += inflExactList(forms, z, InflList::kStorage, layer, 0, 1.0, true);
    }
    return sum;
}

// Strength at z of the points of one list, each polygon's constant once per run of its points
// (EXTRA-marked points left out; a single point gives its constant only).
double inflStrengthList(InflList list, std::int32_t layer, std::int32_t boundary, Complex z) {
    double sum = 0.0;
    std::int32_t previous = 0;
    for (std::int32_t n = 1; n <= inflCount(list, layer, boundary); ++n) {
        const std::int32_t i = inflPoint(list, n, layer, boundary);
        if (isTrue(lfqvptflag(i))) continue;
        const std::int32_t k = qvgetjqvcont(i);
        const bool first = k != previous;
        previous = k;
        if (!isTrue(lfqvinside(z, k))) continue;
        if (first) sum += qvgetcontstrength(k);
        if (!isTrue(lfqvsingle(i))) sum += qvgetstrength(i) * qvnodedist(z, i);
    }
    return sum;
}

}  // namespace

double qvconepotential(Complex z, Complex zi, std::int32_t k) {
    const double r = std::abs(z - zi);
    return r * r * r / (9.0 * inflPerimeter(k));
}

Complex qvconedischarge(Complex z, Complex zi, std::int32_t k) {
    const double r = std::abs(z - zi);
    return r / (3.0 * inflPerimeter(k)) * std::conj(z - zi);
}

double qvdiskpotential(Complex z, Complex c) {
    return std::norm(z - c) / 4.0;
}

Complex qvdiskdischarge(Complex z, Complex c) {
    return 0.5 * std::conj(z - c);
}

double qvconstbasis(Complex z, std::int32_t k) {
    return isTrue(lfqvinside(z, k)) ? 1.0 : 0.0;
}

Complex qvpointpotential(Complex z, std::int32_t point) {
    const std::int32_t k = qvgetjqvcont(point);
    Complex omega = qvsidespotential(z, point, k);
    if (inflParticularInside(z, k)) omega += qvconepotential(z, qvgetpos(point), k);
    return omega;
}

Complex qvconstpotential(Complex z, std::int32_t k) {
    Complex omega = qvconstsidespotential(z, k);
    if (inflParticularInside(z, k)) omega += qvdiskpotential(z, qvgetcontcentre(k));
    return omega;
}

Complex qvpointdischarge(Complex z, std::int32_t point) {
    const std::int32_t k = qvgetjqvcont(point);
    Complex w = -qvsidesdischarge(z, point, k);
    if (inflGradientInside(z, k)) w -= qvconedischarge(z, qvgetpos(point), k);
    return w;
}

Complex qvconstdischarge(Complex z, std::int32_t k) {
    Complex w = -qvconstsidesdischarge(z, k);
    if (inflGradientInside(z, k)) w -= qvdiskdischarge(z, qvgetcontcentre(k));
    return w;
}

Complex qvpotentiallayer(int layer, Complex z) {
    if (isTrue(QvExam.examine)) return qvexampotential(layer, z);
    Complex omega = inflConstants(kInflPotential, layer, z);
    if (isTrue(QvQv.lqvapprox)) {
        if (QvQv.ngiven == 0) return omega;
        inflClearCaches();
        return omega + inflApproxGiven(layer, z, inflSummedPotential);
    }
    if (QvQv.nel == 0) return omega;
    inflClearCaches();
    for (std::int32_t b = 1; b <= 2; ++b) {
        omega += inflExactList(kInflPotential, z, InflList::kGiven, layer, b, inflSign(b), false);
    }
    return omega;
}

Complex qvpotential(int layer, Complex z) {
    if (QvQv.nunknown == 0) return {0.0, 0.0};
    inflClearCaches();
    if (isTrue(QvQv.lqvapprox)) return inflApproxSolved(layer, z, inflSummedPotential);
    return inflExactSolved(kInflPotential, layer, z, inflPotentialLatch);
}

Complex qvdischargelayer(int layer, Complex z) {
    Complex w = inflConstants(kInflDischarge, layer, z);
    if (QvQv.ngiven == 0) return w;
    if (isTrue(QvQv.lqvapprox)) return w - inflApproxGiven(layer, z, inflSummedGradient);
    for (std::int32_t b = 1; b <= 2; ++b) {
        w += inflExactList(kInflDischarge, z, InflList::kGiven, layer, b, inflSign(b), false);
    }
    return w;
}

Complex qvdischarge(int layer, Complex z) {
    if (QvQv.nel == 0) return {0.0, 0.0};
    if (isTrue(QvQv.lqvapprox)) return -inflApproxSolved(layer, z, inflSummedGradient);
    return inflExactSolved(kInflDischarge, layer, z, inflDischargeLatch);
}

double qvleakage(int layer, int boundary, Complex z, double& /*value*/) {
    const std::int32_t b = boundary == layer ? 1 : 2;
    double sum = 0.0;
    for (std::int32_t n = 1; n <= qvgetnptrsc(layer, b); ++n) {
        const std::int32_t e = qvgetjqvptrsc(n, layer, b);
        if (isTrue(lfqvinside(z, qvgetjqvcontc(e)))) sum += qvgetconstvalue(e);
    }
    if (QvQv.nel == 0) return sum;
    sum += inflStrengthList(InflList::kGiven, layer, b, z);
    if (b != 1 || QvQv.storcount[inflAt(layer)] <= 0) return sum;
    std::int32_t previous = 0;
    for (std::int32_t n = 1; n <= QvQv.storcount[inflAt(layer)]; ++n) {
        const std::int32_t i = QvQv.storpoints[inflAt(layer)][inflAt(n)];
        const std::int32_t entry = QvQv.storentries[inflAt(layer)][inflAt(n)];
        if (isTrue(lfqvptflag(i))) continue;
        const std::int32_t k = qvgetjqvcont(i);
        const bool first = k != previous;
        previous = k;
        if (!isTrue(lfqvinside(z, k))) continue;
        if (first) sum += QvQv.storconst[inflAt(k)];
        if (qvgetnctrl(k) > 1) sum += QvQv.storstrength[inflAt(entry)] * qvnodedist(z, i);
    }
    return sum;
}

double qvleakageres(int layer, int boundary, Complex z, double& /*value*/) {
    const std::int32_t b = boundary == layer ? 1 : 2;
    double sum = inflStrengthList(InflList::kResistance, layer, b, z) +
                 inflStrengthList(InflList::kMultiResistance, layer, b, z);
    const std::int32_t s = boundary - 1;
    if (s >= 1 && s <= aqnboundaries()) sum += inflStrengthList(InflList::kLeaky, s, 0, z);
    return sum;
}

double qvstrengthsum(std::int32_t layer, Complex z) {
    if (!inflStorageActive(inflStrengthLatch)) return 0.0;
    return inflStrengthList(InflList::kStorage, layer, 0, z);
}

double qvheadpotential(std::int32_t layer, std::int32_t layer2, std::int32_t point,
                       std::int32_t kind, std::int32_t side, Complex z) {
    if (soiteration() > 0) QvQv.lqvheadflag = kTrue;
    const double base = aqbase(layer, z);
    const double top = base + aqthickness(layer, z);
    const double phi = mnphi(layer, z);
    const bool wet = isTrue(QvQv.lqvheadflag) && phi > mnpotentialdry(layer, z);
    if (kind == static_cast<std::int32_t>(VarelKind::kStorage)) {
        double head = wet ? aqheadfromphi(layer, phi, z) : top;
        if (head <= base) head = rfhead(layer);
        const std::int32_t step = tmgetstep();
        const double previous = QvQv.storhead[inflAt(side)][inflAt(step)];
        lfqvputcomphead(point, 1, head);
        lfqvputcomphead(point, 2, phi);
        return aqtransmissivity(layer, (head + previous) / 2.0, z);
    }
    double given = top;
    if (kind == static_cast<std::int32_t>(VarelKind::kResistance)) given = qvgethead(point, 1);
    if (kind == static_cast<std::int32_t>(VarelKind::kMultiResistance)) {
        given = atmreshead(layer, layer2, z, 0.0F);
    }
    double head = given;
    const bool density = isTrue(lfvqactive(layer));
    if (density) {
        const bool leaky = kind == static_cast<std::int32_t>(VarelKind::kLeaky);
        const bool atTop = leaky ? side == 2 : side == 1;
        head = vqheadatface(layer, z, atTop ? 1 : 2, phi);
    } else if (wet) {
        head = aqheadfromphi(layer, phi, z);
    }
    if (head <= base) head = rfhead(layer);
    const std::int32_t row = kind == static_cast<std::int32_t>(VarelKind::kLeaky) ? side : 1;
    lfqvputcomphead(point, row, head);
    // With density the potential grows by kH per unit of head at any head; a saturated thickness
    // below H would keep the linearised head off the head at the point's face for good.
    if (density) return vqtransmissivity(layer, z);
    return aqtransmissivity(layer, head, z);
}

double qvporosity(std::int32_t level, Complex z) {
    const std::int32_t s = -level;
    if (s < 0 || s > R::kBoundaries) return 0.0;
    double porosity = 0.0;
    for (std::int32_t n = 1; n <= qvgetnptrl(s); ++n) {
        const std::int32_t i = qvgetjqvptrl(n, s);
        if (isTrue(lfqvinside(z, qvgetjqvcont(i)))) porosity = qvgetporosity(i);
    }
    return porosity;
}

float qvporositysp(int level, ComplexF z) {
    return static_cast<float>(qvporosity(level, Complex(z)));
}

Logical lfqvnocont() {
    return toLogical(QvQv.ncont == 0);
}

}  // namespace zyfon
