/*
 * Evaluates what the wells of a layer contribute at a point, as unit functions multiplied by the
 * discharge qw and summed over the slot lists in QvWl. Steady wells go through a logarithm in
 * single precision, transient ones through theisPoint, which prepares distance, elapsed time and u
 * for the potential, the discharge and the storage term alike. Nothing here changes the record.
 * The potential and discharge of transient wells depend on the current model time, whereas the
 * storage term takes its time from the caller.
 */
#include "engine/elements/well/well_influence.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/elements/well/well_record.h"
#include "engine/model/mainstate.h"
#include "engine/numerics/complex_helpers.h"
#include "engine/numerics/complex_log.h"

namespace zyfon {

namespace {

constexpr double kFourPiInverse = 0.07957747154594767;
constexpr double kLargestU = 50.0;
constexpr double kDoubleTiny = 1e-50;

// dz, r (clipped to the radius) and u of a transient slot; false at or before its start time.
struct TheisPoint {
    Complex dz;
    double r2 = 0.0;
    double u = 0.0;
    double dt = 0.0;
};

// The time test comes first because u divides by dt; on false only p.dt has been set, so callers
// must not use the other members.
bool theisPoint(Complex z, int slot, double time, double minDt, TheisPoint& p) {
    p.dt = time - static_cast<double>(QvWl.hw[slot]);
    if (p.dt <= minDt) return false;
    p.dz = z - Complex(QvWl.zw[slot]);
    const double r = std::max(std::abs(p.dz), static_cast<double>(QvWl.rw[slot]));
    p.r2 = r * r;
    // With s4t = 0.001, r = 100 and dt = 10, u is 0.001 * 10000 / 10 = 1.
    p.u = QvWl.s4t[slot] * p.r2 / p.dt;
    return true;
}

// The discharge of a slot's steady well at z.
ComplexF steady(int slot, ComplexF z) {
    return QvWl.qw[slot] * wldischargeunit(z, QvWl.zw[slot], QvWl.rw[slot]);
}

// Adds qw times the unit potential of each steady well of a list in the layer, in list order, as
// omega += qw * wlpotentialunit(z, slot) would: the logarithms of a chunk of wells are taken
// together first (a well whose radius holds the point gives 0, as there).
void addPotentials(ComplexF& omega, const QvWlRecord::SlotList& list,
                   const QvWlRecord::PerLayer<int>& count, int layer, ComplexF z) {
    const QvWlRecord& w = QvWl;
    float x[kLogChunk];
    float y[kLogChunk];
    float re[kLogChunk];
    float im[kLogChunk];
    bool outside[kLogChunk];
    const int n = count[layer];
    for (int first = 1; first <= n; first += kLogChunk) {
        // Lists count from 1, so with n = kLogChunk + 1 the second pass starts at the last well
        // and has m = 1.
        const int m = std::min(kLogChunk, n - first + 1);
        for (int j = 0; j < m; ++j) {
            const int slot = list[layer][first + j];
            const ComplexF dz = z - w.zw[slot];
            outside[j] = modulusAbove(dz, w.rw[slot]);
            // A well that holds the point gets the harmless argument 2, so the chunk never takes
            // the logarithm of zero; the result is dropped below through outside[j].
            const ComplexF scaled = outside[j] ? dz / w.rw[slot] : ComplexF(2.0f, 0.0f);
            x[j] = scaled.real();
            y[j] = scaled.imag();
        }
        zlogschunk(x, y, re, im, m);
        for (int j = 0; j < m; ++j) {
            const int slot = list[layer][first + j];
            const ComplexF unit = outside[j] ? w.rtwopi * ComplexF(re[j], im[j]) : ComplexF();
            // Adding one well at a time in list order keeps the single-precision rounding the same
            // as in a plain loop.
            omega += w.qw[slot] * unit;
        }
    }
}

}  // namespace

ComplexF wlpotentialunit(ComplexF z, int slot) {
    const ComplexF dz = z - QvWl.zw[slot];
    if (modulusAbove(dz, QvWl.rw[slot])) return QvWl.rtwopi * zlogs(dz / QvWl.rw[slot]);
    return {};
}

ComplexF wldischargeunit(ComplexF z, ComplexF zw, float rw) {
    const ComplexF dz = z - zw;
    // The test is strict, so a point exactly on the radius still has a discharge, while its
    // potential is 0.
    if (modulusBelow(dz, rw)) return {};
    // The quotient is formed in double precision and rounded once. The minus sign points the flow
    // at the well: dz = 2 gives about -0.0796, towards -x.
    return ComplexF(-zdivide(Complex(static_cast<double>(QvWl.rtwopi), 0.0), Complex(dz)));
}

// The caller's u is changed when it is 0, which keeps the logarithm finite. The two approximations
// meet at u = 1, where both give about 0.21938.
double wlexpint(double& u) {
    if (u <= 1.0) {
        if (u == 0.0) u = kDoubleTiny;
        return -0.57721566 +
               u * (0.99999193 +
                    u * (-0.24991055 + u * (0.05519968 + u * (-0.00976004 + u * 0.00107857)))) -
               std::log(u);
    }
    if (u <= kLargestU) {
        return (u * (u + 2.334733) + 0.250621) / (u * (u + 3.330657) + 1.681534) /
               (u * std::exp(u));
    }
    return 0.0;
}

float wltheispotential(ComplexF z, int slot) {
    TheisPoint p;
    if (!theisPoint(Complex(z), slot, tmgettime(), 0.0, p)) return 0.0f;
    return static_cast<float>(-kFourPiInverse * wlexpint(p.u));
}

ComplexF wltheisdischarge(ComplexF z, int slot) {
    TheisPoint p;
    // Uses the same limit beyond which wlexpint returns 0, so potential and discharge vanish
    // together.
    if (!theisPoint(Complex(z), slot, tmgettime(), 0.0, p) || p.u > kLargestU) return {};
    return ComplexF(-kTwoPiInverse * std::exp(-p.u) * std::conj(p.dz) / p.r2);
}

double wltheisdpotdt(Complex z, double time, int slot) {
    TheisPoint p;
    // The threshold is above zero here because the result divides by dt once more.
    if (!theisPoint(z, slot, time, kDoubleTiny, p) || p.u > kLargestU) return 0.0;
    return -(QvWl.sw[slot] * kFourPiInverse) * std::exp(-p.u) / p.dt;
}

ComplexF wlpotentiallayer(int layer, ComplexF z) {
    const QvWlRecord& w = QvWl;
    ComplexF omega;
    addPotentials(omega, w.lstgiven, w.ngiven, layer, z);
    // Transient wells add to the real part only; their stream function is zero.
    w.addList(omega, w.lsttrans, w.ntrans, layer,
              [&](int slot) { return ComplexF(w.qw[slot] * wltheispotential(z, slot), 0.0f); });
    return omega;
}

ComplexF wldischargelayer(int layer, ComplexF z) {
    const QvWlRecord& w = QvWl;
    ComplexF discharge;
    w.addList(discharge, w.lstgiven, w.ngiven, layer, [&](int slot) { return steady(slot, z); });
    w.addList(discharge, w.lsttrans, w.ntrans, layer,
              [&](int slot) { return w.qw[slot] * wltheisdischarge(z, slot); });
    return discharge;
}

ComplexF wlpotential(int layer, ComplexF z) {
    const QvWlRecord& w = QvWl;
    ComplexF omega;
    addPotentials(omega, w.lsthead, w.nhead, layer, z);
    addPotentials(omega, w.lstmpart, w.nmpart, layer, z);
    return omega;
}

ComplexF wldischarge(int layer, ComplexF z) {
    const QvWlRecord& w = QvWl;
    ComplexF discharge;
    const auto unit = [&](int slot) { return steady(slot, z); };
    w.addList(discharge, w.lsthead, w.nhead, layer, unit);
    w.addList(discharge, w.lstmpart, w.nmpart, layer, unit);
    return discharge;
}

double wldpotentialdt(int layer, Complex z, double time) {
    const QvWlRecord& w = QvWl;
    double sum = 0.0;
    w.addList(sum, w.lsttrans, w.ntrans, layer,
              [&](int slot) { return w.qw[slot] * wltheisdpotdt(z, time, slot); });
    return sum;
}

}  // namespace zyfon
