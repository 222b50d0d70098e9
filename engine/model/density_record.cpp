#include "engine/model/density_record.h"

#include <cmath>
#include <cstddef>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"

namespace zyfon {

QvVqRecord QvVq;
QvVqState QvVqMn;

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

void vqlimitmessage() {
    luwrite(kErrors, {"+++maximum number of density points ( " + format::integer(kVqMaxPoints, 4) +
                      " )" + "exceeded+++"});
}

bool vqaddpoint(int layer, Complex point, double density, double z, Logical lost) {
    if (QvVq.npoints >= kVqMaxPoints) {
        vqlimitmessage();
        return false;
    }
    const int n = ++QvVq.npoints;
    const int k = ++QvVq.count[at(layer)];
    QvVq.list[at(layer)][at(k)] = n;
    QvVq.x[at(n)] = point.real();
    QvVq.y[at(n)] = point.imag();
    QvVq.z[at(n)] = z;
    QvVq.density[at(n)] = density;
    const double reference = QvVq.refdensity[at(layer)];
    QvVq.relative[at(n)] = (density - reference) / reference;
    QvVq.lost[at(n)] = lost;
    QvVq.on[at(layer)] = kTrue;
    QvVqMn.changed[at(layer)] = true;
    return true;
}

void vqgetpoint(int& i, int& layer, Complex& point, double& density, double& z, Logical& lost) {
    layer = 1;
    while (layer < kMaxLayers && i > QvVq.count[at(layer)]) i -= QvVq.count[at(layer++)];
    const int n = QvVq.list[at(layer)][at(i)];
    point = Complex(QvVq.x[at(n)], QvVq.y[at(n)]);
    density = QvVq.density[at(n)];
    z = QvVq.z[at(n)];
    lost = QvVq.lost[at(n)];
}

int vqmaxpoints() {
    return kVqMaxPoints;
}

int vqnpoints() {
    return QvVq.npoints;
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
    QvVq.hscale.fill(-1.0);
    QvVq.hscale2.fill(1.0);
    QvVq.delta.fill(-1.0);
    QvVq.delta2.fill(1.0);
    QvVq.refdensity.fill(1000.0);
    // A layer without points converts heads by the aquifer's own forms until points come.
    QvVq.on.fill(kFalse);
    QvVqMn.changed.fill(false);
}

void vqreset() {
    const Logical linear = QvVq.linear;
    const Logical farcor = QvVq.farcor;
    freshRecord(QvVq);
    QvVq.linear = linear;
    QvVq.farcor = farcor;
    QvVqMn.changed.fill(false);
    QvVqMn.suspend = false;
    QvVqMn.convectionPlot = false;
    vqsetsync(kTrue);
}

double vqdbletol() {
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
    for (int k = 1; k <= QvVq.count[at(layer)]; ++k) {
        const int n = vqpoint(layer, k);
        if (isTrue(QvVq.lost[at(n)])) continue;
        const double dx = QvVq.x[at(n)] - x;
        const double dy = QvVq.y[at(n)] - y;
        const double dz = QvVq.z[at(n)] - z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < tolerance) return kTrue;
    }
    return kFalse;
}

void vqswitchonlayers() {
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
        QvVq.on[at(layer)] = toLogical(QvVq.count[at(layer)] > 0);
    }
}

int vqnactivelayer(int layer) {
    int active = 0;
    for (int k = 1; k <= QvVq.count[at(layer)]; ++k) {
        if (!isTrue(QvVq.lost[at(vqpoint(layer, k))])) ++active;
    }
    return active;
}

int vqnactiveall() {
    int active = 0;
    for (int layer = 1; layer <= aqnlayers(); ++layer) active += vqnactivelayer(layer);
    return active;
}

int vqpoint(int layer, int k) {
    return QvVq.list[at(layer)][at(k)];
}

}  // namespace zyfon
