// Curvilinear elements: the potential and discharge of one solved element of DOF 3 near it (the
// logarithm with its cut on the element and the two polynomials) and far from it (the 30-term
// series), for a straight element, an arc and a tip. Run by hand:
//     build/bench/bench_curvilinear
#include <benchmark/benchmark.h>

#include <cmath>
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

// An open head string: a start tip (element 1), an arc (element 2) and a straight element
// (element 3), DOF 3, with strengths on every unknown and its total series summed.
void oneString() {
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
    zyfon::LFCUSETSTR(zyfon::ststgetnstr(), 6, 1, 0.0);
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

struct Place {
    zyfon::Complex near;
    zyfon::Complex far;
};
// Near and far points of the elements: 1 tip, 2 arc, 3 straight.
const Place kPlaces[] = {
    {}, {{2.0, 0.7}, {-30.0, 12.0}}, {{9.0, 1.0}, {10.0, 40.0}}, {{20.0, -1.0}, {60.0, -5.0}}};

void potentialOfElement(benchmark::State& state) {
    oneString();
    const auto e = static_cast<std::int32_t>(state.range(0));
    const zyfon::Complex z = state.range(1) == 0 ? kPlaces[e].near : kPlaces[e].far;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e == 1 ? zyfon::cupotsolvedtip(z, e) : zyfon::cupotsolved(z, e));
    }
}

void dischargeOfElement(benchmark::State& state) {
    oneString();
    const auto e = static_cast<std::int32_t>(state.range(0));
    const zyfon::Complex z = state.range(1) == 0 ? kPlaces[e].near : kPlaces[e].far;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e == 1 ? zyfon::cudissolvedtip(z, e) : zyfon::cudissolved(z, e));
    }
}

// Arguments: element (1 tip, 2 arc, 3 straight), place (0 near, 1 far).
BENCHMARK(potentialOfElement)->ArgsProduct({{1, 2, 3}, {0, 1}});
BENCHMARK(dischargeOfElement)->ArgsProduct({{1, 2, 3}, {0, 1}});

}  // namespace
