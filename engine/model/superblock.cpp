#include "engine/model/superblock.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/progress.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_store.h"
#include "engine/model/registry.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

QvSbRecord QvSb;

namespace {

constexpr int kProgressRow = 10;

// What decides the boxes and their series: the near lists and series of one layout do not serve
// another.
struct BoxLayout {
    int boxes = 0;
    int nx = 0;
    int ny = 0;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float w = 0.0f;
    int terms = 0;
    bool operator==(const BoxLayout&) const = default;
};

BoxLayout currentLayout() {
    return {QvSb.boxes, QvSb.nx, QvSb.ny, QvSb.x1, QvSb.y1, QvSb.w, QvSb.terms};
}

// What the last build left besides the coefficients (not part of the stored record).
struct BuildState {
    // The build stopped at a box whose near list overflowed: its lists and series are incomplete,
    // so superblocks stay off until a build completes.
    bool failed = false;
    // Per layer, the largest distance from the window centre of an element the outside series
    // holds: the series converges only beyond it.
    std::array<double, kMaxLayers + 1> outsideReach{};
    // The layout the families' near lists and the series belong to (the last build or read);
    // none while no build has run since the start or a reset.
    std::optional<BoxLayout> listed;
};
BuildState lastBuild;

// Notes an element that the outside series of the layer holds, at distance from the window centre.
void holdOutside(int layer, double distance) {
    double& reach = lastBuild.outsideReach[static_cast<std::size_t>(layer)];
    reach = std::max(reach, distance);
}

bool insideWindow(int box) {
    return box >= 1 && box <= QvSb.boxes;
}

bool validBox(int box) {
    return box >= 1 && box <= QvSb.boxes + 1 && box <= kMaxBoxSlots;
}

ComplexF centreOf(int box) {
    return QvSb.centre[static_cast<std::size_t>(box)];
}

double distanceFromCentre(int box, ComplexF z) {
    return std::abs(Complex(z) - Complex(centreOf(box)));
}

const std::array<Complex, kMaxBoxTerms>& coefficientsOf(int box, int layer) {
    return QvSb.coefficients[static_cast<std::size_t>(layer)][static_cast<std::size_t>(box)];
}

int termCount() {
    return std::clamp(QvSb.terms, 0, kMaxBoxTerms);
}

// z lies farther from the centre of a box of the window than the box radius plus the reach.
bool beyondBox(int box, ComplexF z, float reach) {
    const float distance = QvSb.radius + reach;
    return std::norm(centreOf(box) - z) > distance * distance;
}

// The first of the column (or row) centres 1..count within t of the coordinate (strictly), 0 when
// none is.
template <std::size_t N>
int firstCentreWithin(const std::array<float, N>& centres, int count, float coordinate, float t) {
    for (int i = 1; i <= std::min(count, static_cast<int>(N) - 1); ++i) {
        const float c = centres[static_cast<std::size_t>(i)];
        if (c - t < coordinate && coordinate < c + t) return i;
    }
    return 0;
}

bool validSeries(int box, int layer) {
    return validBox(box) && validLayer(layer);
}

// Builds one box of one layer with the families' box hooks into a (the box's series, or scratch
// when only the near lists and the outside reach are wanted); false when one of them fails.
bool buildBox(int box, int layer, std::span<Complex> work, std::array<Complex, kMaxBoxTerms>& a) {
    const auto n = static_cast<std::size_t>(termCount());
    std::fill(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), Complex());
    SuperblockBox descriptor;
    descriptor.number = box;
    descriptor.outside = !insideWindow(box);
    descriptor.centre = centreOf(box);
    descriptor.radius = QvSb.radius;
    descriptor.outsideRadius = QvSb.outsideRadius;
    // A far element goes into the series; the outside series notes how far out it reaches.
    descriptor.farPoint = [box, layer](ComplexF z, float factor, float size) {
        const bool far = isTrue(lfsbfarpoint(box, z, factor, size));
        if (far && !insideWindow(box)) holdOutside(layer, distanceFromCentre(box, z));
        return far;
    };
    descriptor.farLine = [box, layer](ComplexF z1, ComplexF z2, float factor, float size) {
        const bool far = isTrue(lfsbfarline(box, z1, z2, factor, size));
        if (far && !insideWindow(box)) {
            holdOutside(layer, std::max(distanceFromCentre(box, z1), distanceFromCentre(box, z2)));
        }
        return far;
    };
    bool ok = true;
    forEachFamily(orders::kBoxBuild, [&](const FamilyEntry& family) {
        if (ok && family.boxes.build.present()) {
            ok = family.boxes.build(layer, descriptor, work.first(n), std::span(a).first(n));
        }
    });
    return ok;
}

}  // namespace

