// Assembly and solution of the solver's system for models of 100, 500, 1000 and 2400 unknowns:
// head-specified wells and line sinks on a lattice in one confined layer with its reference point
// (one unknown each, plus the layer's constant). The assembly is SOLUT's counting pass (with the
// coincidence search of a changed model), the known vector and every row through the families'
// row hooks; the solution is the progressive elimination of those rows, handed in one at a time
// and 64 at a time, shown beside LAPACK's dgesv of the same matrix. Assembly and elimination run
// at 1, 2, 4, 6 and 8 threads. Run by hand:
//     build/bench/bench_solve
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/workspace.h"
#include "engine/numerics/linsolve.h"
#include "engine/numerics/thread_pool.h"
#include "engine/solver/equations.h"
#include "engine/solver/solut.h"
#include "engine/solver/solver_state.h"

// LAPACK's general solver (Fortran calling convention).
extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
                       double* b, const int* ldb, int* info);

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

// The assembly of the whole system: false when the model did not count as expected. The rows are
// built as SOLUT builds them, 64 control points ahead at a time in parallel.
bool assemble(SolverStorage& s, std::vector<double>* rows) {
    zyfon::Logical error = zyfon::kFalse;
    zyfon::QvMn.modelChanged = zyfon::kTrue;
    if (!zyfon::socount(s, error) || !zyfon::soknown(s)) return false;
    const ControlPointTable& t = s.table;
    const int nEq = t.equations();
    const auto width = static_cast<std::size_t>(nEq) + 1;
    constexpr int kAhead = 64;
    std::vector<double> ahead(kAhead * width);
    std::vector<int> columns(kAhead);
    for (int first = 1; first <= t.nCp; first += kAhead) {
        const int count = std::min(kAhead, t.nCp - first + 1);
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

void BM_Assembly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    buildModel(n);
    zyfon::setParallelThreads(static_cast<int>(state.range(1)));
    SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    for (auto _ : state) {
        if (!assemble(s, nullptr)) {
            state.SkipWithError("the model did not assemble");
            break;
        }
    }
    state.counters["unknowns"] = s.table.equations();
    state.counters["control_points"] = s.table.nCp;
    zyfon::setParallelThreads(0);
}

// The rows of the model's system, assembled once.
const std::vector<double>& systemRows(benchmark::State& state, SolverStorage& s, int n) {
    static std::vector<double> rows;
    static int current = 0;
    buildModel(n);
    if (current != n) {
        rows.clear();
        if (!assemble(s, &rows) || s.table.equations() != n) {
            state.SkipWithError("the model did not assemble");
            rows.clear();
        }
        current = n;
    }
    return rows;
}

// The elimination of the model's rows handed in one at a time (together = 1) or `together` at a
// time, as SOLUT hands in the rows it builds ahead.
void eliminate(benchmark::State& state, int together) {
    const int n = static_cast<int>(state.range(0));
    SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    const std::vector<double>& rows = systemRows(state, s, n);
    if (rows.empty()) return;
    zyfon::setParallelThreads(static_cast<int>(state.range(1)));
    const std::size_t width = static_cast<std::size_t>(n) + 1;
    for (auto _ : state) {
        for (int k = 1; k <= n; k += together) {
            const int count = std::min(together, n - k + 1);
            const std::span<const double> batch(rows.data() + (k - 1) * width, count * width);
            if (zyfon::linsolveRows(s.elimination, n, batch, k, count, s.row.first(width),
                                    s.columnMap.first(width), s.reducedRow.first(width),
                                    s.permutation.first(width)) != zyfon::LinsolveStatus::kOk) {
                state.SkipWithError("the elimination failed");
                break;
            }
        }
        benchmark::DoNotOptimize(s.row.data());
    }
    state.counters["unknowns"] = n;
    zyfon::setParallelThreads(0);
}

void BM_Solution(benchmark::State& state) {
    eliminate(state, 1);
}

void BM_SolutionTogether(benchmark::State& state) {
    eliminate(state, 64);
}

// The same system by LAPACK's dgesv (Debian's reference LAPACK and BLAS, one thread), with the
// copy of the matrix into column-major order it needs.
void BM_LapackDgesv(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    const std::vector<double>& rows = systemRows(state, s, n);
    if (rows.empty()) return;
    const std::size_t size = static_cast<std::size_t>(n);
    const std::size_t width = size + 1;
    std::vector<double> matrix(size * size);
    std::vector<double> rhs(size);
    std::vector<int> pivots(size);
    for (auto _ : state) {
        for (std::size_t r = 0; r < size; ++r) {
            for (std::size_t c = 0; c < size; ++c) matrix[c * size + r] = rows[r * width + c];
            rhs[r] = rows[r * width + size];
        }
        int order = n;
        int columns = 1;
        int info = 0;
        dgesv_(&order, &columns, matrix.data(), &order, pivots.data(), rhs.data(), &order, &info);
        if (info != 0) {
            state.SkipWithError("dgesv failed");
            break;
        }
        benchmark::DoNotOptimize(rhs.data());
    }
    state.counters["unknowns"] = n;
}

void threadCounts(benchmark::internal::Benchmark* b) {
    for (int n : {100, 500, 1000, 2400}) {
        for (int threads : {1, 2, 4, 6, 8}) b->Args({n, threads});
    }
}

BENCHMARK(BM_Assembly)
    ->Apply(threadCounts)
    ->ArgNames({"n", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Solution)
    ->Apply(threadCounts)
    ->ArgNames({"n", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolutionTogether)
    ->Apply(threadCounts)
    ->ArgNames({"n", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapackDgesv)->Arg(100)->Arg(500)->Arg(1000)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
