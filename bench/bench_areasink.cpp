// The cost of the area-sink kernels: the unit potential and the unit discharge per element and
// point (near, corner-free points and far points alike, as a grid meets them), and a 200 x 200
// head grid over 3000 given area sinks, with superblocks off and on (area sinks are summed
// exactly in every box). Run by hand (one thread):
//     build/bench/bench_areasink
// The counter per_element_point is the figure to read for the kernels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/base/types.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/evaluation.h"

namespace {

using zyfon::ComplexF;

constexpr int kArBenchElements = 3000;
constexpr int kArBenchGrid = 200;

zyfon::batch::HeadlessSession& arBenchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// 3000 given squares of side 15 on a 60 x 50 lattice over about 2000 x 1700.
void arBenchModel(bool superblocks) {
    std::vector<std::string> lines{"aquifer", "perm 10",   "thic 20",    "base 0",
                                   "return",  "reference", "-5000 0 30", "return",
                                   "arel",    "rese",      "yes",        "give"};
    for (int k = 0; k < kArBenchElements; ++k) {
        const int x = -1000 + 33 * (k % 60);
        const int y = -850 + 34 * (k / 60);
        lines.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 15) +
                        " " + std::to_string(y) + " " + std::to_string(x + 15) + " " +
                        std::to_string(y + 15) + " " + std::to_string(x) + " " +
                        std::to_string(y + 15) + " 0.0001");
    }
    lines.emplace_back("return");
    if (superblocks) {
        lines.insert(lines.end(), {"superblock", "on", "bwin -1100 -1000 1100 1000", "xbox 4",
                                   "ybox 4", "return"});
    } else {
        lines.insert(lines.end(), {"superblock", "off", "return"});
    }
    lines.emplace_back("solve");
    arBenchSession().runLines(lines);
}

std::vector<ComplexF> arBenchPoints() {
    std::vector<ComplexF> z;
    for (int i = 0; i < 64; ++i) {
        z.emplace_back(-1200.0f + 37.5f * static_cast<float>(i), -900.0f + 27.0f * (i % 17));
    }
    return z;
}

template <typename Kernel>
void arBenchKernel(benchmark::State& state, Kernel kernel) {
    arBenchModel(false);
    const std::vector<ComplexF> z = arBenchPoints();
    const int elements = 200;
    for (auto _ : state) {
        ComplexF sum;
        for (const ComplexF& p : z) {
            for (int i = 1; i <= elements; ++i) sum += kernel(p, i);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_element_point"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * elements * static_cast<double>(z.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AreaSinkUnitPotential(benchmark::State& state) {
    arBenchKernel(state, [](ComplexF p, int i) { return zyfon::arpotentialunit(p, i); });
}
BENCHMARK(BM_AreaSinkUnitPotential);

void BM_AreaSinkUnitDischarge(benchmark::State& state) {
    arBenchKernel(state, [](ComplexF p, int i) { return zyfon::ardischargeunit(p, i); });
}
BENCHMARK(BM_AreaSinkUnitDischarge);

void BM_AreaSinkHeadGrid(benchmark::State& state) {
    arBenchModel(state.range(0) != 0);
    for (auto _ : state) {
        double sum = 0.0;
        for (int r = 0; r < kArBenchGrid; ++r) {
            for (int c = 0; c < kArBenchGrid; ++c) {
                const zyfon::Complex z(-1050.0 + 10.5 * c, -900.0 + 9.0 * r);
                sum += zyfon::mnhead(1, z);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AreaSinkHeadGrid)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
