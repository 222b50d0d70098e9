/*
 * Turns a position into a discharge vector and then into the velocity of travel. The sign of the
 * layer number steers both steps: positive inside a layer, negative on the boundary below layer
 * -n, and zero where both results stay zero. trvelocity chains the two, and trporevelocity finds
 * the layer again because it receives only the position and the discharge.
 */
#include "engine/trace/trace_velocity.h"

#include "engine/draw/range.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/model/limits.h"
#include "engine/trace/trace_curves.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

void trdischarge3d(float x, float y, float z, float& qx, float& qy, float& qz) {
    qx = qy = qz = 0.0f;
    const int n = aqfindlayer(x, y, z);
    const ComplexF p(x, y);
    if (n == 0) return;
    if (n < 0) {
        const int b = -n;
        // On a boundary flow is vertical only, the mean of the leakages seen from both sides: n =
        // -2 uses layers 2 and 3.
        qz = 0.5f * (mnleakagesp(b, b + 1, p, z) + mnleakagesp(b + 1, b + 1, p, z));
        return;
    }
    if (isTrue(lfvqactive(n))) {
        double dx = 0.0;
        double dy = 0.0;
        double dz = 0.0;
        vqdischarge3d(n, x, y, z, dx, dy, dz);
        qx = static_cast<float>(dx);
        qy = static_cast<float>(dy);
        qz = static_cast<float>(dz);
        return;
    }
    const float h = mnheadsp(n, p);
    const ComplexF w = mndischargesp(n, p);
    const float bigqx = w.real();
    // The complex discharge is Qx - iQy, hence the sign.
    const float bigqy = -w.imag();
    const float sat = aqsatthicknesssp(n, p);
    const float d = z - aqbasesp(n, p);
    const float k = aqpermeabilitysp(n, p);
    const float ntop = mnleakagesp(n, n, p, z);
    const float nbot = n == aqmaxlayers() ? 0.0f : mnleakagesp(n, n + 1, p, z);
    qx = bigqx / sat;
    qy = bigqy / sat;
    float gradient = ntop - nbot;
    // At or below the layer top the water table is free and its slope adds a vertical part. With Q
    // = (2, 0), k = 10 and sat = 4 it is 4 / 160 = 0.025, in full at d = sat and fading linearly
    // to nothing at the base.
    if (h <= aqtopsp(n, p)) gradient -= (bigqx * bigqx + bigqy * bigqy) / (k * sat * sat);
    qz = nbot + (d / sat) * gradient;
}

void trporevelocity(float x, float y, float z, float qx, float qy, float qz, float& vx, float& vy,
                    float& vz) {
    vx = vy = vz = 0.0f;
    const int n = aqfindlayer(x, y, z);
    if (n == 0) return;
    const TracePoint p{x, y, z};
    float porosity = 0.0f;
    std::int32_t element = 0;
    Logical sink = kFalse;
    if (isTrue(lftrnearline(kTrue, p, TracePoint{}, element, sink))) {
        porosity = trlineporosity(element);
    }
    if (isTrue(lftrnearcurv(kTrue, p, TracePoint{}, element, sink))) {
        porosity = trcuporosity(element, p);
    }
    // The aquifer value serves only when neither element gave a porosity; where both did, the
    // curvilinear one has replaced the line's.
    if (porosity <= rtiny()) porosity = aqporositysp(n, p.xy());
    vx = qx / porosity;
    vy = qy / porosity;
    vz = qz / porosity;
    if (isTrue(QvTr.settings.retardation)) {
        const float r = n < 0 ? QvTr.settings.boundaryretardation[static_cast<std::size_t>(-n)]
                              : QvTr.settings.layerretardation[static_cast<std::size_t>(n)];
        vx /= r;
        vy /= r;
        vz /= r;
    }
}

void trvelocity(float x, float y, float z, float& vx, float& vy, float& vz) {
    float qx = 0.0f;
    float qy = 0.0f;
    float qz = 0.0f;
    trdischarge3d(x, y, z, qx, qy, qz);
    trporevelocity(x, y, z, qx, qy, qz, vx, vy, vz);
}

}  // namespace zyfon
