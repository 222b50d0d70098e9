// The frame's synchronisation of the front end's model with the engine after an edit: the push
// (ToZYFON) of the changed families and the pull (FromZYFON) that follows when the engine
// reports its families changed. Of the families, the reference points are built so far: the
// model is one layer with its reference point, which is what a push and a pull handle today.
// Wells and polygons, whose counts dominate these passes (1500 wells, 300 polygons of 100 nodes),
// come with their families and join this benchmark then.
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
#include "gui/ZyfonView.h"

namespace {

// The view and the reference point of its one layer, once per process.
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
}

void BM_PushAndPull(benchmark::State& state) {
    setUpModel();
    aem::ReferencePoint* point = aem::g_arrays->GetReferencePointOfLayer(1);
    int changed = 1;
    for (auto _ : state) {
        point->SetChanged();
        aem::g_arrays->ToZYFON();
        ENGNrfsetsync(&changed);
        aem::g_arrays->FromZYFON();
    }
    state.counters["reference points"] = aem::g_arrays->NumReferencePoints();
}
BENCHMARK(BM_PushAndPull)->Unit(benchmark::kMicrosecond);

}  // namespace