Logical lfsbactive() {
    return QvSb.on;
}

void sboff() {
    QvSb.on = kFalse;
}

void sbsetactive(Logical value) {
    QvSb.on = value;
}

int sbnboxes() {
    return QvSb.boxes;
}

int sboutside() {
    return QvSb.boxes + 1;
}

int sbfindbox(ComplexF z) {
    const float t = QvSb.h + QvSb.tolerance;
    return sbboxindex(firstCentreWithin(QvSb.columnCentre, QvSb.nx, z.real(), t),
                      firstCentreWithin(QvSb.rowCentre, QvSb.ny, z.imag(), t));
}

Logical lfsbseriesholds(int box, int layer, ComplexF z) {
    if (insideWindow(box) || !validSeries(box, layer)) return kTrue;
    return toLogical(distanceFromCentre(box, z) >
                     lastBuild.outsideReach[static_cast<std::size_t>(layer)]);
}

Logical lfsbbuildfailed() {
    return toLogical(lastBuild.failed);
}

Logical lfsbliststale() {
    return toLogical(lastBuild.listed.has_value() && *lastBuild.listed != currentLayout());
}

int sbboxindex(int column, int row) {
    if (column == 0 || row == 0) return QvSb.boxes + 1;
    return (row - 1) * QvSb.nx + column;
}

Complex sbpotential(int box, int layer, Complex z) {
    if (!validSeries(box, layer)) return {};
    const auto& a = coefficientsOf(box, layer);
    const int n = termCount();
    const Complex d = z - Complex(centreOf(box));
    if (insideWindow(box)) return cpolyval(n, a.data(), d / static_cast<double>(QvSb.radius));
    if (n < 1) return {};
    Complex omega = a[0] * std::log(d);
    if (n >= 2) omega += cpolyval(n - 1, a.data() + 1, static_cast<double>(QvSb.outsideRadius) / d);
    return omega;
}

ComplexF sbpotentialsp(int box, int layer, ComplexF z) {
    return ComplexF(sbpotential(box, layer, Complex(z)));
}

Complex sbdischarge(int box, int layer, Complex z) {
    if (!validSeries(box, layer)) return {};
    const auto& a = coefficientsOf(box, layer);
    const int n = termCount();
    const Complex d = z - Complex(centreOf(box));
    if (insideWindow(box)) {
        const double r = QvSb.radius;
        return -cpolyderiv(n, a.data(), d / r) / r;
    }
    if (n < 1) return {};
    Complex w = -a[0] / d;
    if (n >= 3) {
        const double r2 = QvSb.outsideRadius;
        w -= cpolyderivinv(n - 2, a.data() + 2, d / r2) / r2;
    }
    return w;
}

ComplexF sbdischargesp(int box, int layer, ComplexF z) {
    return ComplexF(sbdischarge(box, layer, Complex(z)));
}

Logical lfsbfarpoint(int box, ComplexF z, float factor, float size) {
    const float a = factor * size;
    if (insideWindow(box)) return toLogical(beyondBox(box, z, a));
    return toLogical(QvSb.x1 + a < z.real() && z.real() < QvSb.x2 - a && QvSb.y1 + a < z.imag() &&
                     z.imag() < QvSb.y2 - a);
}

