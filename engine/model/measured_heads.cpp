/*
 * Fits a correction surface through measured heads, separately for each set of points, and
 * evaluates it inside the set's polygon. The surface is a constant plus one distance-based term
 * per point. Points enter with zero coefficients through aqmhadd, aqmhsolve gathers them by set
 * and finds the coefficients layer by layer, and aqmhcorrection sums the result at a location. All
 * of them share the global record QvAqMh, whose points, sets and layers are numbered from 1.
 */
#include "engine/model/measured_heads.h"
#include "engine/model/mainstate.h"

#include <cmath>
#include <complex>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/progress.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/linsolve.h"

namespace zyfon {

QvAqMhRecord QvAqMh;

namespace {

constexpr int kMeasuredProgressRow = 10;

// A polygon number outside the stored range counts as not containing the point, so a set without a
// valid polygon contributes nothing to the correction.
bool containsPoint(int polygon, Complex z) {
    if (polygon < 1 || polygon > bnnpolygons()) return false;
    return isTrue(lfbninsidepoly(z, polygon, QvAq.nodeTolerance));
}

MeasuredHead& pointAt(int i) {
    return QvAqMh.points[static_cast<std::size_t>(i)];
}

// Solves one set; false (after the solver's message) when its system has no unique solution.
bool solveSet(MeasuredHeadSet& set, std::span<double> storage, std::span<double> row,
              std::span<double> reduced) {
    const int a = static_cast<int>(set.points.size());
    // One unknown per point plus the constant. Each row also carries its right-hand side, so it
    // takes n + 1 values: three points give four equations and rows of five.
    const int n = a + 1;
    std::vector<int> columnMap(static_cast<std::size_t>(n) + 1);
    std::vector<int> permutation(static_cast<std::size_t>(n) + 1);
    LinsolveStatus status = LinsolveStatus::kOk;
    // Hands one equation at a time to the solver and keeps its status, so the row loop can stop at
    // the first failure.
    auto pass = [&](int k) {
        status = linsolve(storage, n, row, k, columnMap, reduced, permutation);
        return status == LinsolveStatus::kOk;
    };
    int k = 0;
    for (int i : set.points) {
        std::size_t c = 0;
        // Equation for one point: the terms of all points in the set, evaluated at this location,
        // plus the constant must equal the head stored there.
        for (int j : set.points) row[c++] = aqmhbasis(pointAt(i).location, j);
        row[c++] = aqmhunit(pointAt(i).location);
        row[c] = pointAt(i).head;
        if (!pass(++k)) break;
        luprogressstep(kMeasuredProgressRow);
    }
    if (status == LinsolveStatus::kOk) {
        // The closing equation makes the coefficients sum to zero. It supplies the extra condition
        // for the constant and cancels the growth of the terms with distance. A single point with
        // delta 2 and head 12 gives 2c + K = 12 and c = 0, hence a constant of 12.
        for (int c = 0; c < a; ++c) row[static_cast<std::size_t>(c)] = 1.0;
        row[static_cast<std::size_t>(a)] = 0.0;
        row[static_cast<std::size_t>(n)] = 0.0;
        pass(n);
    }
    Logical abort = kFalse;
    luprogressinit(abort);
    if (status != LinsolveStatus::kOk) {
        luwrite(kErrors, {std::string(linsolveMessage(status))});
        return false;
    }
    // After the last equation, row holds the solution in the order of set.points, with the
    // constant behind it. Results are stored only now, so a failed set keeps its former
    // coefficients and constant.
    for (int c = 0; c < a; ++c) {
        pointAt(set.points[static_cast<std::size_t>(c)]).coefficient =
            row[static_cast<std::size_t>(c)];
    }
    set.constant = row[static_cast<std::size_t>(a)];
    return true;
}

}  // namespace

bool aqmhadd(int layer, int set, int polygon, Complex location, double head, double delta,
             Logical labelFound, const FixedText<16>& label) {
    if (QvAqMh.count >= kMaxMeasuredHeads || !validLayer(layer) || set < 1 ||
        set > kMaxMeasuredHeadSets) {
        return false;
    }
    // Limits and bounds are tested before the count rises, so a rejected point leaves the record
    // unchanged.
    if (!BoundsCheck().point(location).value(kHeadBound, head).passed()) return false;
    const int i = ++QvAqMh.count;
    QvAqMh.layerList[static_cast<std::size_t>(layer)].push_back(i);
    MeasuredHead& p = pointAt(i);
    p.delta = delta;
    p.set = set;
    p.location = location;
    p.coefficient = 0.0;
    p.head = head;
    if (isTrue(labelFound)) p.label = label;
    // Polygon and layer belong to the set, so the latest point added decides them for the whole
    // set. The constant drops to zero until the next solve.
    MeasuredHeadSet& s = QvAqMh.sets[static_cast<std::size_t>(set)];
    s.polygon = polygon;
    s.layer = layer;
    s.constant = 0.0;
    mnmodeledited();
    return true;
}

void aqmhsolve(std::span<double> storage, int maxEquations, std::span<double> row,
               std::span<double> reduced, int& error) {
    for (int s = 1; s <= QvAqMh.setCount; ++s) {
        MeasuredHeadSet& set = QvAqMh.sets[static_cast<std::size_t>(s)];
        // Lists are rebuilt from the points on each solve. aqmhsolvelayer relies on them and skips
        // a set whose list is empty, so they must be filled before the layers are visited.
        set.points.clear();
        for (int i = 1; i <= QvAqMh.count; ++i) {
            if (pointAt(i).set == s) set.points.push_back(i);
        }
    }
    BEGINGUICALCULATION();
    error = 0;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        int layerError = 0;
        aqmhsolvelayer(layer, maxEquations, storage, row, reduced, layerError);
        // A failing layer does not stop the others; the error stays nonzero even if later layers
        // succeed.
        if (layerError != 0) error = layerError;
    }
    ENDGUICALCULATION();
}

