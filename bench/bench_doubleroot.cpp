// Double-root elements: the potential and the discharge of one element with a full central
// polynomial (9 terms) and with poles (3 terms and 3 poles of order 3, 15 unknowns), beside it
// and far from it; and the row of one control point over the unknowns of ten such elements.
// Run by hand:
//     build/bench/bench_doubleroot
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_record.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// Ten cracks along y = 0, 10, ..., 90 from x = 0 to 10: without poles 9 control points, with
// poles 3 of order 3 and 15 control points; coefficients 1/k.
void tenCracks(bool poles) {
    benchSession().runLines({"rese", "yes"});
    std::vector<std::string> lines{"droo", poles ? "cont 15" : "cont 9",
                                   poles ? "pole 3 3" : "pole 0 1", "crac"};
    for (int i = 0; i < 10; ++i) {
        lines.push_back("0 " + std::to_string(10 * i) + " 10 " + std::to_string(10 * i) +
                        " 5 0.1 0.3");
    }
    lines.emplace_back("retu");
    benchSession().runLines(lines);
    zyfon::QvDrRecord& s = zyfon::QvDr;
    for (int k = 1; k <= s.polynomialTotal; ++k) s.polynomial[k] = 1.0f / k;
    for (int k = 1; k <= s.poleTotal; ++k) s.pole[k] = {1.0f / k, 0.5f / k};
}

void BM_DoubleRootElement(benchmark::State& state) {
    tenCracks(state.range(1) == 1);
    const int mode = static_cast<int>(state.range(2));
    // Near: beside the first element; far: ten lengths away.
    const zyfon::ComplexF z =
        state.range(0) == 0 ? zyfon::ComplexF(4.0f, 1.0f) : zyfon::ComplexF(60.0f, -80.0f);
    for (auto _ : state) benchmark::DoNotOptimize(zyfon::drelementinfluence(mode, 1, z));
    state.SetLabel(std::string(state.range(0) == 0 ? "near" : "far") +
                   (state.range(1) == 1 ? ", poles" : ", polynomial") +
                   (mode == 1 ? ", discharge" : ", potential"));
}
BENCHMARK(BM_DoubleRootElement)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}});

// The basis of every unknown of the ten elements at one point: what one equation row costs.
void BM_DoubleRootRow(benchmark::State& state) {
    tenCracks(true);
    const zyfon::ComplexF z{4.0f, 1.0f};
    for (auto _ : state) {
        zyfon::ComplexF sum{};
        for (int i = 1; i <= zyfon::QvDr.count; ++i) {
            const zyfon::DoubleRootElement& e = zyfon::QvDr.element[i];
            const zyfon::ComplexF zeta = zyfon::drzeta(z, e.ends[0], e.ends[1]);
            for (int u = 1; u <= e.controlPoints; ++u) sum += zyfon::drbasis(1, i, u, zeta);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("150 unknowns, discharge");
}
BENCHMARK(BM_DoubleRootRow);

}  // namespace
