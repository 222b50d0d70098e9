/*
 * Turns the varel points, polygons and keyed geometry into the tables that evaluation reads, then
 * solves the strengths that follow from given values alone. qvsetup runs the steps in a fixed
 * order: sides, control points, running sums, the continuation of the jump functions, the constant
 * component and, in approximate mode, the fitted blocks. Later steps find their entries through
 * the running sums of earlier ones, so the order cannot be changed freely. The given-strength
 * solvers build one small system per polygon from cone distances, which rest on an inside test
 * cached per thread. Fits and solvers share the caller's elimination storage as scratch space.
 */
#include "engine/elements/varel/varel_setup.h"

#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/progress.h"
#include "engine/command/workspace.h"
#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_sides.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/chebfit.h"
#include "engine/numerics/dilog.h"
#include "engine/numerics/linsolve.h"
#include "engine/numerics/polynomial.h"
#include "engine/solver/equations.h"

namespace zyfon {

namespace {

using R = QvQvRecord;

bool qvDilogPending = true;  // the dilogarithm table is filled on the first exact set-up

std::size_t setupAt(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// The polygon store's number of the keyed polygon of varel polygon k.
std::int32_t qvKeyed(std::int32_t k) {
    return qvgetjqvbnptrcont(k);
}

Complex qvNode(std::int32_t j, std::int32_t k) {
    // Callers go up to j = nsides + 1, the end of the last side, so bnnode must answer for that
    // number as well.
    return bnnode(j, qvKeyed(k));
}

// Z0 of control point c.
Complex qvPairZ(std::int32_t c) {
    return qvgetcpzlocal(c);
}

// The side message (error -1).
void qvSidesMessage() {
    luwrite(kErrors, {"+++the total number of sides is larger than the maximum of ",
                      format::integer(R::kMaxSides, 8) + "+++"});
}

void qvControlPointsMessage() {
    luwrite(kErrors, {"+++the product of the number of control points per polygon and the number",
                      "   of sides summed over all polygons is larger than the maximum of",
                      "  " + format::integer(R::kMaxControlPoints, 8) + "+++"});
}

// Steps 2 and 3: side counts, running side sums and side factors; false above 4500 sides.
bool qvSetupSides() {
    // The side count is stored first because the sum reads it back. Polygons of 4 and 5 sides give
    // sums 4 and 9, and side 2 of the second polygon becomes side 4 + 2 = 6.
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        lfqvputnsides(k, bnnsides(qvKeyed(k)));
        lfqvputjqvsumofsides(k, qvgetnsides(k) + QvQv.jqvsumofsides[setupAt(k - 1)]);
    }
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        const double perimeter = bnperimeter(qvKeyed(k));
        for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
            const std::int32_t s = qvsideindex(j, k);
            // Tested before the factors are written, so side 4501 is never stored. The sides
            // before it already have their new factors when false is returned.
            if (s > R::kMaxSides) {
                qvSidesMessage();
                return false;
            }
            // A side of length 6 in a polygon of perimeter 24 has half = 3, which gives the cone
            // factor -(27 / 9) / 24 = -0.125 and the disk factor -9 / 4 = -2.25. The perimeter
            // enters the cone factor alone; qvnodedist divides by it too.
            const double half = bnsidelength(j, qvKeyed(k)) / 2.0;
            lfqvputsideconefac(s, -(1.0 / 9.0) * half * half * half / perimeter);
            lfqvputsidediskfac(s, -(half * half) / 4.0);
        }
    }
    return true;
}

// Step 4: the parameter-estimation points of each polygon.
void qvSetupEstimationLists() {
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        std::int32_t count = 0;
        for (std::int32_t p = 1; p <= QvQv.npa; ++p) {
            // Slots fill from 1 without gaps. Slots past the new count keep what an earlier set-up
            // left, so a reader must stop at the count stored in paaux.
            if (qvgetjqvpacont(p) == k) lfqvputjqvpaptr(++count, p, k);
        }
        lfqvputpaaux(count, k);
    }
}

