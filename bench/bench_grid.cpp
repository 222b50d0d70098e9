// Time to grid the head of a model of 200 elements (100 wells and 100 line sinks of given
// discharge in uniform flow, one confined layer with its reference point) at 100 x 100, 500 x 500
// and 1769 x 1769 nodes: the lattice set-up and one head evaluation per node, as GRID n does it
// (without the default grid file written afterwards), on one, two, four and eight threads. Run by
// hand:
//     build/bench/bench_grid
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/workspace.h"
#include "engine/draw/grid.h"
#include "engine/draw/window.h"
#include "engine/model/evaluation.h"
#include "engine/numerics/thread_pool.h"
#include "engine/output/gridcompute.h"

namespace {

// The model, built and solved once through the engine's own commands.
void buildModel() {
    static bool built = false;
    if (built) return;
    built = true;
    zyfon::batch::SessionOptions options;
    options.keepTranscript = false;
    options.keepDrawLog = false;
    static zyfon::batch::HeadlessSession session(options);
    std::vector<std::string> lines{"aquifer", "perm 10",     "thic 20", "base 0", "return",
                                   "given",   "unif 0.2 30", "return",  "well",   "give"};
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            lines.push_back(std::to_string(-900 + 200 * i) + " " + std::to_string(-950 + 200 * j) +
                            " 40");
        }
    }
    lines.insert(lines.end(), {"return", "line", "give"});
    for (int i = 0; i < 10; ++i) {
        for (int k = 0; k < 10; ++k) {
            const int x = -1000 + 200 * k;
            const int y = -1000 + 200 * i + 100;
            lines.push_back(std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(x + 150) + " " + std::to_string(y + 20) + " 0.05");
        }
    }
    lines.insert(lines.end(), {"return", "reference", "3000 0 60", "return", "solve"});
    session.runLines(lines);
}

void BM_GridHead(benchmark::State& state) {
    buildModel();
    const auto side = static_cast<std::int32_t>(state.range(0));
    zyfon::setParallelThreads(static_cast<int>(state.range(1)));
    zyfon::grputwindow(-1100.0f, -1100.0f, 1100.0f, 1100.0f);
    std::span<float> values = zyfon::mnworkspace().grid;
    for (auto _ : state) {
        zyfon::Grid.NX = side;
        std::int32_t nxout = 0;
        zyfon::grsetup(values, nxout, zyfon::kGridSide);
        zyfon::grfill(values, nxout, zyfon::mngridhead);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["nodes"] = static_cast<double>(zyfon::Grid.NX) * zyfon::Grid.NY;
    state.counters["nodes_per_second"] =
        benchmark::Counter(static_cast<double>(zyfon::Grid.NX) * zyfon::Grid.NY,
                           benchmark::Counter::kIsIterationInvariantRate);
    zyfon::setParallelThreads(0);
}
BENCHMARK(BM_GridHead)
    ->ArgsProduct({{100, 500, zyfon::kGridSide}, {1, 2, 4, 8}})
    ->ArgNames({"side", "threads"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
