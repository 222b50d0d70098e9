#include "engine/elements/varel/varel_setup.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/progress.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/dilog.h"
#include "engine/numerics/linsolve.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

using R = QvQvRecord;

bool qvDilogPending = true;  // the dilogarithm table is filled on the first exact set-up

std::size_t qvAt(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// The polygon store's number of the keyed polygon of varel polygon k.
std::int32_t qvKeyed(std::int32_t k) {
    return qvgetjqvbnptrcont(k);
}

Complex qvNode(std::int32_t j, std::int32_t k) {
    return bnnode(j, qvKeyed(k));
}

// Z0 of control point c.
Complex qvPairZ(std::int32_t c) {
    return qvgetcpzlocal(c);
}

// u(Z) = (Z - X0) + R(Z) of control point c, with R(Z) in `root`: the principal root of
// (Z - X0)^2 + Y0^2 inside the root band, else i sqrt(Y0 - i t) sqrt(-Y0 - i t).
Complex qvrootterm(Complex z, std::int32_t c, Complex& root) {
    const Complex z0 = qvPairZ(c);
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

// Lambda_c(Z): the cone's jump function on side j of polygon k (principal root).
Complex qvconejump(Complex z, std::int32_t c, std::int32_t j, std::int32_t k) {
    const Complex z0 = qvPairZ(c);
    const Complex t = z - z0.real();
    const double y0 = z0.imag();
    const Complex i(0.0, 1.0);
    const Complex rp = std::sqrt(t * t + y0 * y0);
    const double h = qvgetsideconefac(qvsideindex(j, k));
    return h *
           (rp * (t * (t + 1.5 * i * y0) + y0 * y0) + 1.5 * i * y0 * y0 * y0 * std::log(t + rp));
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
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        lfqvputnsides(k, bnnsides(qvKeyed(k)));
        lfqvputjqvsumofsides(k, qvgetnsides(k) + QvQv.jqvsumofsides[qvAt(k - 1)]);
    }
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        const double perimeter = bnperimeter(qvKeyed(k));
        for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
            const std::int32_t s = qvsideindex(j, k);
            if (s > R::kMaxSides) {
                qvSidesMessage();
                return false;
            }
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
            if (qvgetjqvpacont(p) == k) lfqvputjqvpaptr(++count, p, k);
        }
        lfqvputpaaux(count, k);
    }
}

// The exact mode's root tables of control point c.
void qvSetupRoots(std::int32_t c) {
    const double y0 = std::abs(qvPairZ(c).imag());
    lfqvputjqvrootplus(c, QvQv.qvrooty1 < y0 && y0 < QvQv.qvrooty2 ? 1 : 0);
    Complex root;
    const double start = qvrootterm(Complex(-1.0, -0.0), c, root).real();
    const double end = qvrootterm(Complex(1.0, 0.0), c, root).real();
    lfqvputcprootstart(c, start);
    lfqvputcprootend(c, end);
    lfqvputjqvsplit(c, start / end < 0.0 ? 1 : 0);
    lfqvputcplogstart(c, std::log(std::abs(start)));
    lfqvputcplogend(c, std::log(std::abs(end)));
    lfqvputcplogy(c, std::log(y0));
}

// Step 5: control points; false above 45000.
bool qvSetupControlPoints() {
    const bool exact = !isTrue(QvQv.lqvapprox);
    std::int32_t c = 0;
    std::int32_t row = 0;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        if (qvgetjqvadconstcont(k) != 0) {
            lfqvputnctrl(k, 0);
            continue;
        }
        std::int32_t points = 0;
        std::int32_t extra = 0;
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
    for (std::int32_t i = 1; i <= QvQv.nel; ++i) {
        lfqvputsingle(i, toLogical(qvgetnctrl(qvgetjqvcont(i)) == 1));
    }
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        lfqvputiqvpointerendcont(
            k, qvgetnctrl(k) * qvgetnsides(k) + QvQv.iqvpointerendcont[qvAt(k - 1)]);
        lfqvputjqvsumofpoints(k, qvgetnctrl(k) + QvQv.jqvsumofpoints[qvAt(k - 1)]);
    }
}

// Step 7: the imaginary part of each point's jump functions continued from side to side.
void qvSetupContinuation() {
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        for (std::int32_t m = 1; m <= qvgetnctrl(k); ++m) {
            double v = 0.0;
            for (std::int32_t j = 1; j <= qvgetnsides(k); ++j) {
                const std::int32_t c = qvcontindex(m, j, k);
                lfqvputcpimstart(c, v);
                const double shift = v - qvconejump(Complex(-1.0, -0.0), c, j, k).imag();
                lfqvputcpimshift(c, shift);
                v = qvconejump(Complex(1.0, 0.0), c, j, k).imag() + shift;
            }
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
            lfqvputsidequad(1, s, Complex(h * std::norm(zc), 2.0 * h * zc.imag() + w));
            lfqvputsidequad(2, s, -2.0 * h * std::conj(zc));
            lfqvputsidequad(3, s, Complex(h, 0.0));
            w += 4.0 * h * zc.imag();
            qvsidesegint(1, s, terms, 3, factor, Complex(0.0, 0.0), Complex(-1.0, 0.0),
                         Complex(1.0, 0.0), 1.0, QvQv.qvsegwork.data());
            for (std::int32_t r = 1; r <= terms - 2; ++r) {
                lfqvputsideseries(r, s, qvgetsideseries(r + 2, s));
            }
        }
        lfqvputcontimjump(k, -w);
    }
}

}  // namespace

