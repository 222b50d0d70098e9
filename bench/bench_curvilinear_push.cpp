// The frame's push of the curvilinear strings after an edit: every string goes to the engine
// again (geometry, element set-up with its series, strength flags, data points and control
// points), the engine keeping its real and complex arrays in the front end's store through the
// store callbacks. The model: 500 elements, ten gently curved strings of 50 elements, each
// element with a head-specified String Data point on layer 1.
//
// The container needs the window's view; run by hand on a display (or under xvfb-run):
//     build/bench/bench_curvilinear_push
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdlib>

#include "gui/app/settings.h"
#include "gui/app/zyfon_values.h"
#include "gui/app/zyfon_view.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/families/array_container.h"

namespace {

constexpr int kBenchStrings = 10;
constexpr int kBenchElementsPerString = 50;

void setUpCurvilinearModel() {
    if (aem::gui().view != nullptr) return;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    aem::Settings settings;
    settings.testing = true;
    settings.width = 400;
    settings.height = 300;
    aem::gui().view = new aem::ZyfonView();
    aem::gui().view->Init(settings);
    for (int s = 0; s < kBenchStrings; ++s) {
        aem::CurviString_c* string = aem::gui().arrays->Curvilinear().NewCurviString();
        const double y = 100.0 * s;
        for (int i = 0; i < kBenchElementsPerString; ++i) {
            const std::complex<double> z1(20.0 * i, y), z2(20.0 * (i + 1), y);
            auto* e = new aem::CurviElement_c(z1, &aem::gui().arrays->Curvilinear().Host());
            e->SetPoints(z1, (z1 + z2) / 2.0 + std::complex<double>(0.0, 2.0), z2, 1.0);
            string->AppendElement(e);
            aem::CU_c* head = aem::CU_c::Create(6);
            head->SetPosition(e->HandlePoint());
            e->AddStringData(head);
        }
    }
}

void BM_CurvilinearPush(benchmark::State& state) {
    setUpCurvilinearModel();
    for (auto _ : state) {
        aem::gui().view->Values()->SetChanged(aem::kind::kCurvilinear);
        aem::gui().arrays->Curvilinear().PutCurviStrings();
    }
    int strings = 0;
    ENGNCUSENDNUMSTR(&strings);
    state.counters["curvilinear strings"] = strings;
    state.counters["elements"] = kBenchStrings * kBenchElementsPerString;
}
BENCHMARK(BM_CurvilinearPush)->Unit(benchmark::kMillisecond);

}  // namespace
