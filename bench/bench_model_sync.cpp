// The frame's synchronisation of the front end's model with the engine after an edit: the push
// (ToZYFON) of the changed families and the pull (FromZYFON) that follows when the engine
// reports its families changed. The model is one layer with its reference point and 1500 given
// wells (the engine's maximum); the polygons (300 of 100 nodes), which with the wells dominate
// these passes, join it with their family.
//
// The container needs the window's view; run by hand on a display (or under xvfb-run):
//     build/bench/bench_model_sync
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdlib>
#include <string>

#include "gui/ArrayContainer.h"
#include "gui/EngineRoutines.h"
#include "gui/RefPoint.h"
#include "gui/Settings.h"
#include "gui/Wells.h"
#include "gui/ZyfonView.h"

namespace {

constexpr int kBenchWells = 1500;

// The engine's maximum of wells, given wells on a 50 by 30 grid.
void addWells() {
    aem::WellKind<aem::GivenWell_c>& wells = aem::g_arrays->GivenWells();
    aem::g_arrays->AllocateGivenWells(0, kBenchWells - 1);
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
    aem::g_arrays->GivenWells().all[0]->SetChanged();
}

// The view, the reference point of its one layer and the wells, once per process.
void setUpModel() {
    if (aem::g_view != nullptr) return;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    aem::Settings settings;
    settings.testing = true;
    settings.width = 400;
    settings.height = 300;
    aem::g_view = new aem::ZyfonView();
    aem::g_view->Init(settings);
    aem::ReferencePoint* point = aem::g_arrays->GetReferencePointOfLayer(1);
    if (point == nullptr) point = aem::g_arrays->NewReferencePoint();
    point->Move({100.0, -50.0});
    point->SetReferenceHead(10.0);
    point->SetInitialized(1);
    addWells();
}

void BM_PushAndPull(benchmark::State& state) {
    setUpModel();
    aem::ReferencePoint* point = aem::g_arrays->GetReferencePointOfLayer(1);
    int changed = 1;
    for (auto _ : state) {
        point->SetChanged();
        editWell();
        aem::g_arrays->ToZYFON();
        ENGNrfsetsync(&changed);
        ENGNwlsetsync(&changed);
        aem::g_arrays->FromZYFON();
    }
    state.counters["reference points"] = aem::g_arrays->NumReferencePoints();
    state.counters["wells"] = ENGNwlngiven();
}
BENCHMARK(BM_PushAndPull)->Unit(benchmark::kMicrosecond);

}  // namespace
