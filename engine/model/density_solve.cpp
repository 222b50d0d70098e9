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
#include "engine/numerics/linsolve.h"

namespace zyfon {
namespace {

constexpr std::int32_t kVqProgressRow = 10;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

void vqsolvelayer(int layer, const VqSolveStorage& storage, int& error) {
    error = 0;
    const int m = QvVq.count[at(layer)];
    if (storage.maxEquations < m + 2) {
        error = 1;
        return;
    }
    std::vector<int> active;
    for (int k = 1; k <= m; ++k) {
        const int n = vqpoint(layer, k);
        if (!isTrue(QvVq.lost[at(n)])) active.push_back(n);
    }
    // All points lost: nothing to fit, and E with the coefficients stays as it was.
    if (active.empty()) return;
    luwrite(kOutput,
            {"solving for density distribution; " + format::integer(m + 1, 4) + " equations"});
    const int c = static_cast<int>(active.size());
    const int unknowns = c + 1;
    std::span<double> row = storage.row.first(at(unknowns) + 1);
    std::span<double> reduced = storage.reduced.first(at(unknowns) + 1);
    std::span<int> columnMap = storage.integers.first(at(unknowns) + 1);
    std::span<int> permutation = storage.integers.subspan(at(unknowns) + 1, at(unknowns) + 1);
    LinsolveStatus status = LinsolveStatus::kOk;
    for (int i = 0; i < c && status == LinsolveStatus::kOk; ++i) {
        const auto p = at(active[at(i)]);
        for (int j = 0; j < c; ++j) {
            const auto q = at(active[at(j)]);
            row[at(j)] =
                vqbasis(layer, QvVq.x[p], QvVq.y[p], QvVq.z[p], QvVq.x[q], QvVq.y[q], QvVq.z[q]);
        }
        row[at(c)] = 1.0;
        row[at(unknowns)] = QvVq.relative[p];
        status =
            linsolve(storage.elimination, unknowns, row, i + 1, columnMap, reduced, permutation);
        luprogressstep(kVqProgressRow);
    }
    if (status == LinsolveStatus::kOk) {
        for (int j = 0; j < c; ++j) row[at(j)] = 1.0;
        row[at(c)] = 0.0;
        row[at(unknowns)] = 0.0;
        status =
            linsolve(storage.elimination, unknowns, row, unknowns, columnMap, reduced, permutation);
    }
    Logical abort = kFalse;
    luprogressinit(abort);
    if (status != LinsolveStatus::kOk) {
        luwrite(kErrors, {std::string(linsolveMessage(status))});
        return;
    }
    for (int j = 0; j < c; ++j) QvVq.coefficient[at(active[at(j)])] = row[at(j)];
    QvVq.base[at(layer)] = row[at(c)];
}

void vqsolvelayers(int& error, const VqSolveStorage& storage) {
    error = 0;
    bool defaulted = false;
    BEGINGUICALCULATION();
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const auto l = at(layer);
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
    const std::size_t third = w.work.size() / 3;
    int error = 0;
    vqsolvelayers(error, {.elimination = w.elimination,
                          .maxEquations = kMaxEquations,
                          .row = w.work.first(third),
                          .reduced = w.work.subspan(third, third),
                          .integers = w.integerBlock7});
}

}  // namespace zyfon
