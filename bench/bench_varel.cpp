// The cost of the varels: the equation set-up in the approximate mode (two Chebyshev fits per
// point and side) and in the exact mode (the far series of every point and side), and a 200 x 200
// head grid over the same model in the approximate mode. The model: 50 decagons of radius 40 on a
// 10 x 5 lattice 100 apart, each with 20 given-strength points on two rings inside. Run by hand
// (one thread):
//     build/bench/bench_varel
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/base/types.h"
#include "engine/command/workspace.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/model/evaluation.h"
#include "engine/model/polygon_store.h"

namespace {

using zyfon::Complex;

constexpr int kQvBenchPolygons = 50;
constexpr int kQvBenchSides = 10;
constexpr int kQvBenchPoints = 20;
constexpr int kQvBenchGrid = 200;

zyfon::batch::HeadlessSession& qvBenchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

Complex qvBenchCentre(int p) {
    return {100.0 * (p % 10), 100.0 * (p / 10)};
}

std::string qvBenchKey(int p) {
    return std::to_string(p + 1) + "V";
}

// The aquifer, the 50 keyed decagons and their given points; the set-up runs on RETURN in the
// mode given ("appr" or "exac").
void qvBenchModel(const std::string& mode) {
    zyfon::qvreset();
    std::vector<std::string> lines{"aquifer", "perm 10",   "thic 20",    "base 0",
                                   "return",  "reference", "-5000 0 30", "return"};
    qvBenchSession().runLines(lines);
    if (zyfon::bnnpolygons() < kQvBenchPolygons) {
        for (int p = 0; p < kQvBenchPolygons; ++p) {
            std::vector<Complex> nodes;
            for (int j = 0; j < kQvBenchSides; ++j) {
                const double angle = 2.0 * std::numbers::pi * j / kQvBenchSides;
                nodes.push_back(qvBenchCentre(p) +
                                40.0 * Complex(std::cos(angle), std::sin(angle)));
            }
            const std::string key = qvBenchKey(p);
            const std::vector<std::int32_t> codes(key.begin(), key.end());
            zyfon::bnputpolygon(nodes, kQvBenchSides, codes, static_cast<int>(codes.size()));
        }
        zyfon::bnrecompute();
    }
    lines = {"qvar", mode};
    for (int p = 0; p < kQvBenchPolygons; ++p) {
        lines.push_back("poly " + qvBenchKey(p));
        lines.emplace_back("give");
        for (int i = 0; i < kQvBenchPoints; ++i) {
            const double radius = i < kQvBenchPoints / 2 ? 12.0 : 28.0;
            const double angle = 2.0 * std::numbers::pi * (i + 0.3) / (kQvBenchPoints / 2);
            const Complex z = qvBenchCentre(p) + radius * Complex(std::cos(angle), std::sin(angle));
            lines.push_back(std::to_string(z.real()) + " " + std::to_string(z.imag()) + " " +
                            std::to_string(0.001 + 0.0001 * (i % 7)));
        }
    }
    lines.emplace_back("return");
    qvBenchSession().runLines(lines);
}

void BM_VarelSetUp(benchmark::State& state) {
    const bool exact = state.range(0) != 0;
    qvBenchModel(exact ? "exac" : "appr");
    std::vector<double> storage(static_cast<std::size_t>(zyfon::kEliminationLength));
    std::vector<double> work(static_cast<std::size_t>(zyfon::kWorkLength));
    for (auto _ : state) zyfon::qvsetupwork(storage, zyfon::kMaxEquations, work);
}
BENCHMARK(BM_VarelSetUp)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_VarelHeadGrid(benchmark::State& state) {
    qvBenchModel("appr");
    qvBenchSession().runLines({"solve"});
    for (auto _ : state) {
        double sum = 0.0;
        for (int r = 0; r < kQvBenchGrid; ++r) {
            for (int c = 0; c < kQvBenchGrid; ++c) {
                const Complex z(-60.0 + 5.0 * c, -60.0 + 2.6 * r);
                sum += zyfon::mnhead(1, z);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VarelHeadGrid)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
