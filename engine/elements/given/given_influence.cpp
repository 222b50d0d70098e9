/*
 * Evaluates the potential, discharge and top leakage of uniform flow, rain and ponds at a point,
 * and what they take out of an enclosure. gvpotential and gvdischarge each add the ponds, the
 * uniform flow and, in layer 1, the rain; the discharge is minus the derivative of the potential,
 * so a term changed in one must change in the other. The pond functions work for unit rate, and
 * their callers multiply by the pond's rate.
 */
#include "engine/elements/given/given_influence.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/elements/given/given_record.h"
#include "engine/model/registry.h"
#include "engine/numerics/complex_helpers.h"
#include "engine/numerics/complex_log.h"

namespace zyfon {

namespace {

bool rainActs(int layer) {
    return QvGv.rainrate != 0.0f && layer == 1;
}

// The rain's local coordinates of z and the cosine and sine of its angle.
struct RainFrame {
    float x, y, c, s;
};

// Turns the offset from the centre into the axes of the ellipse. At an angle of 90 degrees a point
// 1 above the centre gets x = 1 and y = 0, apart from rounding.
RainFrame rainFrame(ComplexF z) {
    const ComplexF d = z - QvGv.raincentre;
    const float c = std::cos(QvGv.rainangle);
    const float s = std::sin(QvGv.rainangle);
    return {d.real() * c + d.imag() * s, d.imag() * c - d.real() * s, c, s};
}

double distance(ComplexF z, ComplexF centre) {
    // The difference is taken in double precision, so that the strict comparison with the radius
    // does not suffer from rounding it to single.
    return std::hypot(static_cast<double>(z.real()) - centre.real(),
                      static_cast<double>(z.imag()) - centre.imag());
}

}  // namespace

ComplexF gvpondpotential(ComplexF z, int pond) {
    const ComplexF dz = z - QvGv.pondcentre[pond];
    const float radius = QvGv.pondradius[pond];
    const float r2 = radius * radius;
    // Both forms give a zero real part at the rim, so the potential has no step there. For a
    // radius of 2 the centre gets -0.25 * 4 = -1.
    if (std::abs(dz) >= radius) return 0.5f * r2 * zlogs(dz / radius);
    return {-0.25f * (r2 - std::norm(dz)), 0.0f};
}

ComplexF gvponddischarge(ComplexF z, int pond) {
    const ComplexF dz = z - QvGv.pondcentre[pond];
    const float radius = QvGv.pondradius[pond];
    if (std::abs(dz) >= radius) {
        return ComplexF(
            zdivide(Complex(-(0.5 * static_cast<double>(radius * radius)), 0.0), Complex(dz)));
    }
    return -0.5f * std::conj(dz);
}

ComplexF gvponds(int layer, ComplexF z) {
    ComplexF omega;
    if (QvGv.npond <= 0 || layer != 1) return omega;
    for (int p = 1; p <= QvGv.npond; ++p) omega += QvGv.pondrate[p] * gvpondpotential(z, p);
    return omega;
}

ComplexF gvpondsdischarge(int layer, ComplexF z) {
    ComplexF discharge;
    if (QvGv.npond <= 0 || layer != 1) return discharge;
    for (int p = 1; p <= QvGv.npond; ++p) discharge += QvGv.pondrate[p] * gvponddischarge(z, p);
    return discharge;
}

ComplexF gvpotential(int layer, ComplexF z) {
    ComplexF omega = gvponds(layer, z) - QvGv.unirate[layer] * QvGv.unidir[layer] * z;
    if (rainActs(layer)) {
        const RainFrame f = rainFrame(z);
        // Only the real part changes, as infiltration has no stream function. With both squares 1,
        // a rate of 0.004 and x = 10, y = 0, this adds -0.5 * 0.004 * 100 / 2 = -0.1.
        omega += -0.5f * QvGv.rainrate * (QvGv.rainbsq * f.x * f.x + QvGv.rainasq * f.y * f.y) /
                 (QvGv.rainasq + QvGv.rainbsq);
    }
    return omega;
}

ComplexF gvdischarge(int layer, ComplexF z) {
    ComplexF discharge = gvpondsdischarge(layer, z) + QvGv.unirate[layer] * QvGv.unidir[layer];
    if (rainActs(layer)) {
        const RainFrame f = rainFrame(z);
        const float a2 = QvGv.rainasq;
        const float b2 = QvGv.rainbsq;
        const float n = QvGv.rainrate / (a2 + b2);
        // The flow along the ellipse's axes, n b2 x and n a2 y, is turned back to the global axes.
        // The minus sign on qy below follows the convention that a complex discharge is qx - i qy.
        const float qx = n * (b2 * f.x * f.c - a2 * f.y * f.s);
        const float qy = n * (b2 * f.x * f.s + a2 * f.y * f.c);
        discharge += ComplexF(qx, -qy);
    }
    return discharge;
}

float gvleakage(int layer, int boundary, ComplexF z, float /*value*/) {
    if (layer != 1 || boundary != 1) return 0.0f;
    float leakage = -QvGv.rainrate;
    // Overlapping ponds add up. Rain of 0.002 and one pond of rate 0.01 give 0.008 inside the
    // pond.
    for (int p = 1; p <= QvGv.npond; ++p) {
        if (distance(z, QvGv.pondcentre[p]) < QvGv.pondradius[p]) leakage += QvGv.pondrate[p];
    }
    return leakage;
}

void gvcontents(const Enclosure& enclosure, EnclosureContents& contents) {
    if (enclosure.layer() != 1) return;
    if (QvGv.rainrate != 0.0f)
        contents.take(-static_cast<double>(QvGv.rainrate) * enclosure.area());
    for (int p = 1; p <= QvGv.npond; ++p) {
        const auto rate = static_cast<double>(QvGv.pondrate[p]);
        // Skipped before the placing, so that a pond without flow is never reported as unknown
        // when it lies across the wall.
        if (rate == 0.0) continue;
        const auto radius = static_cast<double>(QvGv.pondradius[p]);
        switch (enclosure.point(Complex(QvGv.pondcentre[p]), radius)) {
            case Place::kInside:
                contents.take(rate * std::numbers::pi * radius * radius);
                break;
            case Place::kAround:
                // Here the pond surrounds the enclosure, so its rate acts on the enclosure's whole
                // area and not on the pond's own.
                contents.take(rate * enclosure.area());
                break;
            case Place::kAcross:
                contents.unknown(elementsite("POND", p));
                break;
            case Place::kOutside:
                break;
        }
    }
}

}  // namespace zyfon
