/*
 * Fits the aquitard interpolants as dense linear systems, one for each polygon of each point list,
 * with all data read from and all results written to the shared record QvAt. The unknowns are a
 * coefficient for each point and one constant. A full solve first counts the points per polygon
 * and then fits the lists, while a refit repeats only the multi kinds, whose data follow the
 * computed head, and relies on the counts already there. The finiteness scan reads the stored
 * results afterwards.
 */
#include "engine/elements/aquitard/aquitard_equations.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/progress.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/registry.h"
#include "engine/numerics/linsolve.h"

namespace zyfon {

namespace {

// Counts equations, not points: a polygon's system has one more equation than points, so 2499
// points of one list in one polygon still fit.
constexpr int kAtSolverMaxEquations = 2500;

std::string_view atKindText(AquitardKind kind) {
    switch (kind) {
        case AquitardKind::kResistance:
            return "rresistivity";
        case AquitardKind::kLeaky:
            return "lresistivity";
        case AquitardKind::kMultiResistance:
            return "mresistivity";
        case AquitardKind::kFixedHead:
            return "fixed head";
        case AquitardKind::kMultiHead:
            return "mresis-head";
    }
    return "";
}

// The data value of point i for its kind (the multi kinds at the computed head of the layer).
double atDataValue(int i, AquitardKind kind, int layer) {
    const QvAtRecord& s = QvAt;
    switch (kind) {
        case AquitardKind::kResistance:
        case AquitardKind::kLeaky:
            return s.atvalue[i][0];
        case AquitardKind::kFixedHead:
            return s.atfhead[i];
        case AquitardKind::kMultiResistance:
            return atmrestable(i, mnhead(layer, s.zatpointd[i]));
        case AquitardKind::kMultiHead:
            return atmheadtable(i, mnhead(layer, s.zatpointd[i]));
    }
    return 0.0;
}

// Fits one list, polygon by polygon.
void atSolveList(AquitardKind kind, int layer, int sideOrBoundary, int first, int maxEquations,
                 bool quiet) {
    QvAtRecord& s = QvAt;
    const auto index = static_cast<std::size_t>(atlistindex(kind, layer, sideOrBoundary));
    const std::vector<int>& list = s.lists[index];
    if (list.empty()) return;
    // One point numbered `first` or higher refits the whole list, old points included. With first
    // = 8 a list of 3 and 9 is fitted in full, a list of 3 and 5 is skipped.
    if (std::none_of(list.begin(), list.end(), [&](int i) { return i >= first; })) return;
    std::vector<int> points;
    for (int p = 1; p <= s.natpoly; ++p) {
        // The count covers all kinds together, so a positive count does not mean that this list
        // has points here; the test on m below settles that.
        if (s.natpolypoints[p] <= 0) continue;
        points.clear();
        for (const int i : list) {
            if (s.jatpointpoly[i] == p) points.push_back(i);
        }
        const int m = static_cast<int>(points.size());
        if (m == 0) continue;
        const int n = m + 1;
        // Ends the whole list, not just this polygon: polygons already fitted keep their new
        // coefficients, later ones their old.
        if (n > maxEquations) {
            luwrite(kErrors, {"+++maximum number of aquitard eqs, " +
                              format::integer(maxEquations, 6) + " exceeded+++"});
            return;
        }
        if (!quiet) {
            luwrite(kOutput, {"solving for " + std::string(atKindText(kind)) + " data points; " +
                              format::integer(n, 6) + " equations"});
        }
        // A row holds n coefficients and the right-hand side at index n, hence n + 1 entries.
        std::vector<double> storage(static_cast<std::size_t>(linsolveStorageSize(n)));
        std::vector<double> row(static_cast<std::size_t>(n + 1));
        std::vector<double> reduced(static_cast<std::size_t>(n + 1));
        std::vector<int> columns(static_cast<std::size_t>(n + 1));
        std::vector<int> permutation(static_cast<std::size_t>(n + 1));
        LinsolveStatus status = LinsolveStatus::kOk;
        for (int k = 1; k <= n && status == LinsolveStatus::kOk; ++k) {
            if (k <= m) {
                const int i = points[static_cast<std::size_t>(k - 1)];
                for (int j = 0; j < m; ++j) {
                    // With m = 3 a data row reads: three multiquadric values at indices 0 to 2, 1
                    // for the constant at 3, the data value at 4.
                    row[static_cast<std::size_t>(j)] =
                        atmultiquadric(s.zatpointd[i], points[static_cast<std::size_t>(j)]);
                }
                row[static_cast<std::size_t>(m)] = 1.0;
                row[static_cast<std::size_t>(n)] = atDataValue(i, kind, layer);
                luprogressstep(10);
            } else {
                // The closing row makes the coefficients sum to zero, which supplies the extra
                // equation that the constant needs.
                std::fill(row.begin(), row.begin() + m, 1.0);
                row[static_cast<std::size_t>(m)] = 0.0;
                row[static_cast<std::size_t>(n)] = 0.0;
            }
            // Rows must go in as k = 1 to n; after the last one `row` no longer holds an equation
            // but the solution read below.
            status = linsolve(storage, n, row, k, columns, reduced, permutation);
        }
        Logical abort = kFalse;
        // Stands before the status test so that the progress display is reset after a failed
        // elimination too.
        luprogressinit(abort);
        if (status != LinsolveStatus::kOk) {
            luwrite(kErrors, {linsolveMessage(status)});
            // Nothing has been stored yet, so the old coefficients stay and the next polygon still
            // gets its turn.
            continue;
        }
        for (int k = 0; k < m; ++k) {
            s.atcoef[points[static_cast<std::size_t>(k)]] = row[static_cast<std::size_t>(k)];
        }
        const double constant = row[static_cast<std::size_t>(m)];
        // The constant is kept per list because several lists can have points in the same polygon;
        // atpolycoef has one place per polygon and ends up with the constant fitted last.
        s.listconst[index][p] = constant;
        s.atpolycoef[p] = constant;
    }
}

void atSolveMulti(int layer, int side, int first, int maxEquations, bool quiet) {
    atSolveList(AquitardKind::kMultiResistance, layer, side, first, maxEquations, quiet);
    atSolveList(AquitardKind::kMultiHead, layer, side, first, maxEquations, quiet);
}

}  // namespace

void atsolve(int first, int maxEquations, bool quiet) {
    QvAtRecord& s = QvAt;
    BEGINGUICALCULATION();
    // The counts are rebuilt before any fit, since atSolveList passes over a polygon whose count
    // is zero.
    for (int p = 1; p <= s.natpoly; ++p) s.natpolypoints[p] = 0;
    for (int i = 1; i <= s.nat; ++i) {
        const int p = s.jatpointpoly[i];
        if (p >= 1 && p <= s.natpoly) ++s.natpolypoints[p];
    }
    const int layers = std::min(aqnlayers(), QvAtRecord::kLayers);
    for (const auto kind : {AquitardKind::kResistance, AquitardKind::kFixedHead}) {
        for (int layer = 1; layer <= layers; ++layer) {
            for (int side = 1; side <= 2; ++side) {
                atSolveList(kind, layer, side, first, maxEquations, quiet);
            }
        }
    }
    // Boundaries lie between layers, so four layers give boundaries 1 to 3 and a single layer
    // gives none.
    for (int b = 1; b <= layers - 1; ++b) {
        atSolveList(AquitardKind::kLeaky, b, b, first, maxEquations, quiet);
    }
    for (int layer = 1; layer <= layers; ++layer) {
        for (int side = 1; side <= 2; ++side) atSolveMulti(layer, side, first, maxEquations, quiet);
    }
    ENDGUICALCULATION();
}

// Does not recount natpolypoints, so the counts of the last atsolve must still hold. Passing 0 as
// `first` keeps any list with points from being skipped.
void atrefit(int layer, int side, SolverStorage&) {
    if (layer < 1 || layer > QvAtRecord::kLayers) return;
    atSolveMulti(layer, side, 0, kAtSolverMaxEquations, false);
}

void atafterread() {
    if (QvAt.nat > 0) atsolve(1, kAtSolverMaxEquations, true);
}

std::optional<std::string> atnonfinite() {
    const QvAtRecord& s = QvAt;
    for (int i = 1; i <= s.nat; ++i) {
        if (!std::isfinite(s.atcoef[i]))
            return elementsite("AQUITARD POINT", i, s.atlabel[i].view());
    }
    for (int p = 1; p <= s.natpoly; ++p) {
        // Checks every list's constant as well, because atpolycoef shows only the one written
        // last.
        const bool finite = std::isfinite(s.atpolycoef[p]) &&
                            std::all_of(s.listconst.begin(), s.listconst.end(),
                                        [p](const QvAtRecord::PerPolygon<double>& c) {
                                            return std::isfinite(c[p]);
                                        });
        if (!finite) return elementsite("AQUITARD POLYGON", p);
    }
    return std::nullopt;
}

}  // namespace zyfon