// The exact mode's root tables of control point c.
void qvSetupRoots(std::int32_t c) {
    const double y0 = std::abs(qvPairZ(c).imag());
    // This flag must be stored before the calls below, because qvrootterm reads it to choose its
    // form of the root. Both bounds are exclusive: with the band 1 to 5, y0 = 3 is inside while 1
    // and 5 are not.
    lfqvputjqvrootplus(c, QvQv.qvrooty1 < y0 && y0 < QvQv.qvrooty2 ? 1 : 0);
    Complex root;
    const double start = qvrootterm(Complex(-1.0, -0.0), c, root).real();
    const double end = qvrootterm(Complex(1.0, 0.0), c, root).real();
    lfqvputcprootstart(c, start);
    lfqvputcprootend(c, end);
    // Opposite signs arise when the point projects between the ends of the side and lies outside
    // the root band. For Z0 = 0.5 + 0.5i the ends give about -3.08 and 1.21, so the flag is 1; for
    // Z0 = 3i, inside the band, they give about 2.16 and 4.16 and it is 0.
    lfqvputjqvsplit(c, start / end < 0.0 ? 1 : 0);
    // The logarithms take magnitudes since an end value may be negative; the change of sign is
    // kept in jqvsplit.
    lfqvputcplogstart(c, std::log(std::abs(start)));
    lfqvputcplogend(c, std::log(std::abs(end)));
    lfqvputcplogy(c, std::log(y0));
}

// Step 5: control points; false above 45000.
bool qvSetupControlPoints() {
    const bool exact = !isTrue(QvQv.lqvapprox);
    // Both counters run on across polygons. Their nesting, polygon then point then side, is the
    // one that qvcontindex and qvrowindex compute, so the loops and those functions must change
    // together.
    std::int32_t c = 0;
    std::int32_t row = 0;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        if (qvgetjqvadconstcont(k) != 0) {
            // With no points counted, such a polygon adds nothing to the running sums, and the
            // later loops over its points do not run.
            lfqvputnctrl(k, 0);
            continue;
        }
        std::int32_t points = 0;
        std::int32_t extra = 0;
        // Points of one polygon need not be neighbours in the point list. The full scan gives them
        // positions in order of point number: points 2, 5 and 9 become positions 1, 2 and 3.
        for (std::int32_t i = 1; i <= QvQv.nel; ++i) {
            if (qvgetjqvcont(i) != k) continue;
            ++points;
            if (isTrue(lfqvptflag(i))) ++extra;
            lfqvputjqvzmptrptr(i, points);
            lfqvputjqvaddelcont(++row, i);
            for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
                if (++c > R::kMaxControlPoints) {
                    qvControlPointsMessage();
                    return false;
                }
                // Holds the point in the local coordinate of side j, whose ends are -1 and 1. It
                // is stored before qvSetupRoots, which reads it back.
                lfqvputcpzlocal(c, zlocal(qvgetpos(i), qvNode(j, k), qvNode(j + 1, k)));
                if (exact) qvSetupRoots(c);
            }
        }
        lfqvputnextra(k, extra);
        lfqvputnctrl(k, points);
    }
    return true;
}

// Step 6.
void qvSetupRunningSums() {
    // Needs the final point counts, hence a loop after the one that makes them. A point whose
    // polygon has a constant element sees the count 0 and is not single.
    for (std::int32_t i = 1; i <= QvQv.nel; ++i) {
        lfqvputsingle(i, toLogical(qvgetnctrl(qvgetjqvcont(i)) == 1));
    }
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        // Three points in a polygon of 4 sides end at control point 12; two points in a next
        // polygon of 5 sides end at 12 + 10 = 22.
        lfqvputiqvpointerendcont(
            k, qvgetnctrl(k) * qvgetnsides(k) + QvQv.iqvpointerendcont[setupAt(k - 1)]);
        lfqvputjqvsumofpoints(k, qvgetnctrl(k) + QvQv.jqvsumofpoints[setupAt(k - 1)]);
    }
}

// Step 7: the imaginary part of each point's jump functions continued from side to side.
void qvSetupContinuation() {
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        for (std::int32_t m = 1; m <= qvgetnctrl(k); ++m) {
            // Here v carries the imaginary part reached at the end of the previous side, so the
            // sides must be taken in order; it starts at 0 for each point. If v = 0.3 and the raw
            // function has 0.1 at -1 and 0.5 at 1, the shift is 0.2 and the next side starts from
            // 0.7.
            double v = 0.0;
            for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
                const std::int32_t c = qvcontindex(m, j, k);
                lfqvputcpimstart(c, v);
                const double shift = v - qvconejump(Complex(-1.0, -0.0), c, j, k).imag();
                lfqvputcpimshift(c, shift);
                v = qvconejump(Complex(1.0, 0.0), c, j, k).imag() + shift;
                if (!isTrue(QvQv.lqvapprox)) qvexactcoef(c, j, k);
            }
            // After the last side v is the whole change round the polygon. It is kept negated, one
            // value per point.
            lfqvputrowimjump(qvrowindex(m, k), -v);
        }
    }
}