Logical lfsbfarline(int box, ComplexF z1, ComplexF z2, float factor, float size) {
    const float a = factor * size;
    const ComplexF m = (z1 + z2) / 2.0f;
    if (insideWindow(box)) return toLogical(beyondBox(box, m, a));
    const ComplexF c = centreOf(box);
    const float q = std::min(QvSb.x2 - QvSb.x1, QvSb.y2 - QvSb.y1);
    float xlo = QvSb.x1, xhi = QvSb.x2, ylo = QvSb.y1, yhi = QvSb.y2;
    if (QvSb.x2 - QvSb.x1 > QvSb.y2 - QvSb.y1) {
        xlo = c.real() - q / 2.0f;
        xhi = c.real() + q / 2.0f;
    } else {
        ylo = c.imag() - q / 2.0f;
        yhi = c.imag() + q / 2.0f;
    }
    const float margin = 2.0f * a;
    return toLogical(xlo + margin < m.real() && m.real() < xhi - margin &&
                     ylo + margin < m.imag() && m.imag() < yhi - margin);
}

Logical sbpolygonbox(int box, int n, std::span<const ComplexF> nodes, ComplexF c, float r, float s,
                     Logical& in, Logical& contains) {
    const float e = std::abs(centreOf(box) - c);
    bool far = false;
    bool polygonIn = false;
    bool boxIn = false;
    std::array<ComplexF, 5> corners{};
    sbboxcorners(box, corners);
    if (insideWindow(box)) {
        far = e >= QvSb.radius + s;
        polygonIn = e <= QvSb.h - s;
        boxIn = e < r - QvSb.radius;
    } else {
        const float reach =
            std::max(std::abs(corners[0] - centreOf(box)), std::abs(corners[1] - centreOf(box)));
        far = e < QvSb.h - s;
        polygonIn = e > reach + s;
    }
    if (far || polygonIn || boxIn) {
        in = toLogical(polygonIn && !far);
        contains = toLogical(boxIn && !far);
        return kFalse;
    }
    const int count = std::min(n, static_cast<int>(nodes.size()));
    for (int side = 0; side < 4; ++side) {
        const ComplexF a = corners[static_cast<std::size_t>(side)];
        const ComplexF b = corners[static_cast<std::size_t>(side) + 1];
        for (int i = 0; i < count; ++i) {
            const ComplexF z1 = zlocals(nodes[static_cast<std::size_t>(i)], a, b);
            const ComplexF z2 = zlocals(nodes[static_cast<std::size_t>((i + 1) % count)], a, b);
            if (z1.imag() * z2.imag() <= 0.0f && (z1.real() + z2.real()) / 2.0f <= 1.0f) {
                in = kFalse;
                contains = kFalse;
                return kTrue;
            }
        }
    }
    if (count > 0 && isTrue(lfsbnodeinbox(box, nodes[0]))) {
        in = kTrue;
        contains = kFalse;
    } else {
        in = kFalse;
        contains = lfbninsidenodes(corners[0], count, nodes);
    }
    if (!insideWindow(box)) {
        in = contains;
        contains = kFalse;
    }
    return kFalse;
}

void sbboxcorners(int box, std::array<ComplexF, 5>& corners) {
    const ComplexF zc = validBox(box) ? centreOf(box) : ComplexF();
    const float h = QvSb.h;
    corners[0] = zc + ComplexF(-h, -h);
    corners[1] = zc + ComplexF(h, -h);
    corners[2] = zc + ComplexF(h, h);
    corners[3] = zc + ComplexF(-h, h);
    corners[4] = corners[0];
}

Logical lfsbnodeinbox(int box, ComplexF point) {
    const ComplexF zc = validBox(box) ? centreOf(box) : ComplexF();
    const float left = zc.real() - QvSb.h;
    const float bottom = zc.imag() - QvSb.h;
    return toLogical(left < point.real() && point.real() < left + QvSb.w && bottom < point.imag() &&
                     point.imag() < bottom + QvSb.w);
}

