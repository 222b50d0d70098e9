// Cross-sections: the heads of six layers at 5000 points of a section line (SECTION's COMPUTE
// 5000 over layers 1 to 6) in a model of six aquifers with 20 wells in each and a uniform flow.
// Run by hand:
//     build/bench/bench_section
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/draw/grid.h"
#include "engine/trace/section_command.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

constexpr int kSectionLayers = 6;

// Six aquifers of thickness 20, 5 apart, from base 0 up; a reference point and 20 wells in each.
void buildModel() {
    std::vector<std::string> lines{"rese", "yes", "aquifer"};
    for (int layer = 1; layer <= kSectionLayers; ++layer) {
        const int base = 25 * (kSectionLayers - layer);
        lines.insert(lines.end(), {"layer " + std::to_string(layer), "perm 10", "thic 20",
                                   "base " + std::to_string(base), "poro 0.25"});
    }
    lines.insert(lines.end(), {"return", "reference"});
    for (int layer = 1; layer <= kSectionLayers; ++layer) {
        lines.insert(lines.end(), {"layer " + std::to_string(layer), "-3000 0 200"});
    }
    lines.insert(lines.end(), {"return", "given", "unif 1 0", "return", "well"});
    for (int layer = 1; layer <= kSectionLayers; ++layer) {
        lines.insert(lines.end(), {"layer " + std::to_string(layer), "given"});
        for (int i = 0; i < 20; ++i) {
            lines.push_back(std::to_string(-950 + 100 * i) + " " + std::to_string(10 * layer) +
                            " 5 0.3");
        }
    }
    lines.insert(lines.end(), {"return", "solve", "window -1000 -1000 1000 1000", "section",
                               "sect -1000 -3 1000 7", "laye 1 6", "head", "comp 5000", "return"});
    benchSession().runLines(lines);
}

void BM_SectionComputeFiveThousandPointsSixLayers(benchmark::State& state) {
    buildModel();
    zyfon::Grid.NSEC1 = 5000;
    float max = 0.0f;
    float min = 0.0f;
    for (auto _ : state) {
        zyfon::seccompute(1, kSectionLayers, max, min, zyfon::kTrue, zyfon::kTrue, zyfon::kTrue,
                          zyfon::kFalse);
        benchmark::DoNotOptimize(max);
        benchmark::DoNotOptimize(min);
    }
    state.SetLabel("6 layers x 5000 points, 120 wells, heads from " + std::to_string(min) + " to " +
                   std::to_string(max));
}
BENCHMARK(BM_SectionComputeFiveThousandPointsSixLayers)->Unit(benchmark::kMillisecond);

}  // namespace