// Step 8: the constant component's tables and far series of every side.
void qvSetupConstantComponent() {
    const Complex i(0.0, 1.0);
    const Complex factor = -i / (2.0 * std::numbers::pi);
    const std::int32_t terms = QvQv.qvfterms;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        double w = 0.0;
        for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
            const std::int32_t s = qvsideindex(j, k);
            const Complex zc = zlocal(qvgetcontcentre(k), qvNode(j, k), qvNode(j + 1, k));
            lfqvputsidezcentre(s, zc);
            const double h = qvgetsidediskfac(s);
            lfqvputsideimstart(s, w);
            // Taken as coefficients of 1, Z and Z squared, these give the real part h |Z - zc|^2
            // on the side. The imaginary part is w at Z = -1 and w + 4 h Im(zc) at Z = 1, which is
            // why w grows by that amount below and the next side joins on without a step.
            lfqvputsidequad(1, s, Complex(h * std::norm(zc), 2.0 * h * zc.imag() + w));
            lfqvputsidequad(2, s, -2.0 * h * std::conj(zc));
            lfqvputsidequad(3, s, Complex(h, 0.0));
            w += 4.0 * h * zc.imag();
            qvsidesegint(1, s, terms, 3, factor, Complex(0.0, 0.0), Complex(-1.0, 0.0),
                         Complex(1.0, 0.0), 1.0, QvQv.qvsegwork.data());
            // Moves the series down over its two leading zero terms: with 50 terms, entries 3 to
            // 50 go to 1 to 48. Going upwards reads each entry before it is overwritten. With two
            // terms nothing is moved.
            for (std::int32_t r = 1; r <= terms - 2; ++r) {
                lfqvputsideseries(r, s, qvgetsideseries(r + 2, s));
            }
        }
        // The same sign rule as for the points: the change gathered round the whole polygon,
        // negated.
        lfqvputcontimjump(k, -w);
    }
}

// Step 9.3: for every control point the real and the imaginary part of its shifted jump function
// fitted on the elimination storage, and the coefficients stored into its three blocks.
void qvSetupFitBlocks(const VarelWork& work) {
    // The fit works in a matrix of this side length inside work.storage, so whatever the storage
    // held before is lost.
    const std::int32_t side = kMatrixSide;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        for (std::int32_t m = 1; m <= qvgetnctrl(k); ++m) {
            for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
                const std::int32_t c = qvcontindex(m, j, k);
                const ChebFitFunction fit = [c, j, k](Complex z) {
                    return qvsidedensity(z, c, j, k);
                };
                // The same pass value goes to the fit and to the three stores, so the part that
                // was fitted is the part written. The stores must finish before the next fit
                // reuses the storage.
                for (const std::int32_t pass : {1, 0}) {
                    int order = QvQv.qvapterms;
                    int status = 0;
                    int o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0;
                    chebfit(work.storage.data(), side, order, QvQv.qvfterms, QvQv.qvapfactor,
                            status, pass, o1, o2, o3, o4, o5, fit);
                    // The fit hands back o1, o3 and o5 as offsets into the storage. For order 10
                    // the first two blocks take 11 and 10 values; the third takes one value per
                    // far-field term.
                    const double* w = work.storage.data();
                    qvblockstore(1, m, j, k, w + o1, order + 1, pass);
                    qvblockstore(2, m, j, k, w + o3, order, pass);
                    qvblockstore(3, m, j, k, w + o5, QvQv.qvfterms, pass);
                }
            }
        }
    }
}

// The inside-test cache of each thread: the last point and polygon asked and the answer, valid
// for the generation in which it was taken; the answer without the tolerance once asked.
struct SetupInsideCache {
    Complex z{1e15, 1e15};
    std::int32_t k = 100000;
    // Zero matches no real generation, as the shared counter starts at 1, so the first question of
    // a new thread is always computed.
    std::uint64_t generation = 0;
    Logical inside = kFalse;
    bool strictKnown = false;
    Logical strict = kFalse;
};
// A thread cannot reach the cached answers of the others; raising this shared counter makes them
// all stale at once.
std::atomic<std::uint64_t> qvInsideGeneration{1};
thread_local SetupInsideCache qvInsideCache;

}  // namespace

