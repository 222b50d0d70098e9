// Variable density with 1000 data points in one layer (the limit of the module): the head at a
// point from its discharge potential, the three-dimensional specific discharge, and the density
// solve of the layer (1001 unknowns, each row 1000 radial terms). Run by hand:
//     build/bench/bench_density
#include <benchmark/benchmark.h>

#include <cmath>

#include "batch/session.h"
#include "engine/command/workspace.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/density_solve.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// 1000 points of layer 1 on a 10 x 10 x 10 lattice, densities varying smoothly, cubic form with
// HSCALE 0.05 and DELTA 5; solved once.
void thousandPoints() {
    static bool built = false;
    if (built) return;
    built = true;
    benchSession().runLines({"rese", "yes", "aquifer", "perm 10", "thic 20", "base 0", "return"});
    zyfon::QvVq.linear = zyfon::kFalse;
    zyfon::QvVq.hscale[1] = 0.05;
    zyfon::QvVq.hscale2[1] = 0.0025;
    zyfon::QvVq.delta[1] = 5.0;
    zyfon::QvVq.delta2[1] = 25.0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            for (int k = 0; k < 10; ++k) {
                const double density =
                    1000.0 + 30.0 * std::sin(0.3 * i) * std::cos(0.2 * j) + 2.0 * k;
                zyfon::vqaddpoint(1, {100.0 * i, 100.0 * j}, density, 1.0 + 2.0 * k, zyfon::kFalse);
            }
        }
    }
    zyfon::mnvardenswork();
}

void BM_DensityHeadFromPotential(benchmark::State& state) {
    thousandPoints();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            zyfon::vqheadfromphi(1, 455.0, 312.0, 7.5, 3000.0, 10.0, 20.0, 0.0));
    }
}
BENCHMARK(BM_DensityHeadFromPotential);

void BM_DensityDischarge3d(benchmark::State& state) {
    thousandPoints();
    double qx = 0.0, qy = 0.0, qz = 0.0;
    for (auto _ : state) {
        zyfon::vqdischarge3d(1, 455.0, 312.0, 7.5, qx, qy, qz);
        benchmark::DoNotOptimize(qz);
    }
}
BENCHMARK(BM_DensityDischarge3d);

void BM_DensitySolve(benchmark::State& state) {
    thousandPoints();
    for (auto _ : state) {
        zyfon::QvVqMn.changed[1] = true;
        zyfon::mnvardenswork();
    }
}
BENCHMARK(BM_DensitySolve)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
