// Doublets: the potential of one element of order 6 near it (the logarithm and the two
// polynomials) and far from it (the series), and a model of four circular zones of 40 sides each
// with AUTO on at order 6 (160 doublets, 960 unknowns, 3840 control points), its assembly
// (counting pass, known vector and all rows) and its whole solution by SOLUT. Run by hand:
//     build/bench/bench_doublets
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/workspace.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/mainstate.h"
#include "engine/solver/equations.h"
#include "engine/solver/solut.h"
#include "engine/solver/solver_state.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// One doublet of order 6 from (0, 0) to (10, 0) with strengths 1..6.
void oneDoublet() {
    benchSession().runLines({"rese", "yes"});
    zyfon::dbreset();
    const int i = zyfon::dbstore({0.0, 0.0}, {10.0, 0.0}, 1, 6, 4, 24);
    for (int q = 1; q <= 6; ++q) zyfon::QvDb.strength[i][q - 1] = q;
    zyfon::dbpreparecolumns();
    zyfon::dbexpansions();
}

void BM_DoubletPotential(benchmark::State& state) {
    oneDoublet();
    // Near: beside the element; far: ten lengths away.
    const zyfon::Complex z =
        state.range(0) == 0 ? zyfon::Complex(4.0, 1.0) : zyfon::Complex(60.0, 80.0);
    for (auto _ : state) benchmark::DoNotOptimize(zyfon::dbelementomega(1, z));
    state.SetLabel(state.range(0) == 0 ? "near" : "far");
}

// Four zones of conductivity 50, 40-gons of radius 100 at the corners of a square of side 400, in
// a layer of conductivity 10 with uniform flow; solved once.
void zoneModel() {
    static bool built = false;
    if (built) return;
    built = true;
    std::vector<std::string> lines{"rese", "yes", "aquifer", "perm 10", "thic 10", "base 0"};
    int zone = 0;
    for (const double cx : {0.0, 400.0}) {
        for (const double cy : {0.0, 400.0}) {
            lines.emplace_back("poly");
            lines.push_back("input zone" + std::to_string(++zone));
            for (int k = 0; k < 40; ++k) {
                const double a = 2.0 * std::numbers::pi * k / 40.0;
                lines.push_back(std::to_string(cx + 100.0 * std::cos(a)) + " " +
                                std::to_string(cy + 100.0 * std::sin(a)));
            }
            lines.emplace_back("return");
            lines.push_back("perm " + std::to_string(cx) + " " + std::to_string(cy) + " 50");
        }
    }
    lines.insert(lines.end(), {"return", "reference", "-3000 0 100", "return", "given", "unif 1 0",
                               "return", "solve"});
    benchSession().runLines(lines);
}

void BM_ZoneAssembly(benchmark::State& state) {
    zoneModel();
    zyfon::SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    std::vector<double> rows;
    std::vector<int> columns(64);
    for (auto _ : state) {
        zyfon::Logical error = zyfon::kFalse;
        zyfon::QvMn.modelChanged = zyfon::kTrue;
        if (!zyfon::socount(s, error) || !zyfon::soknown(s)) {
            state.SkipWithError("the model did not assemble");
            break;
        }
        const int nEq = s.table.equations();
        const auto width = static_cast<std::size_t>(nEq) + 1;
        rows.resize(64 * width);
        for (int first = 1; first <= s.table.nCp; first += 64) {
            zyfon::sobuildrows(s, nEq, first, std::min(64, s.table.nCp - first + 1), rows, columns);
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["unknowns"] = s.table.equations();
    state.counters["control_points"] = s.table.nCp;
}

void BM_ZoneSolut(benchmark::State& state) {
    zoneModel();
    zyfon::SolverStorage s = zyfon::sostorage(zyfon::mnworkspace());
    for (auto _ : state) {
        zyfon::Logical error = zyfon::kFalse;
        zyfon::QvMn.modelChanged = zyfon::kTrue;
        zyfon::SOLUT(s, error);
        if (zyfon::isTrue(error) || zyfon::isTrue(zyfon::QvSo.lSolutError)) {
            state.SkipWithError("the model did not solve");
            break;
        }
    }
    state.counters["unknowns"] = zyfon::dbnunknowns() + 1;
}

BENCHMARK(BM_DoubletPotential)->Arg(0)->Arg(1);
BENCHMARK(BM_ZoneAssembly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneSolut)->Unit(benchmark::kMillisecond);

}  // namespace
