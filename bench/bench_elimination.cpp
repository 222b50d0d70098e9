// Progressive elimination against a plain dense LU with partial pivoting, for the solver's sizes.
// The rows are built beforehand, so both sides measure the elimination alone. The thread count is
// ZYFON_THREADS (default: the processors the process may use).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "engine/numerics/linsolve.h"

namespace {

std::vector<double> randomRows(int n) {
    std::mt19937 gen(12345u);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> rows(static_cast<std::size_t>(n) * (n + 1));
    for (double& v : rows) v = uniform(gen);
    return rows;
}

// The equations handed in one at a time (together = 1) or `together` at a time, as the solver
// hands in the rows it builds ahead.
void eliminate(benchmark::State& state, int together) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> rows = randomRows(n);
    std::vector<double> storage(static_cast<std::size_t>(zyfon::linsolveStorageSize(n)));
    std::vector<double> row(n + 1);
    std::vector<double> reduced(n + 1);
    std::vector<int> columnMap(n + 1);
    std::vector<int> permutation(n + 1);
    const std::size_t width = static_cast<std::size_t>(n) + 1;
    for (auto _ : state) {
        for (int k = 1; k <= n; k += together) {
            const int count = std::min(together, n - k + 1);
            const std::span<const double> batch(rows.data() + (k - 1) * width, count * width);
            if (zyfon::linsolveRows(storage, n, batch, k, count, row, columnMap, reduced,
                                    permutation) != zyfon::LinsolveStatus::kOk) {
                state.SkipWithError("elimination failed");
                return;
            }
        }
        benchmark::DoNotOptimize(row.data());
    }
    state.counters["storage_MB"] = static_cast<double>(storage.size()) * sizeof(double) / 1e6;
}

void BM_ProgressiveElimination(benchmark::State& state) {
    eliminate(state, 1);
}

void BM_ProgressiveEliminationTogether(benchmark::State& state) {
    eliminate(state, 64);
}

// Row-major LU with partial pivoting on the full matrix and the right-hand side, then back
// substitution: the textbook method with n^2 + n storage.
void BM_DenseLU(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> rows = randomRows(n);
    const std::size_t w = static_cast<std::size_t>(n) + 1;
    std::vector<double> m;
    std::vector<double> x(n);
    for (auto _ : state) {
        m = rows;
        for (int p = 0; p < n; ++p) {
            int best = p;
            for (int i = p + 1; i < n; ++i) {
                if (std::abs(m[i * w + p]) > std::abs(m[best * w + p])) best = i;
            }
            if (best != p) {
                for (std::size_t j = 0; j < w; ++j) std::swap(m[p * w + j], m[best * w + j]);
            }
            const double* pivotRow = &m[p * w];
            for (int i = p + 1; i < n; ++i) {
                double* r = &m[i * w];
                const double f = r[p] / pivotRow[p];
                for (std::size_t j = p; j < w; ++j) r[j] -= f * pivotRow[j];
            }
        }
        for (int i = n - 1; i >= 0; --i) {
            double s = m[i * w + n];
            for (int j = i + 1; j < n; ++j) s -= m[i * w + j] * x[j];
            x[i] = s / m[i * w + i];
        }
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["storage_MB"] = static_cast<double>(n) * w * sizeof(double) / 1e6;
}

}  // namespace

BENCHMARK(BM_ProgressiveElimination)->Arg(500)->Arg(1250)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressiveEliminationTogether)
    ->Arg(500)
    ->Arg(1250)
    ->Arg(2500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseLU)->Arg(500)->Arg(1250)->Arg(2500)->Unit(benchmark::kMillisecond);
