/*
 * Fits the density representation of changed layers by handing an eliminator one equation per
 * active point and a closing condition. vqsolvelayers first fills in missing scales, because the
 * radial terms depend on them, and then calls vqsolvelayer for each changed layer unless solving
 * is suspended. The record receives E and the coefficients only after the whole system has been
 * solved. mnvardenswork runs this on buffers cut from the engine's shared workspace, so nothing
 * kept in those buffers survives the call.
 */
#include "engine/model/density_solve.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/progress.h"
#include "engine/command/workspace.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/mainstate.h"
#include "engine/numerics/linsolve.h"

namespace zyfon {
namespace {

constexpr std::int32_t kVqProgressRow = 10;

}  // namespace

void vqsolvelayer(int layer, const VqSolveStorage& storage, int& error) {
    // The layer's density representation, and with it the flow it drives, changes.
    mnmodeledited();
    error = 0;
    const int m = QvVq.count[vqindex(layer)];
    // A row holds up to m coefficients, E and the right-hand side, hence m + 2. Lost points count
    // here too, although they get no equation: 98 points need room for 100.
    if (storage.maxEquations < m + 2) {
        error = 1;
        return;
    }
    std::vector<int> active;
    for (int k = 1; k <= m; ++k) {
        const int n = vqpoint(layer, k);
        if (!isTrue(QvVq.lost[vqindex(n)])) active.push_back(n);
    }
    // All points lost: nothing to fit, and E with the coefficients stays as it was.
    if (active.empty()) return;
    luwrite(kOutput,
            {"solving for density distribution; " + format::integer(m + 1, 4) + " equations"});
    const int c = static_cast<int>(active.size());
    const int unknowns = c + 1;
    // With 3 active points unknowns is 4 and the row has 5 entries: 0 to 2 for the coefficients, 3
    // for E and 4 for the right-hand side.
    std::span<double> row = storage.row.first(vqindex(unknowns) + 1);
    std::span<double> reduced = storage.reduced.first(vqindex(unknowns) + 1);
    std::span<int> columnMap = storage.integers.first(vqindex(unknowns) + 1);
    // Starts right behind the column map in the same block, which must therefore hold 2 (unknowns
    // + 1) integers.
    std::span<int> permutation =
        storage.integers.subspan(vqindex(unknowns) + 1, vqindex(unknowns) + 1);
    LinsolveStatus status = LinsolveStatus::kOk;
    for (int i = 0; i < c && status == LinsolveStatus::kOk; ++i) {
        const auto p = vqindex(active[vqindex(i)]);
        for (int j = 0; j < c; ++j) {
            const auto q = vqindex(active[vqindex(j)]);
            // The term centred on point q, evaluated at point p. Two active points at the same
            // position would give equal left sides and a singular system.
            row[vqindex(j)] =
                vqbasis(layer, QvVq.x[p], QvVq.y[p], QvVq.z[p], QvVq.x[q], QvVq.y[q], QvVq.z[q]);
        }
        row[vqindex(c)] = 1.0;
        row[vqindex(unknowns)] = QvVq.relative[p];
        status =
            linsolve(storage.elimination, unknowns, row, i + 1, columnMap, reduced, permutation);
        luprogressstep(kVqProgressRow);
    }
    if (status == LinsolveStatus::kOk) {
        // The coefficients must sum to zero. Far away each term grows like the distance, and the
        // zero sum cancels that growth, so the density stays bounded. With a single point this row
        // makes its coefficient 0, and E becomes the point's relative density.
        for (int j = 0; j < c; ++j) row[vqindex(j)] = 1.0;
        row[vqindex(c)] = 0.0;
        row[vqindex(unknowns)] = 0.0;
        status =
            linsolve(storage.elimination, unknowns, row, unknowns, columnMap, reduced, permutation);
    }
    Logical abort = kFalse;
    luprogressinit(abort);
    if (status != LinsolveStatus::kOk) {
        luwrite(kErrors, {std::string(linsolveMessage(status))});
        return;
    }
    // After the last equation linsolve has left the solution in row, in the order of active, which
    // maps each column back to its point number.
    for (int j = 0; j < c; ++j) QvVq.coefficient[vqindex(active[vqindex(j)])] = row[vqindex(j)];
    QvVq.base[vqindex(layer)] = row[vqindex(c)];
    QvVqMn.manual[vqindex(layer)] = false;
}

void vqsolvelayers(int& error, const VqSolveStorage& storage) {
    error = 0;
    bool defaulted = false;
    BEGINGUICALCULATION();
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const auto l = vqindex(layer);
        // Defaults are stored for every layer in use, even when the solve is suspended, so the
        // note does not come again until the value is back at -1.
        if (QvVq.hscale[l] == -1.0) {
            luwrite(kMessages, {"LAYER " + format::integer(layer, 3) +
                                ": HORIZONTAL SCALE SET TO DEFAULT (=1)"});
            QvVq.hscale[l] = 1.0;
            defaulted = true;
        }
        if (QvVq.delta[l] == -1.0) {
            luwrite(kMessages, {"LAYER " + format::integer(layer, 3) +
                                ": ADDITIVE CONSTANT DELTA SET TO DEFAULT (=1)"});
            QvVq.delta[l] = 1.0;
            QvVq.delta2[l] = 1.0;
            defaulted = true;
        }
        if (QvVqMn.changed[l] && !QvVqMn.suspend) vqsolvelayer(layer, storage, error);
    }
    ENDGUICALCULATION();
    if (defaulted) {
        luwrite(kMessages, {"BY RELYING ON THE DEFAULT VALUES FOR THE PARAMETERS FOR",
                            "SCALE AND DELTA (FUDGE FACTOR) THE DENSITY REPRESENTATION",
                            "MAY BE POOR; PLEASE CHECK YOUR DENSITY FUNCTION BY CONTOURING"});
    }
}

void mnvardenswork() {
    Workspace& w = mnworkspace();
    // Row and reduced row take the first two thirds, so they cannot overlap; the last third is not
    // handed to the solve.
    const std::size_t third = w.work.size() / 3;
    int error = 0;
    vqsolvelayers(error, {.elimination = w.elimination,
                          .maxEquations = kMaxEquations,
                          .row = w.work.first(third),
                          .reduced = w.work.subspan(third, third),
                          .integers = w.integerBlock7});
}

}  // namespace zyfon
