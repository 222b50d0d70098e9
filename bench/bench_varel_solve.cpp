// Assembly and solution of varel systems of about 100, 500 and 1000 unknowns in approximate mode:
// square resistance polygons of side 100, 150 apart on a lattice in one confined layer, each with
// nine resistance points on a 3 x 3 grid (nine point strengths and the polygon's constant, ten
// unknowns per polygon), and the layer's reference point. The assembly is SOLUT's counting pass
// (with the coincidence search of a changed model), the known vector and every row through the
// families' row hooks, built 64 rows ahead in parallel as SOLUT builds them; the solution is the
// progressive elimination of those rows. Run by hand:
//     build/bench/bench_varel_solve
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/workspace.h"
#include "engine/model/polygon_store.h"
#include "engine/numerics/linsolve.h"
#include "engine/solver/equations.h"
#include "engine/solver/solut.h"
#include "engine/solver/solver_state.h"

namespace {

using zyfon::Complex;
using zyfon::ControlPointTable;
using zyfon::SolverStorage;

constexpr int kQvBenchPointsPerPolygon = 9;
constexpr double kQvBenchSpacing = 150.0;

zyfon::batch::HeadlessSession& qvBenchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// The model of n / 10 polygons, unless it is the current one; solved once.
void qvBenchModel(int n) {
    static int current = 0;
    if (current == n) return;
    current = n;
    qvBenchSession().runLines({"rese", "yes"});
    const int polygons = n / (kQvBenchPointsPerPolygon + 1);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(polygons))));
    std::vector<std::string> lines{"aquifer",   "perm 10",    "thic 20", "base 0", "return",
                                   "reference", "-5000 0 30", "return",  "qvar"};
    for (int k = 0; k < polygons; ++k) {
        const double x = kQvBenchSpacing * (k % side);
        const double y = kQvBenchSpacing * (k / side);
        const std::vector<Complex> nodes{
            {x, y}, {x + 100.0, y}, {x + 100.0, y + 100.0}, {x, y + 100.0}};
        const std::string key = "P" + std::to_string(k + 1);
        const std::vector<std::int32_t> codes(key.begin(), key.end());
        zyfon::bnputpolygon(nodes, static_cast<int>(nodes.size()), codes,
                            static_cast<int>(codes.size()));
        lines.push_back("poly " + key);
        lines.emplace_back("resi");
        for (int i = 0; i < kQvBenchPointsPerPolygon; ++i) {
            const double px = x + 20.0 + 30.0 * (i % 3);
            const double py = y + 20.0 + 30.0 * (i / 3);
            lines.push_back(std::to_string(px) + " " + std::to_string(py) + " 200 " +
                            std::to_string(31.0 + 0.1 * i));
        }
    }
    zyfon::bnrecompute();
    lines.insert(lines.end(), {"return", "iter 0.05 1"});
    qvBenchSession().runLines(lines);
}

// The assembly of the whole system: false when a row did not count as expected. The rows are
// built as SOLUT builds them, 64 control points ahead at a time in parallel.
bool qvBenchAssemble(SolverStorage& s, std::vector<double>* rows) {
    zyfon::Logical error = zyfon::kFalse;
    zyfon::QvMn.modelChanged = zyfon::kTrue;
    if (!zyfon::socount(s, error) || !zyfon::soknown(s)) return false;
    const ControlPointTable& t = s.table;
    const int nEq = t.equations();
    const auto width = static_cast<std::size_t>(nEq) + 1;
    constexpr int kQvBenchAhead = 64;
    std::vector<double> ahead(kQvBenchAhead * width);
    std::vector<int> columns(kQvBenchAhead);
    for (int first = 1; first <= t.nCp; first += kQvBenchAhead) {
        const int count = std::min(kQvBenchAhead, t.nCp - first + 1);
        zyfon::sobuildrows(s, nEq, first, count, ahead, columns);
        for (int r = 0; r < count; ++r) {
            if (columns[static_cast<std::size_t>(r)] != nEq) return false;
        }
        if (rows != nullptr) {
            rows->insert(rows->end(), ahead.begin(),
                         ahead.begin() + static_cast<std::ptrdiff_t>(count * width));
        }
    }
    benchmark::DoNotOptimize(ahead.data());
    return true;
}

void BM_VarelAssembly(benchmark::State& state) {
    qvBenchModel(static_cast<int>(state.range(0)));
    SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    for (auto _ : state) {
        if (!qvBenchAssemble(s, nullptr)) {
            state.SkipWithError("the model did not assemble");
            break;
        }
    }
    state.counters["unknowns"] = s.table.equations();
    state.counters["control_points"] = s.table.nCp;
}

// Every block of these models is normal (as many rows as unknowns), so the rows go to the
// elimination as they come.
void BM_VarelSolution(benchmark::State& state) {
    qvBenchModel(static_cast<int>(state.range(0)));
    SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    std::vector<double> rows;
    if (!qvBenchAssemble(s, &rows) || s.table.nCp != s.table.equations()) {
        state.SkipWithError("the model did not assemble");
        return;
    }
    const int n = s.table.equations();
    const std::size_t width = static_cast<std::size_t>(n) + 1;
    for (auto _ : state) {
        for (int k = 1; k <= n; ++k) {
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((k - 1) * width), width,
                        s.row.begin());
            if (zyfon::linsolve(s.elimination, n, s.row.first(width), k, s.columnMap.first(width),
                                s.reducedRow.first(width),
                                s.permutation.first(width)) != zyfon::LinsolveStatus::kOk) {
                state.SkipWithError("the elimination failed");
                break;
            }
        }
        benchmark::DoNotOptimize(s.row.data());
    }
    state.counters["unknowns"] = n;
}

BENCHMARK(BM_VarelAssembly)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VarelSolution)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
