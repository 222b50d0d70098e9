// The frame's synchronisation of the front end's model with the engine after an edit: the push
// (ToZYFON) of the changed families and the pull (FromZYFON) that follows when the engine
// reports its families changed. The model is one layer with its reference point and 1500 given
// wells (the engine's maximum); a second case pushes and pulls 300 polygons of 100 nodes, which
// with the wells dominate these passes.
//
// The container needs the window's view; run by hand on a display (or under xvfb-run):
//     build/bench/bench_model_sync
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "gui/app/settings.h"
#include "gui/app/zyfon_view.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/well/well_objects.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/reference/reference_objects.h"

namespace {

constexpr int kBenchWells = 1500;

// The engine's maximum of wells, given wells on a 50 by 30 grid.
void addWells() {
    aem::WellKind<aem::GivenWell_c>& wells = aem::gui().arrays->Wells().GivenWells();
    aem::gui().arrays->Wells().AllocateGivenWells(0, kBenchWells - 1);
    wells.all.count = kBenchWells;
    for (int i = 0; i < kBenchWells; ++i) {
        aem::GivenWell_c* well = wells.all[i];
        well->Move({-2500.0 + 100.0 * (i % 50), -1500.0 + 100.0 * (i / 50)});
        well->SetStrength(1.0 + 0.001 * i);
        well->SetRadius(0.3);
        well->SetLabelNumber(&i);
    }
}

// An edit of a well, after which the frame pushes all wells.
void editWell() {
    aem::gui().arrays->Wells().GivenWells().all[0]->SetChanged();
}

// The view, the reference point of its one layer and the wells, once per process.
void setUpModel() {
    if (aem::gui().view != nullptr) return;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    aem::Settings settings;
    settings.testing = true;
    settings.width = 400;
    settings.height = 300;
    aem::gui().view = new aem::ZyfonView();
    aem::gui().view->Init(settings);
    aem::ReferencePoint* point = aem::gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    if (point == nullptr) point = aem::gui().arrays->ReferencePoints().NewReferencePoint();
    point->Move({100.0, -50.0});
    point->SetReferenceHead(10.0);
    point->SetInitialized(1);
    addWells();
}

void BM_PushAndPull(benchmark::State& state) {
    setUpModel();
    aem::ReferencePoint* point = aem::gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
    int changed = 1;
    for (auto _ : state) {
        point->SetChanged();
        editWell();
        aem::gui().arrays->ToZYFON();
        ENGNrfsetsync(&changed);
        ENGNwlsetsync(&changed);
        aem::gui().arrays->FromZYFON();
    }
    state.counters["reference points"] = aem::gui().arrays->ReferencePoints().NumReferencePoints();
    state.counters["wells"] = ENGNwlngiven();
}
BENCHMARK(BM_PushAndPull)->Unit(benchmark::kMicrosecond);

// 300 polygons of 100 nodes, the engine's maximum of nodes, side by side.
void addBenchPolygons() {
    constexpr int kBenchPolygons = 300;
    constexpr int kBenchPolygonNodes = 100;
    if (aem::gui().arrays->Polygons().NumPolygons() >= kBenchPolygons) return;
    std::vector<std::complex<double>> nodes(kBenchPolygonNodes);
    for (int p = 0; p < kBenchPolygons; ++p) {
        const std::complex<double> centre{100.0 * (p % 20), 100.0 * (p / 20)};
        for (int i = 0; i < kBenchPolygonNodes; ++i) {
            nodes[i] = centre + std::polar(40.0, 2.0 * std::numbers::pi * i / kBenchPolygonNodes);
        }
        const std::string key = "BENCH_" + std::to_string(p);
        aem::gui().arrays->Polygons().NewPolygon(nodes.data(), kBenchPolygonNodes, key.c_str());
    }
}

// An edit of one polygon pushes all of them; the engine's marker then brings them all back.
void BM_PushAndPullPolygons(benchmark::State& state) {
    setUpModel();
    addBenchPolygons();
    int changed = 1;
    for (auto _ : state) {
        aem::gui().arrays->Polygons().GetPolygon(0)->SetChanged();
        aem::gui().arrays->ToZYFON();
        ENGNbnsetsync(&changed);
        aem::gui().arrays->FromZYFON();
    }
    state.counters["polygons"] = aem::gui().arrays->Polygons().NumPolygons();
}
BENCHMARK(BM_PushAndPullPolygons)->Unit(benchmark::kMillisecond);

}  // namespace
