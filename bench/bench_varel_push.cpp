// The frame's push of the variable-strength area elements after an edit of one of them: 2000
// VARELs (the engine's maximum of varel points), 100 on each of 20 square polygons, resistance
// points on the first 10 and given-strength points (whose kind depends on their polygon's other
// given points) on the last 10.
// The push registers the polygons and hands every point to the engine's varels, whose real and
// complex arrays live in the front end's varel store and are filled through its callbacks, then
// the engine sets up its varel tables.
//
// The container needs the window's view; run by hand on a display (or under xvfb-run):
//     build/bench/bench_varel_push
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdlib>
#include <string>

#include "gui/app/settings.h"
#include "gui/app/zyfon_view.h"
#include "gui/bridge/varel_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"

namespace {

constexpr int kBenchVarelPolygons = 20;
constexpr int kBenchVarelsPerPolygon = 100;

// The view, the polygons and the varels, once per process.
void setUpVarelModel() {
    if (aem::gui().view != nullptr) return;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    aem::Settings settings;
    settings.testing = true;
    settings.width = 400;
    settings.height = 300;
    aem::gui().view = new aem::ZyfonView();
    aem::gui().view->Init(settings);
    auto& varels = aem::gui().arrays->Varels().ResistanceVAs();
    auto& given = aem::gui().arrays->Varels().GivenVAs();
    const int half = kBenchVarelPolygons * kBenchVarelsPerPolygon / 2;
    aem::gui().arrays->Varels().AllocateResistanceVAs(0, half - 1);
    varels.all.count = half;
    aem::gui().arrays->Varels().AllocateGivenVAs(0, half - 1);
    given.all.count = half;
    for (int p = 0; p < kBenchVarelPolygons; ++p) {
        const std::complex<double> corner{200.0 * (p % 5), 200.0 * (p / 5)};
        const std::complex<double> nodes[] = {corner, corner + 100.0,
                                              corner + std::complex<double>(100.0, 100.0),
                                              corner + std::complex<double>(0.0, 100.0)};
        const std::string key = "VA_" + std::to_string(p);
        aem::Polygon_c* polygon = aem::gui().arrays->Polygons().NewPolygon(nodes, 4, key.c_str());
        for (int i = 0; i < kBenchVarelsPerPolygon; ++i) {
            int n = p * kBenchVarelsPerPolygon + i;
            const std::complex<double> at =
                corner + std::complex<double>(5.0 + 9.0 * (i % 10), 5.0 + 9.0 * (i / 10));
            if (n < half) {
                aem::QVRes_c* element = varels.all[n];
                element->PutPolygon(polygon);
                element->SetTop(1);
                element->Move(at);
                element->SetResistance(100.0 + i);
                element->SetHead(10.0);
                element->SetThickness(2.0);
                element->SetLabelNumber(&n);
            } else {
                aem::QVGiven_c* element = given.all[n - half];
                element->PutPolygon(polygon);
                element->SetTop(1);
                element->Move(at);
                element->SetStrength(0.001 * (1 + i % 7));
                element->SetLabelNumber(&n);
            }
        }
    }
    aem::gui().arrays->Polygons().GetPolygon(0)->SetChanged();
    aem::gui().arrays->ToZYFON();
}

void BM_VarelPush(benchmark::State& state) {
    setUpVarelModel();
    aem::QVRes_c* edited = aem::gui().arrays->Varels().ResistanceVAs().all[0];
    for (auto _ : state) {
        edited->SetChanged();
        aem::gui().arrays->ToZYFON();
    }
    state.counters["varels"] = ENGNqvcountres() + ENGNqvcountgiven();
}
BENCHMARK(BM_VarelPush)->Unit(benchmark::kMillisecond);

}  // namespace