// Needed whenever polygons, their keyed geometry or the tolerance change, because the cache key
// holds only the point and the polygon number.
void qvinsideclear() {
    ++qvInsideGeneration;
}

// Both forms square to t^2 + y0^2 and differ in their branch. For real t the first is positive,
// while the second takes the sign of t: with t = -1.5 and y0 = 0.5 they give about 1.58 and -1.58.
// The caller also gets the root itself through `root`.
Complex qvrootterm(Complex z, std::int32_t c, Complex& root) {
    const Complex z0 = qvgetcpzlocal(c);
    const Complex t = z - z0.real();
    const double y0 = z0.imag();
    const Complex i(0.0, 1.0);
    if (qvgetjqvrootplus(c) == 1) {
        root = std::sqrt(t * t + y0 * y0);
    } else {
        root = i * std::sqrt(y0 - i * t) * std::sqrt(-y0 - i * t);
    }
    return t + root;
}

// Only the real part of z counts, so the sign of a zero imaginary part in the callers makes no
// difference here.
Complex qvconejump(Complex z, std::int32_t c, std::int32_t j, std::int32_t k) {
    return qvconejumpat(z.real(), qvgetcpzlocal(c), qvgetsideconefac(qvsideindex(j, k)));
}

// Valid once qvSetupContinuation has stored the shift of c, so the fits that call it must come
// after that step.
Complex qvsidedensity(Complex z, std::int32_t c, std::int32_t j, std::int32_t k) {
    return qvconejump(z, c, j, k) + Complex(0.0, qvgetcpimshift(c));
}

// Control points are numbered side by side within a point. With 12 in the polygons before, 4
// sides, m = 3 and j = 2, the result is 12 + 4 * 2 + 2 = 22.
std::int32_t qvcontindex(std::int32_t m, std::int32_t j, std::int32_t k) {
    return QvQv.iqvpointerendcont[setupAt(k - 1)] + qvgetnsides(k) * (m - 1) + j;
}

std::int32_t qvsideindex(std::int32_t j, std::int32_t k) {
    return QvQv.jqvsumofsides[setupAt(k - 1)] + j;
}

std::int32_t qvrowindex(std::int32_t m, std::int32_t k) {
    return QvQv.jqvsumofpoints[setupAt(k - 1)] + m;
}

Logical lfqvinside(Complex z, std::int32_t k) {
    SetupInsideCache& cache = qvInsideCache;
    // The generation is read before the test is made, so an answer overtaken by qvinsideclear
    // carries the old number and is not used again.
    const std::uint64_t generation = qvInsideGeneration;
    if (cache.generation == generation && cache.k == k && cache.z == z) return cache.inside;
    // Assigning the whole entry also puts strictKnown back to false, so a strict answer for the
    // previous point cannot survive.
    cache = {z, k, generation, lfbninsidepoly(z, qvKeyed(k), QvQv.qvtolerance)};
    return cache.inside;
}

Logical lfqvinsidestrict(Complex z, std::int32_t k) {
    // Only the tolerance widens the inside: outside the tolerant test, outside this one too.
    if (!isTrue(lfqvinside(z, k))) return kFalse;
    // The call above has left the entry for this z and k in the cache, so the strict answer can be
    // kept beside it.
    SetupInsideCache& cache = qvInsideCache;
    if (!cache.strictKnown) {
        cache.strict = lfbninsidepoly(z, qvKeyed(k), 0.0);
        cache.strictKnown = true;
    }
    return cache.strict;
}

// Outside the polygon the distance is 0, so the cone terms vanish there. Inside it has no unit: 3
// away from the point with perimeter 24 gives 0.125.
double qvnodedist(Complex z, std::int32_t point) {
    const std::int32_t k = qvgetjqvcont(point);
    if (!isTrue(lfqvinside(z, k))) return 0.0;
    return std::abs(z - qvgetpos(point)) / bnperimeter(qvKeyed(k));
}

