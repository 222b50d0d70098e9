#include "engine/model/density_faces.h"

#include "engine/model/aquifer.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"

namespace zyfon {

double vqfaceelevation(int layer, Complex z, int side) {
    double k = 0.0, thickness = 0.0, base = 0.0, porosity = 0.0;
    aqproperties(layer, z, k, thickness, base, porosity);
    return side == 1 ? base + thickness : base;
}

double vqheadatelevation(int layer, Complex z, double elevation, double phi) {
    double k = 0.0, thickness = 0.0, base = 0.0, porosity = 0.0;
    aqproperties(layer, z, k, thickness, base, porosity);
    return vqheadfromphi(layer, z.real(), z.imag(), elevation, phi, k, thickness, base);
}

double vqheadatface(int layer, Complex z, int side, double phi) {
    return vqheadatelevation(layer, z, vqfaceelevation(layer, z, side), phi);
}

double vqphiatface(int layer, Complex z, int side, double head) {
    double k = 0.0, thickness = 0.0, base = 0.0, porosity = 0.0;
    aqproperties(layer, z, k, thickness, base, porosity);
    return vqphifromhead(layer, z.real(), z.imag(), vqfaceelevation(layer, z, side), head, k,
                         thickness, base);
}

double vqtransmissivity(int layer, Complex z) {
    double k = 0.0, thickness = 0.0, base = 0.0, porosity = 0.0;
    aqproperties(layer, z, k, thickness, base, porosity);
    return k * thickness;
}

double vqfacehead(int layer, Complex z, int side) {
    if (!isTrue(lfvqactive(layer))) return mnhead(layer, z);
    return mnheadatz(layer, z, vqfaceelevation(layer, z, side));
}

double vqresistancecorrection(int layer, Complex z, int side, double thickness) {
    if (!isTrue(lfvqactive(layer))) return 0.0;
    const double elevation = vqfaceelevation(layer, z, side);
    return 0.5 * vqreldensity(layer, z.real(), z.imag(), elevation) * thickness;
}

double vqseparatingcorrection(int s, Complex z) {
    if (!vqseparatingactive(s)) return 0.0;
    const double e1 = vqfaceelevation(s, z, 2);
    const double e2 = vqfaceelevation(s + 1, z, 1);
    return 0.5 *
           (vqreldensity(s, z.real(), z.imag(), e1) + vqreldensity(s + 1, z.real(), z.imag(), e2)) *
           (e1 - e2);
}

bool vqseparatingactive(int s) {
    return isTrue(lfvqactive(s)) || isTrue(lfvqactive(s + 1));
}

}  // namespace zyfon
