/*
 * Holds the density points in parallel arrays indexed from 1 and reaches them by layer through
 * lists of point numbers. vqaddpoint fills arrays and list together, switches density on and marks
 * the layer changed, which is the signal vqsolvelayers acts on. Clearing and resetting return the
 * counts to zero and drop those marks. Adding, clearing and resetting also report the edit through
 * mnmodeledited.
 */
#include "engine/model/density_record.h"

#include <cmath>
#include <cstddef>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"

namespace zyfon {

QvVqRecord QvVq;
QvVqState QvVqMn;

void vqlimitmessage() {
    luwrite(kErrors, {"+++maximum number of density points ( " + format::integer(kVqMaxPoints, 4) +
                      " )" + "exceeded+++"});
}

// Both refusals come before the first write, so a refused point leaves counts, lists and layer
// flags as they were.
bool vqaddpoint(int layer, Complex point, double density, double z, Logical lost) {
    if (QvVq.npoints >= kVqMaxPoints) {
        vqlimitmessage();
        return false;
    }
    if (!BoundsCheck()
             .point(point)
             .value(kElevationBound, z)
             .value(kDensityBound, density)
             .passed()) {
        return false;
    }
    // Both counters are raised before use because numbering starts at 1. The third point entered,
    // if it is the first of layer 2, gets n = 3 and k = 1, so list[2][1] = 3.
    const int n = ++QvVq.npoints;
    const int k = ++QvVq.count[vqindex(layer)];
    QvVq.list[vqindex(layer)][vqindex(k)] = n;
    QvVq.x[vqindex(n)] = point.real();
    QvVq.y[vqindex(n)] = point.imag();
    QvVq.z[vqindex(n)] = z;
    QvVq.density[vqindex(n)] = density;
    const double reference = QvVq.refdensity[vqindex(layer)];
    // Uses the reference density in force now: 1025 against 1000 stores 0.025. The solve fits this
    // stored value, so changing refdensity alone does not reach it.
    QvVq.relative[vqindex(n)] = (density - reference) / reference;
    QvVq.lost[vqindex(n)] = lost;
    QvVq.on[vqindex(layer)] = kTrue;
    QvVqMn.changed[vqindex(layer)] = true;
    QvVqMn.manual[vqindex(layer)] = false;
    mnmodeledited();
    return true;
}

void vqgetpoint(int& i, int& layer, Complex& point, double& density, double& z, Logical& lost) {
    // Counts are taken off i until it falls inside a layer: with counts 3 and 2, i = 4 becomes i =
    // 1 in layer 2. The last layer is not tested, so i must lie between 1 and vqnlisted().
    layer = 1;
    while (layer < kMaxLayers && i > QvVq.count[vqindex(layer)]) i -= QvVq.count[vqindex(layer++)];
    const int n = QvVq.list[vqindex(layer)][vqindex(i)];
    point = Complex(QvVq.x[vqindex(n)], QvVq.y[vqindex(n)]);
    density = QvVq.density[vqindex(n)];
    z = QvVq.z[vqindex(n)];
    lost = QvVq.lost[vqindex(n)];
}

int vqmaxpoints() {
    return kVqMaxPoints;
}

int vqnpoints() {
    return QvVq.npoints;
}

int vqnlisted() {
    int listed = 0;
    for (int layer = 1; layer <= kMaxLayers; ++layer) listed += QvVq.count[vqindex(layer)];
    return listed;
}

std::int32_t vqgetsync() {
    return QvVqMn.sync;
}

int vqsetsync(std::int32_t value) {
    QvVqMn.sync = value;
    QvVqMn.syncCount = QvVq.npoints;
    return QvVq.npoints;
}

void vqsetsyncflag(Logical flag) {
    vqsetsync(flag);
}

void vqclear() {
    QvVq.npoints = 0;
    QvVq.lost.fill(kFalse);
    QvVq.count.fill(0);
    // The squares go to 1 together with the -1 marks, since vqsolvelayers replaces a missing
    // HSCALE in hscale only and relies on hscale2 being 1 already.
    QvVq.hscale.fill(-1.0);
    QvVq.hscale2.fill(1.0);
    QvVq.delta.fill(-1.0);
    QvVq.delta2.fill(1.0);
    QvVq.refdensity.fill(1000.0);
    // A layer without points converts heads by the aquifer's own forms until points come.
    QvVq.on.fill(kFalse);
    QvVqMn.changed.fill(false);
    QvVqMn.manual.fill(false);
    mnmodeledited();
}

void vqreset() {
    const Logical linear = QvVq.linear;
    const Logical farcor = QvVq.farcor;
    freshRecord(QvVq);
    QvVq.linear = linear;
    QvVq.farcor = farcor;
    QvVqMn.changed.fill(false);
    QvVqMn.manual.fill(false);
    QvVqMn.suspend = false;
    QvVqMn.convectionPlot = false;
    // Has to follow freshRecord, because vqsetsync copies npoints into syncCount.
    vqsetsync(kTrue);
    mnmodeledited();
}

double vqdbletol() {
    // The conversion happens on first use and sticks: -1e-4 with a 300 by 400 window (diagonal
    // 500) stores 0.05, and later window changes no longer matter. A window of zero size stores 0,
    // with which lfvqduplicate finds nothing.
    if (QvVq.dbletol < 0.0) {
        float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
        grgetwindow(x1, y1, x2, y2);
        const float diagonal = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
        QvVq.dbletol = static_cast<double>(std::fabs(static_cast<float>(QvVq.dbletol))) *
                       static_cast<double>(diagonal);
    }
    return QvVq.dbletol;
}

Logical lfvqduplicate(int layer, double x, double y, double z) {
    const double tolerance = vqdbletol();
    for (int k = 1; k <= QvVq.count[vqindex(layer)]; ++k) {
        const int n = vqpoint(layer, k);
        if (isTrue(QvVq.lost[vqindex(n)])) continue;
        const double dx = QvVq.x[vqindex(n)] - x;
        const double dy = QvVq.y[vqindex(n)] - y;
        const double dz = QvVq.z[vqindex(n)] - z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < tolerance) return kTrue;
    }
    return kFalse;
}

int vqnactivelayer(int layer) {
    int active = 0;
    for (int k = 1; k <= QvVq.count[vqindex(layer)]; ++k) {
        if (!isTrue(QvVq.lost[vqindex(vqpoint(layer, k))])) ++active;
    }
    return active;
}

int vqnactiveall() {
    int active = 0;
    // Stops at the layers in use, while vqnlisted runs to kMaxLayers, so the two can differ even
    // when no point is lost.
    for (int layer = 1; layer <= aqnlayers(); ++layer) active += vqnactivelayer(layer);
    return active;
}

int vqpoint(int layer, int k) {
    return QvVq.list[vqindex(layer)][vqindex(k)];
}

}  // namespace zyfon