namespace {

// The given-strength system of one polygon: c + sum of s_j qvnodedist(z_i, j) = rhs(i) at each of
// its listed points and sum of s_j = 0, solved by the progressive elimination on `storage` with
// `row` as row vector; the strengths go to store(point, s_j) and store(0, c). False (error 1,
// with its message) when the system exceeds the limit.
template <class Rhs, class Store>
bool qvSolvePolygon(const std::vector<std::int32_t>& points, std::span<double> storage,
                    std::span<double> row, std::int32_t limit, std::string_view what,
                    const Rhs& rhs, const Store& store) {
    // One equation more than there are points, for the polygon's constant c. A lone point has
    // distance 0 to itself, so its two equations give strength 0 and c equal to its given value.
    const auto m = static_cast<std::int32_t>(points.size()) + 1;
    if (m > limit) {
        luwrite(kErrors,
                {"+++maximum number of varel eqs, " + format::integer(limit, 6) + " exceeded+++"});
        return false;
    }
    luwrite(kOutput, {std::string(what) + format::integer(m, 6) + " equations"});
    // Sized m + 1 to take the right-hand side behind the m unknowns; `row` needs the same length.
    std::vector<int> columnMap(setupAt(m + 1));
    std::vector<int> permutation(setupAt(m + 1));
    std::vector<double> reduced(setupAt(m + 1));
    LinsolveStatus status = LinsolveStatus::kOk;
    for (std::int32_t r = 1; r <= m && status == LinsolveStatus::kOk; ++r) {
        // For two points the rows are (d11, d12, 1, f1), (d21, d22, 1, f2) and (1, 1, 0, 0), the
        // last one making the strengths sum to 0. Columns follow the order of the list, not the
        // point numbers.
        for (std::int32_t col = 1; col < m; ++col) {
            const std::int32_t j = points[setupAt(col - 1)];
            row[setupAt(col - 1)] = r < m ? qvnodedist(qvgetpos(points[setupAt(r - 1)]), j) : 1.0;
        }
        row[setupAt(m - 1)] = r < m ? 1.0 : 0.0;
        row[setupAt(m)] = r < m ? rhs(r - 1) : 0.0;
        status = linsolve(storage, m, row, r, columnMap, reduced, permutation);
        if (r < m) luprogressstep(10);
    }
    Logical abort = kFalse;
    luprogressinit(abort);
    // A failed elimination writes its message and stores nothing, so the earlier strengths remain.
    // It still returns true, and the caller goes on with the next polygon.
    if (status != LinsolveStatus::kOk) {
        luwrite(kErrors, {std::string(linsolveMessage(status))});
        return true;
    }
    // After the last row the solution stands in `row`, strengths first and the constant behind
    // them.
    for (std::int32_t col = 1; col < m; ++col)
        store(points[setupAt(col - 1)], row[setupAt(col - 1)]);
    store(0, row[setupAt(m - 1)]);
    return true;
}

}  // namespace

void qvsolvegiven(std::int32_t layer, std::int32_t boundary, const VarelWork& work,
                  std::int32_t& error) {
    error = 0;
    const std::int32_t listed = qvgetnptrs(layer, boundary);
    if (listed == 0) return;
    std::vector<std::int32_t> points;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        // Polygons without counted points, among them those with a constant element, have no
        // system to solve.
        if (qvgetnctrl(k) == 0) continue;
        points.clear();
        for (std::int32_t n = 1; n <= listed; ++n) {
            const std::int32_t i = qvgetjqvptrs(n, layer, boundary);
            if (qvgetjqvcont(i) == k) points.push_back(i);
        }
        if (points.empty()) continue;
        const auto rhs = [&points](std::int32_t r) { return qvgetgiven(points[setupAt(r)]); };
        const auto store = [k](std::int32_t point, double value) {
            // Points are numbered from 1, which leaves 0 free to mark the polygon's constant.
            if (point == 0) {
                lfqvputcontstrength(k, value);
            } else {
                lfqvputstrength(point, value);
            }
        };
        if (!qvSolvePolygon(points, work.storage, work.work1, work.limit,
                            "solving for given varel strengths; ", rhs, store)) {
            // Stops at the first polygon that is too large; the polygons solved before it keep
            // their new strengths.
            error = 1;
            return;
        }
    }
}

