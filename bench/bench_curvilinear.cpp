// Curvilinear elements: the potential and discharge of one solved element of DOF 3 near it (the
// logarithm with its cut on the element and the two polynomials), between (|Z| about 2, where an
// element of a leaky wall weighs the two forms' accuracy and takes the near formula) and far
// from it (the 30-term series), for a straight element, an arc and a tip, on a head string and
// on a leaky wall; and the whole SOLVE of a closed leaky wall of 32 and 64 arcs round a well in
// uniform flow. Run by hand:
//     build/bench/bench_curvilinear
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/elements/curvilinear/curvilinear_construction.h"
#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/elements/curvilinear/string_record.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// An open string of the kind (6 head, 1 leaky): a start tip (element 1), an arc (element 2) and a
// straight element (element 3), DOF 3, with strengths on every unknown and its total series
// summed.
void oneString(int kind) {
    benchSession().runLines({"rese", "yes"});
    zyfon::cureset();
    zyfon::streset();
    zyfon::stgettol();
    const std::vector<std::int32_t> key{'B', 'E', 'N', 'C', 'H'};
    zyfon::lfstsetstring(key, static_cast<std::int32_t>(key.size()), zyfon::kTrue);
    zyfon::Complex start(0.0, 0.0);
    zyfon::Complex anchor;
    zyfon::lfstaddsegment(zyfon::kTrue, start, {5.0, 0.0}, anchor);
    anchor = {10.0, 3.0};
    zyfon::lfstaddsegment(zyfon::kFalse, start, {15.0, 0.0}, anchor);
    anchor = {20.0, 0.0};
    zyfon::lfstaddsegment(zyfon::kFalse, start, {25.0, 0.0}, anchor);
    zyfon::LFCUSETSTR(zyfon::ststgetnstr(), kind, 1, 0.0);
    zyfon::LFCUSETELEMENT(3, 1.0);
    zyfon::LFCUSETSTRENGTHFLAGS();
    for (std::int32_t i = 1; i <= 4; ++i) {
        zyfon::lfcustputnodestrength(1, i, i == 1 ? 0.0 : 0.5 * i);
        zyfon::lfcustputnodestrength(2, i, 0.1 * i);
    }
    for (std::int32_t e = 1; e <= 3; ++e) {
        for (int r = 1; r <= 3; ++r) zyfon::lfcustputelcoef(r, e, 0.01 * r * e);
    }
    zyfon::cusumseries(1);
}

// Near, between and far points of the elements: 1 tip, 2 arc, 3 straight (chords of 5, 10 and
// 10 about 2.5, 10 and 20: between lies at |Z| = 2 of the arc and the straight element).
const zyfon::Complex kPlaces[][3] = {{},
                                     {{2.0, 0.7}, {2.5, 9.0}, {-30.0, 12.0}},
                                     {{9.0, 1.0}, {10.0, 10.0}, {10.0, 40.0}},
                                     {{20.0, -1.0}, {20.0, -10.0}, {60.0, -5.0}}};

// Arguments: element (1 tip, 2 arc, 3 straight), place (0 near, 1 between, 2 far), kind.
template <class Evaluate>
void evaluateElement(benchmark::State& state, Evaluate evaluate) {
    oneString(static_cast<int>(state.range(2)));
    const auto e = static_cast<std::int32_t>(state.range(0));
    const zyfon::Complex z = kPlaces[e][state.range(1)];
    for (auto _ : state) benchmark::DoNotOptimize(evaluate(z, e));
}

void potentialOfElement(benchmark::State& state) {
    evaluateElement(state, [](zyfon::Complex z, std::int32_t e) {
        return e == 1 ? zyfon::cupotsolvedtip(z, e) : zyfon::cupotsolved(z, e);
    });
}

void dischargeOfElement(benchmark::State& state) {
    evaluateElement(state, [](zyfon::Complex z, std::int32_t e) {
        return e == 1 ? zyfon::cudissolvedtip(z, e) : zyfon::cudissolved(z, e);
    });
}

BENCHMARK(potentialOfElement)->ArgsProduct({{1, 2, 3}, {0, 1, 2}, {6, 1}});
BENCHMARK(dischargeOfElement)->ArgsProduct({{1, 2, 3}, {0, 1, 2}, {6, 1}});

std::string pointText(zyfon::Complex z) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12f %.12f", z.real(), z.imag());
    return text;
}

// A leaky wall (c = 1e4 d) of n arcs round a well of 10 m3/d in uniform flow, DOF 2, solved.
// Argument: n.
void solveClosedWall(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::vector<std::string> lines{
        "rese",      "yes",         "aquifer", "perm 25", "thic 15",     "base -15",  "return",
        "reference", "-3000 0 20",  "return",  "given",   "unif 0.75 0", "return",    "well",
        "give",      "0 0 10 0.15", "return",  "string",  "closed",      "input WALL"};
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n; ++k) {
        lines.push_back("cu");
        if (k == 0) lines.push_back(pointText(std::polar(100.0, 0.0)));
        lines.push_back(pointText(std::polar(100.0 / std::cos(step / 2.0), (k + 0.5) * step)));
        lines.push_back(pointText(std::polar(100.0, (k + 1) * step)));
    }
    lines.insert(lines.end(), {"return", "return", "sd", "dof 2", "string WALL", "leaky",
                               "boundary", "100 0 1e4 1 0.3", "return", "return"});
    benchSession().runLines(lines);
    for (auto _ : state) benchSession().runLines({"solve"});
}

BENCHMARK(solveClosedWall)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
