/*
 * Answers density, head and flow queries at a point of a layer from the data in QvVq, which is
 * only read here. The sums walk the layer's points through vqforeachactive and weight a kernel by
 * each coefficient, so the coefficients must be solved or given beforehand. The conversions
 * between head and potential and the specific discharge are then built from the single and double
 * vertical integrals.
 */
#include "engine/model/density_queries.h"

#include <cstddef>

#include "engine/model/aquifer.h"
#include "engine/model/density_kernels.h"
#include "engine/model/density_record.h"
#include "engine/model/evaluation.h"

namespace zyfon {
namespace {

VqForm vqlayerform(int layer) {
    const double delta = QvVq.delta[vqindex(layer)];
    return {.linear = isTrue(QvVq.linear),
            .h2 = QvVq.hscale2[vqindex(layer)],
            .d = delta == -1.0 ? 1.0 : delta,
            .d2 = QvVq.delta2[vqindex(layer)]};
}

// Sum over the layer's points that are not lost of coefficient x kernel(offset); kernel may also
// take the horizontal offset to form a gradient.
template <class Term>
void vqforeachactive(int layer, double x, double y, double z, Term term) {
    // An invalid layer adds no terms, so sums and gradients come back as zero.
    if (!validLayer(layer)) return;
    const VqForm form = vqlayerform(layer);
    for (int k = 1; k <= QvVq.count[vqindex(layer)]; ++k) {
        const auto n = vqindex(vqpoint(layer, k));
        if (isTrue(QvVq.lost[n])) continue;
        term(form, VqOffset{x - QvVq.x[n], y - QvVq.y[n], z - QvVq.z[n]}, QvVq.coefficient[n]);
    }
}

template <double (*Kernel)(const VqForm&, const VqOffset&)>
double vqsumof(int layer, double x, double y, double z) {
    double sum = 0.0;
    vqforeachactive(layer, x, y, z, [&](const VqForm& form, const VqOffset& offset, double c) {
        sum += c * Kernel(form, offset);
    });
    return sum;
}

template <double (*Kernel)(const VqForm&, const VqOffset&)>
void vqgradientof(int layer, double x, double y, double z, double& gx, double& gy) {
    gx = 0.0;
    gy = 0.0;
    vqforeachactive(layer, x, y, z, [&](const VqForm& form, const VqOffset& offset, double c) {
        const double g = c * Kernel(form, offset);
        gx += offset.dx * g;
        gy += offset.dy * g;
    });
}

double vqbaseof(int layer) {
    return validLayer(layer) ? QvVq.base[vqindex(layer)] : 0.0;
}

// (F(b + H) - F(b))/H.
double vqmeandouble(int layer, double x, double y, double thickness, double base) {
    // The rise of the double integral across the layer, divided by the thickness, is the mean of
    // the single integral over the height.
    return (vqintdouble(layer, x, y, base + thickness) - vqintdouble(layer, x, y, base)) /
           thickness;
}

}  // namespace

Logical lfvqactive(int layer) {
    return validLayer(layer) ? QvVq.on[vqindex(layer)] : kFalse;
}

double vqrefdensity(int layer) {
    return validLayer(layer) ? QvVq.refdensity[vqindex(layer)] : 1000.0;
}

double vqbasis(int layer, double x, double y, double z, double xi, double yi, double zi) {
    // The settings are read without a layer check, so the layer must be valid.
    return vqkernelbasis(vqlayerform(layer), {x - xi, y - yi, z - zi});
}

double vqreldensity(int layer, double x, double y, double z) {
    return vqbaseof(layer) + vqsumof<vqkernelbasis>(layer, x, y, z);
}

double vqdensity(int layer, double x, double y, double z) {
    return vqrefdensity(layer) * (1.0 + vqreldensity(layer, x, y, z));
}

double vqintsingle(int layer, double x, double y, double z) {
    // The base part starts at elevation 0 and each point's part at its own elevation, so the value
    // carries an arbitrary constant. It cancels when this is set against the mean from
    // vqintdouble, as in vqheadfromphi.
    return vqbaseof(layer) * z + vqsumof<vqkernelsingle>(layer, x, y, z);
}

double vqintdouble(int layer, double x, double y, double z) {
    return vqbaseof(layer) * z * z / 2.0 + vqsumof<vqkerneldouble>(layer, x, y, z);
}

void vqgradintsingle(int layer, double x, double y, double z, double& dx, double& dy) {
    // The base relative density is uniform in x and y, so it adds nothing to gradients or the
    // Laplacian.
    vqgradientof<vqkernelgradsingle>(layer, x, y, z, dx, dy);
}

void vqgradintdouble(int layer, double x, double y, double z, double& dx, double& dy) {
    vqgradientof<vqkernelgraddouble>(layer, x, y, z, dx, dy);
}

double vqlapintdouble(int layer, double x, double y, double z) {
    return vqsumof<vqkernellapdouble>(layer, x, y, z);
}

// The elevation is unnamed because the result is the same at every z; vqheadfromphi subtracts the
// part that varies.
double vqheadterm(int layer, double x, double y, double, double phi, double k, double thickness,
                  double base) {
    const double transmissivity = k * thickness;
    const double plain = phi == 0.0 || transmissivity <= 0.0 ? 0.0 : phi / transmissivity;
    return plain + vqmeandouble(layer, x, y, thickness, base);
}

double vqheadfromphi(int layer, double x, double y, double z, double phi, double k,
                     double thickness, double base) {
    if (!isTrue(lfvqactive(layer))) return aqheadofphi(phi, k, thickness, base);
    // With base relative density 0.025, no points, base 0 and thickness 20, the mean is 0.025 *
    // 400 / 2 / 20 = 0.25. The head is thus 0.25 above phi/(kH) at z = 0, equal to it at z = 10
    // and 0.25 below at z = 20.
    return vqheadterm(layer, x, y, z, phi, k, thickness, base) - vqintsingle(layer, x, y, z);
}

double vqphifromhead(int layer, double x, double y, double z, double head, double k,
                     double thickness, double base) {
    if (!isTrue(lfvqactive(layer))) return aqphiofhead(head, k, thickness, base);
    // Inverts vqheadfromphi for a positive transmissivity, so the two must change together.
    return k * thickness *
           (head - vqmeandouble(layer, x, y, thickness, base) + vqintsingle(layer, x, y, z));
}

void vqdischarge3d(int layer, double x, double y, double z, double& qx, double& qy, double& qz) {
    qx = 0.0;
    qy = 0.0;
    qz = 0.0;
    if (layer < 0) return;
    const Complex point(x, y);
    double k = 0.0;
    double thickness = 0.0;
    double base = 0.0;
    double porosity = 0.0;
    aqproperties(layer, point, k, thickness, base, porosity);
    const double top = base + thickness;
    const Complex w = mndischarge(layer, point);
    qx = w.real() / thickness;
    // The imaginary part of w holds the y discharge with its sign reversed.
    qy = -w.imag() / thickness;
    double passed = 0.0;
    const double leakTop = mnleakage(layer, layer, point, passed);
    const double leakBottom = mnleakage(layer, layer + 1, point, passed);
    // With base 0 and thickness 20, z = 5 gives zeta = 0.25: a quarter of the top leakage and
    // three quarters of the bottom one.
    const double zeta = (z - base) / thickness;
    qz = zeta * leakTop + (1.0 - zeta) * leakBottom;
    if (!isTrue(lfvqactive(layer))) return;
    double gx = 0.0, gy = 0.0, topx = 0.0, topy = 0.0, basex = 0.0, basey = 0.0;
    vqgradintsingle(layer, x, y, z, gx, gy);
    vqgradintdouble(layer, x, y, top, topx, topy);
    vqgradintdouble(layer, x, y, base, basex, basey);
    // This is -k times the gradient of the density terms in vqheadfromphi. Subtracting the mean
    // gradient makes the addition average to zero over the height, so the layer's total discharge
    // stays that of w.
    qx += k * (gx - (topx - basex) / thickness);
    qy += k * (gy - (topy - basey) / thickness);
    // Continuity with the density terms of qx and qy: their divergence is k (lap G(z) -
    // (lap F(top) - lap F(b))/H), and lap G is the vertical derivative of lap F, so the density
    // part of qz vanishes at the base and at the top, where the leakages hold.
    const double lapBase = vqlapintdouble(layer, x, y, base);
    qz -= k * ((vqlapintdouble(layer, x, y, z) - lapBase) -
               zeta * (vqlapintdouble(layer, x, y, top) - lapBase));
}

bool vqsamesign(double a, double b) {
    // Zero counts as positive: 0 and 3 agree, 0 and -3 do not.
    return (a >= 0.0) == (b >= 0.0);
}

}  // namespace zyfon
