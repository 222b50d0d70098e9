// The cost of the area-sink kernels: the unit potential and the unit discharge per element and
// point (near, corner-free points and far points alike, as a grid meets them), and a 200 x 200
// head grid over 3000 given area sinks, with superblocks off and on. The model is a regional one
// with a detail area: 324 squares spread over the box window (a few near each box, as the ten
// per box allow), the others around it. Run by hand (one thread):
//     build/bench/bench_areasink
// The counter per_element_point is the figure to read for the kernels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/base/types.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/evaluation.h"
#include "engine/model/superblock.h"

namespace {

using zyfon::ComplexF;

constexpr int kArBenchElements = 3000;
constexpr int kArBenchGrid = 200;

zyfon::batch::HeadlessSession& arBenchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// A given square of side 15 with its lower left corner at (x, y).
std::string arBenchSquare(int x, int y) {
    const std::string x0 = std::to_string(x);
    const std::string x1 = std::to_string(x + 15);
    const std::string y0 = std::to_string(y);
    const std::string y1 = std::to_string(y + 15);
    return x0 + " " + y0 + " " + x1 + " " + y0 + " " + x1 + " " + y1 + " " + x0 + " " + y1 +
           " 0.0001";
}

// 3000 given squares: 18 x 18 at 110 apart over the box window (-1000..1000 both ways, 10 x 10
// boxes), the others at 80 apart around it, at least 150 beyond its edge.
void arBenchModel(bool superblocks) {
    std::vector<std::string> lines{"aquifer", "perm 10",   "thic 20",    "base 0",
                                   "return",  "reference", "-5000 0 30", "return",
                                   "arel",    "rese",      "yes",        "give"};
    for (int i = 0; i < 18; ++i) {
        for (int j = 0; j < 18; ++j) lines.push_back(arBenchSquare(-955 + 110 * i, -955 + 110 * j));
    }
    int count = 18 * 18;
    for (int y = -2400; y < 2400 && count < kArBenchElements; y += 80) {
        for (int x = -2400; x < 2400 && count < kArBenchElements; x += 80) {
            if (std::abs(x) < 1150 && std::abs(y) < 1150) continue;
            lines.push_back(arBenchSquare(x, y));
            ++count;
        }
    }
    lines.emplace_back("return");
    if (superblocks) {
        lines.insert(lines.end(), {"superblock", "on", "bwin -1000 -1000 1000 1000", "xbox 10",
                                   "term 20", "return"});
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
    const bool superblocks = state.range(0) != 0;
    arBenchModel(superblocks);
    if (zyfon::isTrue(zyfon::lfsbactive()) != superblocks) {
        state.SkipWithError("the superblocks are not as asked");
        return;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (int r = 0; r < kArBenchGrid; ++r) {
            for (int c = 0; c < kArBenchGrid; ++c) {
                const zyfon::Complex z(-995.0 + 9.95 * c, -995.0 + 9.95 * r);
                sum += zyfon::mnhead(1, z);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AreaSinkHeadGrid)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
