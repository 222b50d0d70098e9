// Assembly and solution of the solver's system for models of 100, 500, 1000 and 2400 unknowns:
// head-specified wells and line sinks on a lattice in one confined layer with its reference point
// (one unknown each, plus the layer's constant). The assembly is SOLUT's counting pass (with the
// coincidence search of a changed model), the known vector and every row through the families'
// row hooks; the solution is the progressive elimination of those rows. Run by hand:
//     build/bench/bench_solve
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/workspace.h"
#include "engine/numerics/linsolve.h"
#include "engine/solver/equations.h"
#include "engine/solver/solut.h"
#include "engine/solver/solver_state.h"

namespace {

using zyfon::ControlPointTable;
using zyfon::SolverStorage;

constexpr double kSpacing = 40.0;  // lattice spacing of the wells, m

// Builds the model of n unknowns through the engine's own commands, unless it is the current one.
void buildModel(int n) {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    static int current = 0;
    if (current == n) return;
    current = n;
    const int elements = n - 1;
    const int wells = elements / 2;
    const int lineSinks = elements - wells;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(lineSinks))));
    auto at = [](int k, int side, double dx, double dy) {
        return std::to_string(kSpacing * (k % side) + dx) + " " +
               std::to_string(kSpacing * (k / side) + dy);
    };
    std::vector<std::string> lines{"rese",       "yes",    "aquifer", "perm 10",
                                   "thic 20",    "base 0", "return",  "reference",
                                   "-5000 0 60", "return", "well",    "head"};
    for (int k = 0; k < wells; ++k) lines.push_back(at(k, side, 0.0, 0.0) + " 55 0.3");
    lines.insert(lines.end(), {"return", "linesink", "head"});
    for (int k = 0; k < lineSinks; ++k) {
        lines.push_back(at(k, side, 10.0, 20.0) + " " + at(k, side, 30.0, 20.0) + " 57");
    }
    lines.insert(lines.end(), {"return", "iter 0.05 1"});
    session.runLines(lines);
}

// The assembly of the whole system: false when the model did not count as expected.
bool assemble(SolverStorage& s, std::vector<double>* rows) {
    zyfon::Logical error = zyfon::kFalse;
    zyfon::QvMn.modelChanged = zyfon::kTrue;
    if (!zyfon::socount(s, error) || !zyfon::soknown(s)) return false;
    const ControlPointTable& t = s.table;
    const int nEq = t.equations();
    int b = 1;
    for (int i = 1; i <= t.nCp; ++i) {
        if (i >= t.iBlkCp[static_cast<std::size_t>(b + 1)]) ++b;
        if (!zyfon::sorow(s, nEq, i, t.iBlkCp[static_cast<std::size_t>(b)],
                          t.iBlkEq[static_cast<std::size_t>(b)])) {
            return false;
        }
        if (rows != nullptr) rows->insert(rows->end(), s.row.begin(), s.row.begin() + nEq + 1);
    }
    benchmark::DoNotOptimize(s.row.data());
    return true;
}

void BM_Assembly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    buildModel(n);
    SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    for (auto _ : state) {
        if (!assemble(s, nullptr)) {
            state.SkipWithError("the model did not assemble");
            return;
        }
    }
    state.counters["unknowns"] = s.table.equations();
    state.counters["control_points"] = s.table.nCp;
}

void BM_Solution(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    buildModel(n);
    SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    std::vector<double> rows;
    if (!assemble(s, &rows) || s.table.equations() != n) {
        state.SkipWithError("the model did not assemble");
        return;
    }
    const std::size_t width = static_cast<std::size_t>(n) + 1;
    for (auto _ : state) {
        for (int k = 1; k <= n; ++k) {
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((k - 1) * width), width,
                        s.row.begin());
            if (zyfon::linsolve(s.elimination, n, s.row.first(width), k, s.columnMap.first(width),
                                s.reducedRow.first(width),
                                s.permutation.first(width)) != zyfon::LinsolveStatus::kOk) {
                state.SkipWithError("the elimination failed");
                return;
            }
        }
        benchmark::DoNotOptimize(s.row.data());
    }
    state.counters["unknowns"] = n;
}

BENCHMARK(BM_Assembly)->Arg(100)->Arg(500)->Arg(1000)->Arg(2400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solution)->Arg(100)->Arg(500)->Arg(1000)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
