// The cost of the well areas at a point and of the leakage eigen-system: wapotentiallayer over
// 100 Bessel wells whose circles of influence cut their polygons (so every point also sums the
// fitted side terms), and bsslsolve for four aquifers. Run by hand (one thread):
//     build/bench/bench_wellarea
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/base/types.h"
#include "engine/elements/wellarea/wellarea_eigen.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_record.h"

namespace {

using zyfon::Complex;

constexpr int kWaBenchWells = 100;

zyfon::batch::HeadlessSession& waBenchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// 100 well areas on a 10 x 10 lattice 150 apart, lambda = 100 (circles of influence of 400),
// inside one polygon of 1500 x 1500 whose sides the outer wells reach. Built once: the
// benchmark function runs more than once.
void waBenchModel() {
    static bool built = false;
    if (built) return;
    built = true;
    std::vector<std::string> lines{"aquifer",  "perm 1",      "thic 100",  "base 0",     "return",
                                   "polygon",  "input field", "-700 -700", "800 -700",   "800 800",
                                   "-700 800", "return",      "ware",      "poly field", "well"};
    for (int k = 0; k < kWaBenchWells; ++k) {
        const int x = -600 + 150 * (k % 10);
        const int y = -600 + 150 * (k / 10);
        lines.push_back(std::to_string(x) + " " + std::to_string(y) + " 100");
        lines.insert(lines.end(), {"resi 100", "boun 1", "retu"});
    }
    lines.insert(lines.end(), {"return", "return"});
    waBenchSession().runLines(lines);
}

void BM_WellAreaPotentialLayer(benchmark::State& state) {
    waBenchModel();
    std::vector<Complex> points;
    for (int i = 0; i < 64; ++i) points.emplace_back(-750.0 + 25.0 * i, -680.0 + 23.0 * i);
    for (auto _ : state) {
        for (const Complex& z : points) benchmark::DoNotOptimize(zyfon::wapotentiallayer(1, z));
    }
    state.counters["wells"] = zyfon::QvWa.nwawells;
    state.counters["sides"] = zyfon::QvWa.nwasidelist[1];
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WellAreaPotentialLayer);

void BM_WellAreaEigenSystemFour(benchmark::State& state) {
    zyfon::BsslVector k, h, c, mu;
    for (int i = 1; i <= 4; ++i) {
        k(i) = 5.0 * i;
        h(i) = 20.0 + 5.0 * i;
        c(i) = 100.0 * i * i;
    }
    zyfon::BsslMatrix f, g;
    for (auto _ : state) {
        zyfon::bsslsolve(4, 2, zyfon::kFalse, 100.0, 0.3, 0.0, 0.0, k, h, c, mu, f, g);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_WellAreaEigenSystemFour);

}  // namespace