// The work buffers are reused from set to set. A set too large for the limit or the buffers ends
// the layer at once, while a set that the solver rejects sets the error and lets the next set run.
void aqmhsolvelayer(int layer, int maxEquations, std::span<double> storage, std::span<double> row,
                    std::span<double> reduced, int& error) {
    error = 0;
    if (!validLayer(layer) || QvAqMh.layerList[static_cast<std::size_t>(layer)].empty()) {
        return;
    }
    for (int s = 1; s <= QvAqMh.setCount; ++s) {
        MeasuredHeadSet& set = QvAqMh.sets[static_cast<std::size_t>(s)];
        if (set.layer != layer || set.points.empty()) continue;
        const int n = static_cast<int>(set.points.size()) + 1;
        const bool fits = static_cast<int>(storage.size()) >= linsolveStorageSize(n) &&
                          static_cast<int>(row.size()) > n && static_cast<int>(reduced.size()) > n;
        if (n > maxEquations || !fits) {
            luwrite(kErrors, {"+++maximum number of measured-head eqs, " +
                              format::integer(maxEquations, 6) + " exceeded+++"});
            error = 1;
            return;
        }
        luwrite(kOutput,
                {"solving for measured head data points; " + format::integer(n, 6) + " equations"});
        if (!solveSet(set, storage, row, reduced)) error = 1;
    }
}

double aqmhcorrection(int layer, Complex z) {
    if (QvAqMh.count == 0 || !validLayer(layer)) return 0.0;
    double correction = 0.0;
    // Zero is free as a starting mark because aqmhadd accepts set numbers from 1 upwards.
    int previousSet = 0;
    // A set's points follow one another in the layer list: its polygon is tested once per run of
    // them, not once per point.
    int testedSet = 0;
    bool inside = false;
    for (int j : QvAqMh.layerList[static_cast<std::size_t>(layer)]) {
        const MeasuredHead& p = pointAt(j);
        if (p.set != testedSet) {
            testedSet = p.set;
            inside = containsPoint(QvAqMh.sets[static_cast<std::size_t>(p.set)].polygon, z);
        }
        if (!inside) continue;
        // The constant is added once at the start of a set's run. This depends on the points of a
        // set being adjacent: in the order 1, 2, 1 the constant of set 1 would be counted twice.
        if (p.set != previousSet) {
            correction += QvAqMh.sets[static_cast<std::size_t>(p.set)].constant * aqmhunit(z);
            previousSet = p.set;
        }
        correction += p.coefficient * aqmhbasis(z, j);
    }
    return correction;
}

// std::norm is the squared distance, so no extra squaring is needed. An offset of (3, 4) with
// delta 12 gives sqrt(25 + 144) = 13. A nonzero delta rounds off the cone tip at the point itself,
// where the value is the size of delta.
double aqmhbasis(Complex z, int j) {
    const MeasuredHead& p = pointAt(j);
    return std::sqrt(std::norm(z - p.location) + p.delta * p.delta);
}

// The basis function of the constant, the same everywhere. Solve and evaluation both call it,
// which keeps the two consistent.
double aqmhunit(Complex) {
    return 1.0;
}

void aqmhreset() {
    for (auto& list : QvAqMh.layerList) list.clear();
    // The used points must be cleared while count still tells how many there are; it is zeroed
    // afterwards.
    for (int i = 1; i <= QvAqMh.count; ++i) pointAt(i) = MeasuredHead{};
    for (MeasuredHeadSet& s : QvAqMh.sets) s = MeasuredHeadSet{};
    QvAqMh.count = 0;
    QvAqMh.setCount = 0;
}

}  // namespace zyfon