void qvsolvestoragegiven(std::int32_t layer, std::span<double> storage, std::span<double> row,
                         std::int32_t limit, std::int32_t& error) {
    error = 0;
    const std::int32_t listed = QvQv.storcount[setupAt(layer)];
    if (listed == 0) return;
    const std::int32_t step = tmgetstep();
    std::vector<std::int32_t> points;
    std::vector<std::int32_t> entries;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        if (qvgetnctrl(k) == 0) continue;
        points.clear();
        entries.clear();
        for (std::int32_t n = 1; n <= listed; ++n) {
            const std::int32_t i = QvQv.storpoints[setupAt(layer)][setupAt(n)];
            if (qvgetjqvcont(i) != k) continue;
            points.push_back(i);
            // Kept in step with `points`: entries[n] is the storage entry of points[n], and the
            // right-hand side relies on that.
            entries.push_back(QvQv.storentries[setupAt(layer)][setupAt(n)]);
        }
        if (points.empty()) continue;
        const auto rhs = [&entries, step](std::int32_t r) {
            // Time level t stands at index t + 1, so step 0 reads entry 1 of the rate series.
            return QvQv.storrate[setupAt(entries[setupAt(r)])][setupAt(step + 1)];
        };
        const auto store = [&points, &entries, k](std::int32_t point, double value) {
            if (point == 0) {
                QvQv.storconst[setupAt(k)] = value;
                return;
            }
            // Finds the storage entry again from the point number, because strengths here are kept
            // per entry and not per point.
            for (std::size_t n = 0; n < points.size(); ++n) {
                if (points[n] == point) QvQv.storstrength[setupAt(entries[n])] = value;
            }
        };
        if (!qvSolvePolygon(points, storage, row, limit,
                            "solving for given storage varel strengths; ", rhs, store)) {
            error = 1;
            return;
        }
    }
}

// Overwrites the solver's elimination storage and row vector, so nothing still needed may lie in
// them at the call. The error code ends here; the message has already been written.
void qvsolvestorageprepass(int layer, SolverStorage& storage) {
    std::int32_t error = 0;
    qvsolvestoragegiven(layer, storage.elimination, storage.row, kMaxEquations, error);
}

void qvsetup(const VarelWork& work, std::int32_t& error, Logical& fromFile) {
    // Comes first, since answers cached for the earlier polygons could otherwise enter the cone
    // distances below.
    qvinsideclear();
    if (!isTrue(QvQv.lqvapprox) && qvDilogPending) dilogtable();
    qvDilogPending = false;
    if (!qvSetupSides()) {
        // Later tables still hold the previous set-up on this return and on the next, so they must
        // not be evaluated after a negative error.
        error = -1;
        return;
    }
    qvSetupEstimationLists();
    if (!qvSetupControlPoints()) {
        error = -2;
        return;
    }
    // Must follow the control points, whose counts it adds up, and precede the continuation, which
    // finds its entries through these sums.
    qvSetupRunningSums();
    qvSetupContinuation();
    qvSetupConstantComponent();
    if (isTrue(QvQv.lqvapprox)) {
        // The point blocks are not in the solution file: after a read they are fitted again
        // (the summed blocks and strengths read stay), so solving again finds the same bases.
        qvblockalloc(error);
        if (error != 0) {
            const std::string text = "+++insufficient memory to store all requested varels+++";
            DUMPMODELANDSTOP(text + std::string(200 - text.size(), ' '));
        }
        qvSetupFitBlocks(work);
        if (isTrue(fromFile)) {
            fromFile = kFalse;
            return;
        }
    }
    if (isTrue(fromFile)) return;
    // Covers the top and bottom of each layer; leaky points have their own table by separating
    // boundary and are not part of these systems.
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        for (std::int32_t b = 1; b <= 2; ++b) qvsolvegiven(layer, b, work, error);
    }
    if (isTrue(QvQv.lqvapprox)) qvsumgiven();
}

VarelWork qvworkparts(std::span<double> storage, std::int32_t n, std::span<double> work) {
    // The division rounds down: 4003 values give four parts of 1000, and the last 3 stay unused.
    // The first part serves as the row vector of the given-strength systems, so a system of m
    // equations needs a quarter of at least m + 1 values.
    const std::size_t quarter = work.size() / 4;
    return VarelWork{.storage = storage,
                     .limit = n,
                     .work1 = work.subspan(0, quarter),
                     .work2 = work.subspan(quarter, quarter),
                     .work3 = work.subspan(2 * quarter, quarter),
                     .work4 = work.subspan(3 * quarter, quarter)};
}

// Runs a complete set-up that does not come from a solution file, so the given strengths are
// solved. The error code stays local, and the closing call is reached on each return of qvsetup,
// failed or not.
void qvsetupwork(std::span<double> storage, std::int32_t n, std::span<double> work) {
    std::int32_t error = 0;
    Logical fromFile = kFalse;
    BEGINGUICALCULATION();
    qvsetup(qvworkparts(storage, n, work), error, fromFile);
    ENDGUICALCULATION();
}

}  // namespace zyfon