void sblayout(int& status) {
    status = -1;
    if (QvSb.tolerance < 0.0f) {
        // A negative tolerance is a fraction of the plot window's diagonal.
        QvSb.tolerance = grdiagfrac(-QvSb.tolerance);
    }
    if (QvSb.nx <= 0) {
        QvSb.nx = 0;
        luwrite(kErrors, {"+++THE NUMBER OF BOXES MUST BE POSITIVE+++"});
        return;
    }
    if (!(QvSb.x2 > QvSb.x1 && QvSb.y2 > QvSb.y1)) {
        luwrite(kErrors, {"+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++"});
        return;
    }
    // A window BWIN did not give (the plot window the first entry took, a file's) is held to
    // BWIN's limits too: beyond them the box size and the number of rows are no numbers.
    if (grwindowrefused(QvSb.x1, QvSb.y1, QvSb.x2, QvSb.y2, "BOX WINDOW")) return;
    const float w = (QvSb.x2 - QvSb.x1) / static_cast<float>(QvSb.nx);
    const float height = QvSb.y2 - QvSb.y1;
    const float rows = std::floor(height / w);
    const int ny = static_cast<int>(std::min(rows, 1e6f)) + (w * rows < height ? 1 : 0);
    const long boxes = static_cast<long>(QvSb.nx) * ny;
    if (boxes > kMaxBoxSlots) {
        luwrite(kErrors, {"+++THE TOTAL NUMBER OF BOXES " + format::integer(boxes, 4) +
                          " EXCEEDS THE MAXIMUM OF " + format::integer(kMaxBoxSlots, 4)});
        QvSb.nx = 0;
        QvSb.boxes = 0;
        QvSb.ny = 0;
        QvSb.w = 1.0f;
        return;
    }
    // The column and row tables hold 10 each.
    if (QvSb.nx > kMaxBoxColumns || ny > kMaxBoxRows) {
        luwrite(kErrors, {"+++THE NUMBER OF BOX COLUMNS AND ROWS MUST NOT EXCEED " +
                          format::integer(kMaxBoxColumns, 4) + "+++"});
        return;
    }
    QvSb.w = w;
    QvSb.ny = ny;
    QvSb.boxes = static_cast<int>(boxes);
    QvSb.radius = w / 1.4142135f;
    QvSb.h = w / 2.0f;
    QvSb.columnCentre[1] = QvSb.x1 + QvSb.h;
    for (int i = 2; i <= QvSb.nx; ++i) {
        QvSb.columnCentre[static_cast<std::size_t>(i)] =
            QvSb.columnCentre[static_cast<std::size_t>(i - 1)] + w;
    }
    QvSb.rowCentre[1] = QvSb.y1 + QvSb.h;
    for (int j = 2; j <= ny; ++j) {
        QvSb.rowCentre[static_cast<std::size_t>(j)] =
            QvSb.rowCentre[static_cast<std::size_t>(j - 1)] + w;
    }
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= QvSb.nx; ++i) {
            QvSb.centre[static_cast<std::size_t>(sbboxindex(i, j))] =
                ComplexF(QvSb.columnCentre[static_cast<std::size_t>(i)],
                         QvSb.rowCentre[static_cast<std::size_t>(j)]);
        }
    }
    QvSb.x2 = QvSb.columnCentre[static_cast<std::size_t>(QvSb.nx)] + QvSb.h;
    QvSb.y2 = QvSb.rowCentre[static_cast<std::size_t>(ny)] + QvSb.h;
    QvSb.centre[static_cast<std::size_t>(QvSb.boxes + 1)] =
        ComplexF((QvSb.x1 + QvSb.x2) / 2.0f, (QvSb.y1 + QvSb.y2) / 2.0f);
    luwrite(kOutput, {"THE COORDINATES OF THE UPPER RIGHT CORNER OF THE BOX WINDOW ",
                      "ARE " + format::e13(QvSb.x2) + format::e13(QvSb.y2)});
    QvSb.outsideRadius = std::abs(ComplexF(QvSb.x2 - QvSb.x1, QvSb.y2 - QvSb.y1)) / 2.0f;
    status = 0;
    if (!lastBuild.failed) QvSb.on = kTrue;
}

