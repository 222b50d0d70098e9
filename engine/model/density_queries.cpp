#include "engine/model/density_queries.h"

#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"

namespace zyfon {
namespace {
// No density file has set a reference density: every layer has the fresh-water value.
constexpr double kReferenceDensity = 1000.0;
}  // namespace

Logical lfvqactive(int) {
    return kFalse;
}

double vqheadfromphi(int, double, double, double, double phi, double k, double thickness,
                     double base) {
    return aqheadofphi(phi, k, thickness, base);
}

double vqphifromhead(int, double, double, double, double head, double k, double thickness,
                     double base) {
    return aqphiofhead(head, k, thickness, base);
}

double vqrefdensity(int) {
    return kReferenceDensity;
}

double vqdensity(int layer, double, double, double) {
    return vqrefdensity(layer);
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
    const Complex w = mndischarge(layer, point);
    qx = w.real() / thickness;
    qy = -w.imag() / thickness;
    double passed = 0.0;
    const double top = mnleakage(layer, layer, point, passed);
    const double bottom = mnleakage(layer, layer + 1, point, passed);
    const double zeta = (z - base) / thickness;
    qz = zeta * top + (1.0 - zeta) * bottom;
}

}  // namespace zyfon
