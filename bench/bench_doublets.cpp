// Doublets: the potential of one element of order 6 near it (the logarithm and the two
// polynomials) and far from it (the series), and a model of four circular zones of 40 sides each
// with AUTO on at order 6 (160 doublets, 960 unknowns, 3840 control points), its assembly
// (counting pass, known vector and all rows) and its whole solution by SOLUT. Then the cost of
// the zones' sides in reported values: a zone of 60 nodes (a 60-gon of radius 100 with its
// doublets), a 400 x 400 head grid over its bounding box on one thread, with the limits on its
// sides and nodes (GRID's head) and without them (the plain head), and the test alone that finds
// whether a point lies on a side or node (aqzoneapproach) at the same points. Run by hand:
//     build/bench/bench_doublets
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/workspace.h"
#include "engine/draw/grid.h"
#include "engine/draw/window.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/zone_points.h"
#include "engine/numerics/thread_pool.h"
#include "engine/output/gridcompute.h"
#include "engine/solver/equations.h"
#include "engine/solver/solut.h"
#include "engine/solver/solver_state.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// The model the session holds: 0 none of those below, else the zone model last built.
int& builtModel() {
    static int model = 0;
    return model;
}

// One doublet of order 6 from (0, 0) to (10, 0) with strengths 1..6.
void oneDoublet() {
    builtModel() = 0;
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
    if (builtModel() == 1) return;
    builtModel() = 1;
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

// One zone of conductivity 50 in a layer of 10, a 60-gon of radius 100 about the origin, in
// uniform flow; solved once.
void sixtyNodeZone() {
    if (builtModel() == 2) return;
    builtModel() = 2;
    std::vector<std::string> lines{"rese",    "yes",    "aquifer", "perm 10",
                                   "thic 10", "base 0", "poly",    "input zone"};
    for (int k = 0; k < 60; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 60.0;
        lines.push_back(std::to_string(100.0 * std::cos(a)) + " " +
                        std::to_string(100.0 * std::sin(a)));
    }
    lines.insert(lines.end(), {"return", "perm 0 0 50", "return", "reference", "-3000 0 100",
                               "return", "given", "unif 1 0", "return", "solve"});
    benchSession().runLines(lines);
}

constexpr int kZoneGridSide = 400;

// The zone's bounding box as the grid's window, the lattice laid out once.
std::span<float> zoneGrid(std::int32_t& nxout) {
    zyfon::grputwindow(-100.0f, -100.0f, 100.0f, 100.0f);
    std::span<float> values = zyfon::mnworkspace().grid;
    zyfon::Grid.NX = kZoneGridSide;
    zyfon::grsetup(values, nxout, zyfon::kGridSide);
    return values;
}

float plainHead(zyfon::ComplexF p) {
    return zyfon::mnheadsp(zyfon::mngetlayer(), p);
}

// Arg 0: GRID's head (limits on the sides and nodes); 1: the plain head at the same points.
void BM_ZoneGridHead(benchmark::State& state) {
    sixtyNodeZone();
    zyfon::setParallelThreads(1);
    std::int32_t nxout = 0;
    const std::span<float> values = zoneGrid(nxout);
    for (auto _ : state) {
        zyfon::grfill(values, nxout, state.range(0) == 0 ? zyfon::mngridhead : plainHead);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetLabel(state.range(0) == 0 ? "with the zone's limits" : "plain heads");
    state.counters["nodes"] = static_cast<double>(zyfon::Grid.NX) * zyfon::Grid.NY;
    zyfon::setParallelThreads(0);
}

// Whether each point of the same lattice lies on a side or node of the zone.
void BM_ZoneApproach(benchmark::State& state) {
    sixtyNodeZone();
    std::int32_t nxout = 0;
    zoneGrid(nxout);
    const double dx = (zyfon::Grid.X2 - zyfon::Grid.X1) / (zyfon::Grid.NX - 1);
    const double dy = (zyfon::Grid.Y2 - zyfon::Grid.Y1) / (zyfon::Grid.NY - 1);
    for (auto _ : state) {
        int met = 0;
        for (int i = 0; i < zyfon::Grid.NX; ++i) {
            for (int j = 0; j < zyfon::Grid.NY; ++j) {
                const zyfon::Complex z(zyfon::Grid.X1 + i * dx, zyfon::Grid.Y1 + j * dy);
                met += zyfon::aqzoneapproach(1, z).where != zyfon::ZoneApproach::Where::kPlain;
            }
        }
        benchmark::DoNotOptimize(met);
    }
    state.counters["points"] = static_cast<double>(zyfon::Grid.NX) * zyfon::Grid.NY;
}

BENCHMARK(BM_DoubletPotential)->Arg(0)->Arg(1);
BENCHMARK(BM_ZoneAssembly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneSolut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneGridHead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneApproach)->Unit(benchmark::kMillisecond);

}  // namespace