void sbboxing() {
    const int layers = aqnlayers();
    forEachFamily(orders::kBoxPrepare, [](const FamilyEntry& family) {
        if (family.boxes.prepare.present()) family.boxes.prepare();
    });
    lastBuild.listed = currentLayout();
    luwrite(kMessages, {"--INITIALIZING SUPERBLOCK DATA--"});
    std::array<Complex, kMaxBoxTerms> work{};
    const int boxes = std::min(QvSb.boxes + 1, kMaxBoxSlots);
    Logical abort = kFalse;
    lastBuild.outsideReach.fill(0.0);
    for (int layer = 1; layer <= layers; ++layer) {
        luwrite(kMessages, {"  LAYER " + format::integer(layer, 4) + " FOR " +
                            format::integer(QvSb.boxes + 1, 4) + " BOXES"});
        for (int box = 1; box <= boxes; ++box) {
            luprogressstep(kProgressRow);
            auto& series =
                QvSb.coefficients[static_cast<std::size_t>(layer)][static_cast<std::size_t>(box)];
            if (!buildBox(box, layer, work, series)) {
                luprogressinit(abort);
                // The lists and series are incomplete: evaluating with them would leave out
                // elements.
                lastBuild.failed = true;
                QvSb.on = kFalse;
                luwrite(kErrors, {"+++SUPERBLOCKS SWITCHED OFF: THE BOXES COULD NOT BE BUILT+++"});
                return;
            }
        }
        luprogressinit(abort);
    }
    lastBuild.failed = false;
}

void sbafterread() {
    lastBuild = BuildState{};
    lastBuild.listed = currentLayout();
    // Switched off, the boxes read may come from a build that stopped: a build must complete
    // before they are switched on again.
    lastBuild.failed = !isTrue(QvSb.on) && QvSb.boxes > 0;
    const int outside = QvSb.boxes + 1;
    if (!isTrue(QvSb.on) || outside > kMaxBoxSlots) return;
    // The outside series holds the elements its far tests pass: run them again (into scratch
    // series, leaving the series read) for the reach within which the series does not hold.
    std::array<Complex, kMaxBoxTerms> work{};
    std::array<Complex, kMaxBoxTerms> scratch{};
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        if (!buildBox(outside, layer, work, scratch)) {
            lastBuild.failed = true;
            QvSb.on = kFalse;
            luwrite(kErrors, {"+++SUPERBLOCKS SWITCHED OFF: THE BOXES COULD NOT BE BUILT+++"});
            return;
        }
    }
}

void sbdraw() {
    if (!isTrue(QvSb.draw)) return;
    dwlinecolor(kPenMap);
    dwmarkersize(kMarkerBoxCentre);
    dwlinetype(kPenBase);
    dwmarkertype(kMarkerPlus);
    auto line = [](ComplexF from, ComplexF to) {
        dwplot(from, kPenMove);
        dwplot(to, kPenLine);
    };
    const float h = QvSb.h;
    line({QvSb.x1, QvSb.y1}, {QvSb.x1, QvSb.y2});
    for (int i = 1; i <= std::min(QvSb.nx, kMaxBoxColumns); ++i) {
        const float x = QvSb.columnCentre[static_cast<std::size_t>(i)] + h;
        line({x, QvSb.y1}, {x, QvSb.y2});
    }
    line({QvSb.x1, QvSb.y1}, {QvSb.x2, QvSb.y1});
    for (int j = 1; j <= std::min(QvSb.ny, kMaxBoxRows); ++j) {
        const float y = QvSb.rowCentre[static_cast<std::size_t>(j)] + h;
        line({QvSb.x1, y}, {QvSb.x2, y});
    }
    for (int box = 1; box <= std::min(QvSb.boxes, kMaxBoxSlots); ++box)
        dwplot(centreOf(box), kPenMarker);
    dwsetpen(-kPenColourAndLineType);
}

void sbreset() {
    lastBuild = BuildState{};
    freshRecord(QvSb);
}

}  // namespace zyfon