std::int32_t qvcontindex(std::int32_t m, std::int32_t j, std::int32_t k) {
    return QvQv.iqvpointerendcont[qvAt(k - 1)] + qvgetnsides(k) * (m - 1) + j;
}

std::int32_t qvsideindex(std::int32_t j, std::int32_t k) {
    return QvQv.jqvsumofsides[qvAt(k - 1)] + j;
}

std::int32_t qvrowindex(std::int32_t m, std::int32_t k) {
    return QvQv.jqvsumofpoints[qvAt(k - 1)] + m;
}

Logical lfqvinside(Complex z, std::int32_t k) {
    return lfbninsidepoly(z, qvKeyed(k), QvQv.qvtolerance);
}

double qvnodedist(Complex z, std::int32_t point) {
    const std::int32_t k = qvgetjqvcont(point);
    if (!isTrue(lfqvinside(z, k))) return 0.0;
    return std::abs(z - qvgetpos(point)) / bnperimeter(qvKeyed(k));
}

void qvsolvegiven(std::int32_t layer, std::int32_t boundary, const VarelWork& work,
                  std::int32_t& error) {
    error = 0;
    const std::int32_t listed = qvgetnptrs(layer, boundary);
    if (listed == 0) return;
    std::vector<std::int32_t> points;
    for (std::int32_t k = 1; k <= QvQv.ncont; ++k) {
        if (qvgetnctrl(k) == 0) continue;
        points.clear();
        for (std::int32_t n = 1; n <= listed; ++n) {
            const std::int32_t i = qvgetjqvptrs(n, layer, boundary);
            if (qvgetjqvcont(i) == k) points.push_back(i);
        }
        if (points.empty()) continue;
        const auto m = static_cast<std::int32_t>(points.size()) + 1;
        if (m > work.limit) {
            luwrite(kErrors, {"+++maximum number of varel eqs, " + format::integer(work.limit, 6) +
                              " exceeded+++"});
            error = 1;
            return;
        }
        luwrite(kOutput,
                {"solving for given varel strengths; " + format::integer(m, 6) + " equations"});
        std::span<double> row = work.work1.first(qvAt(m + 1));
        std::vector<int> columnMap(qvAt(m + 1));
        std::vector<int> permutation(qvAt(m + 1));
        std::vector<double> reduced(qvAt(m + 1));
        LinsolveStatus status = LinsolveStatus::kOk;
        for (std::int32_t r = 1; r <= m && status == LinsolveStatus::kOk; ++r) {
            for (std::int32_t col = 1; col < m; ++col) {
                const std::int32_t j = points[qvAt(col - 1)];
                row[qvAt(col - 1)] = r < m ? qvnodedist(qvgetpos(points[qvAt(r - 1)]), j) : 1.0;
            }
            row[qvAt(m - 1)] = r < m ? 1.0 : 0.0;
            row[qvAt(m)] = r < m ? qvgetgiven(points[qvAt(r - 1)]) : 0.0;
            status = linsolve(work.storage, m, row, r, columnMap, reduced, permutation);
            if (r < m) luprogressstep(10);
        }
        Logical abort = kFalse;
        luprogressinit(abort);
        if (status != LinsolveStatus::kOk) {
            luwrite(kErrors, {std::string(linsolveMessage(status))});
            continue;
        }
        for (std::int32_t col = 1; col < m; ++col) {
            lfqvputstrength(points[qvAt(col - 1)], row[qvAt(col - 1)]);
        }
        lfqvputcontstrength(k, row[qvAt(m - 1)]);
    }
}

void qvsetup(const VarelWork& work, std::int32_t& error, Logical& fromFile) {
    if (!isTrue(QvQv.lqvapprox) && qvDilogPending) dilogtable();
    qvDilogPending = false;
    if (!qvSetupSides()) {
        error = -1;
        return;
    }
    qvSetupEstimationLists();
    if (!qvSetupControlPoints()) {
        error = -2;
        return;
    }
    qvSetupRunningSums();
    qvSetupContinuation();
    qvSetupConstantComponent();
    if (isTrue(QvQv.lqvapprox) && isTrue(fromFile)) {
        fromFile = kFalse;
        return;
    }
    if (isTrue(fromFile)) return;
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        for (std::int32_t b = 1; b <= 2; ++b) qvsolvegiven(layer, b, work, error);
    }
}

VarelWork qvworkparts(std::span<double> storage, std::int32_t n, std::span<double> work) {
    const std::size_t quarter = work.size() / 4;
    return VarelWork{.storage = storage,
                     .limit = n,
                     .work1 = work.subspan(0, quarter),
                     .work2 = work.subspan(quarter, quarter),
                     .work3 = work.subspan(2 * quarter, quarter),
                     .work4 = work.subspan(3 * quarter, quarter)};
}

void qvsetupwork(std::span<double> storage, std::int32_t n, std::span<double> work) {
    std::int32_t error = 0;
    Logical fromFile = kFalse;
    BEGINGUICALCULATION();
    qvsetup(qvworkparts(storage, n, work), error, fromFile);
    ENDGUICALCULATION();
}

}  // namespace zyfon
