#include "gui/families/array_container.h"

#include <array>
#include <functional>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <vector>

#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/density_routines.h"
#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/draw_routines.h"
#include "gui/bridge/given_routines.h"
#include "gui/bridge/gui.h"
#include "gui/bridge/linesink_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/bridge/wellarea_routines.h"
#include "gui/families/container_families.h"
#include "gui/model/model_values.h"
#include "gui/polygon/bounding_polygon.h"
#include "gui/reference/reference_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/view_port.h"

namespace aem {

namespace {

// A marker the engine keeps for one family: whether it changed since the front end read it, and
// how the front end clears it. Families the engine does not have yet have none.
struct Marker {
    std::function<bool()> changed;
    std::function<void()> clear;
};

template <bool (*Get)(), auto Set>
Marker marker() {
    return {Get, [] {
                int off = 0;
                Set(&off);
            }};
}

enum SyncFamily {
    kVarels,
    kWellAreas,
    kAquitards,
    kDoublets,
    kAquifers,
    kPolygons,
    kCurves,
    kWells,
    kDensity,
    kReference,
    kSyncFamilies
};

using Markers = std::array<std::optional<Marker>, kSyncFamilies>;

Markers markers() {
    Markers m;
    m[kVarels] = marker<ENGNqvgetsync, ENGNqvsetsync>();
    m[kWellAreas] = marker<ENGNwagetsync, ENGNwasetsync>();
    m[kAquitards] = marker<ENGNatgetsync, ENGNatsetsync>();
    m[kDoublets] = marker<ENGNdbgetsync, ENGNdbsetsync>();
    m[kAquifers] = marker<ENGNaqgetsync, ENGNaqsetsync>();
    m[kPolygons] = marker<ENGNbngetsync, ENGNbnsetsync>();
    // The curvilinear elements and their strings keep a marker each and are read back together.
    const Marker elements = marker<ENGNcugetsync, ENGNcusetsync>();
    const Marker strings = marker<ENGNstgetsync, ENGNstsetsync>();
    m[kCurves] = Marker{[=] { return elements.changed() || strings.changed(); },
                        [=] {
                            elements.clear();
                            strings.clear();
                        }};
    m[kWells] = marker<ENGNwlgetsync, ENGNwlsetsync>();
    m[kDensity] = marker<ENGNvqgetsync, ENGNvqsetsync>();
    m[kReference] = marker<ENGNrfgetsync, ENGNrfsetsync>();
    return m;
}

bool anyChanged(const Markers& m, const std::vector<SyncFamily>& families) {
    for (SyncFamily f : families) {
        if (m[f] && m[f]->changed()) return true;
    }
    return false;
}

struct ReadBackRule {
    std::vector<SyncFamily> tested;
    SyncFamily cleared;
    int kind;
};

// The engine's markers tested after a read-back, the markers cleared and the front end's change
// kind cleared, in order; each rule sees the markers as the rules before it left them.
const ReadBackRule kReadBackRules[] = {
    {{kVarels, kAquitards, kPolygons}, kVarels, kind::kVarel},
    {{kWellAreas, kAquitards, kPolygons, kWells}, kWellAreas, kind::kWellArea},
    {{kAquitards, kPolygons}, kAquitards, kind::kAquitard},
    {{kAquifers, kDoublets}, kDoublets, kind::kDoublet},
    {{kAquifers, kPolygons}, kAquifers, kind::kAquifer},
    {{kPolygons}, kPolygons, kind::kPolygon},
    {{kCurves}, kCurves, kind::kCurvilinear},
    {{kWells}, kWells, kind::kWell},
    {{kDensity}, kDensity, kind::kDensity},
    {{kReference}, kReference, kind::kReference},
};

// Engine colour numbers and canvas depth levels of the container's drawing.
constexpr int kEngineColorBlue = 1;
constexpr int kEngineColorWhite = 6;
constexpr int kEngineColorOlive = 23;
constexpr int kDepthLevelDefault = 2;
constexpr int kDepthLevelSelection = 5;
constexpr int kDepthLevelErrorSet = 6;

// The engine's plot recording held while the view redraws itself: those frames are not the
// user's plots, and an idle window would grow the recording every frame.
class PlotRecordingHold {
  public:
    PlotRecordingHold() { ENGNfiplothold(); }
    ~PlotRecordingHold() { ENGNfiplotrelease(); }
    PlotRecordingHold(const PlotRecordingHold&) = delete;
    PlotRecordingHold& operator=(const PlotRecordingHold&) = delete;
};

// Sets the guard for the length of one push or pull.
class SyncGuard {
  public:
    explicit SyncGuard(bool& busy) : busy_(busy) { busy_ = true; }
    ~SyncGuard() { busy_ = false; }
    SyncGuard(const SyncGuard&) = delete;
    SyncGuard& operator=(const SyncGuard&) = delete;

  private:
    bool& busy_;
};

ModelValues* containerValues() {
    return gui().values;
}

}  // namespace

ArrayContainer_c::ArrayContainer_c() = default;

ArrayContainer_c::~ArrayContainer_c() = default;

void ArrayContainer_c::ToZYFON(int report) {
    if (m_syncBusy) return;
    const SyncGuard guard(m_syncBusy);
    ++m_toZYFONCount;
    std::cout << "# T" << m_toZYFONCount << " arrays->ToZYFON()" << std::endl;
    // The engine takes the edits outside its TRACE input: a push in the middle of a TRACE
    // command would change the model under the tracer.
    if (gui().console != nullptr && gui().console->InTrace()) gui().console->ExitTrace();
    LeftOutPass record(*this, LeftOutPass::Step::Record);
    for (FamilyId id : orders::kPush) {
        if (FamilyTable::find(id) != nullptr) {
            const ModelValues* v = containerValues();
            const bool pushes = v != nullptr && FamilyChanged(*v, id);
            FamilyTable::call(*this, id, &ContainerFamily::check, report);
            FamilyTable::call(*this, id, &ContainerFamily::put);
            // What the push left out is what the engine lacks.
            if (pushes) FamilyTable::call(*this, id, &ContainerFamily::leftOut, record);
        } else if (ModelValues* v = containerValues()) {
            // Nothing of the family's can have changed in the container: its flag is raised only
            // as a consequence of another family's change.
            v->ClearChanged(FlagKindOf(id));
        }
    }
    ShowEngineRefusals();
}

void ArrayContainer_c::FromZYFON() {
    if (m_syncBusy) return;
    const SyncGuard guard(m_syncBusy);
    ++m_fromZYFONCount;
    std::cout << "# F" << m_fromZYFONCount << " arrays->FromZYFON()" << std::endl;
    // The objects the engine never had stay out of the read-backs and come back after them;
    // the well areas are taken before the wells that carry them and put back after them.
    LeftOutPass pass(*this, LeftOutPass::Step::Take, ENGNbngetsync());
    for (auto id = std::rbegin(orders::kPull); id != std::rend(orders::kPull); ++id) {
        FamilyTable::call(*this, *id, &ContainerFamily::leftOut, pass);
    }
    FamilyTable::run(*this, orders::kPull, &ContainerFamily::pull);
    pass.SetStep(LeftOutPass::Step::Return);
    std::vector<int> mended;
    for (FamilyId id : orders::kPull) {
        if (FamilyTable::find(id) != nullptr) {
            FamilyTable::call(*this, id, &ContainerFamily::leftOut, pass);
            if (pass.TakeMended()) mended.push_back(FlagKindOf(id));
        }
    }
    m_leftOut = pass.HeldObjects();
    CollectCurrentLayerElements();
    const Markers m = markers();
    for (const ReadBackRule& rule : kReadBackRules) {
        if (!anyChanged(m, rule.tested)) continue;
        if (m[rule.cleared]) m[rule.cleared]->clear();
        if (ModelValues* v = containerValues()) v->ClearChanged(rule.kind);
    }
    // An object kept out of the engine whose error was mended meanwhile is pushed next.
    if (ModelValues* v = containerValues()) {
        for (int kind : mended) v->SetChanged(kind);
    }
}

bool ArrayContainer_c::LElementsChangedInZYFON() const {
    for (const std::optional<Marker>& marker : markers()) {
        if (marker && marker->changed()) return true;
    }
    return false;
}

void ArrayContainer_c::CollectCurrentLayerElements() {
    FamilyTable::run(*this, orders::kCollect, &ContainerFamily::collect);
}

void ArrayContainer_c::Redraw() {
    CollectCurrentLayerElements();
    gui().canvas->ClearCanvas();
    Draw();
}

void ArrayContainer_c::DrawLayerLayouts() {
    Canvas& canvas = *gui().canvas;
    // The frames drawn while a command really runs must not enter the engine's drawing of its
    // layouts, which would set up the families again in the middle of the command: they show the
    // layouts drawn last. The engine that waits for a typed line draws them.
    if (!gui().console->IsEngineBusy()) {
        int layer = containerValues()->Layer();
        canvas.BeginObjectDraw();
        canvas.BeginLayoutLines();
        ENGNmndrawall(&layer);
        canvas.EndLayoutLines();
        canvas.EndObjectDraw();
    }
    canvas.ShowLayoutLines();
}

void ArrayContainer_c::Draw() {
    if (gui().viewPort == nullptr || !gui().viewPort->IsReady() || gui().console->InSectionMode())
        return;
    Canvas& canvas = *gui().canvas;
    const PlotRecordingHold hold;
    if (gui().viewPort->IsResultsMode()) {
        canvas.SetPenColor(kEngineColorOlive);
        canvas.SetPenDepthLevel(kDepthLevelSelection);
        ENGNmapdraw();
        canvas.SetPenColor(canvas.GetForegroundColor());
        canvas.SetPenDepthLevel(kDepthLevelDefault);
        DrawLayerLayouts();
        return;
    }
    int layer = containerValues()->Layer();
    canvas.SetPenColor(kEngineColorBlue);
    canvas.SetPenDepthLevel(kDepthLevelSelection);
    ENGNmapdraw();
    canvas.SetPenColor(kEngineColorWhite);
    canvas.SetPenDepthLevel(kDepthLevelDefault);
    ENGNlsdraw(&layer);
    ENGNgvdraw(&layer);
    ENGNdrdraw(&layer);
    canvas.SetPenColor(canvas.GetForegroundColor());
    FamilyTable::run(*this, orders::kDraw, &ContainerFamily::draw);
    canvas.SetPenColor(pen::kSelected);
    canvas.SetPenDepthLevel(kDepthLevelSelection);
    DrawSelection();
    canvas.SetPenColor(pen::kError);
    canvas.SetPenDepthLevel(kDepthLevelErrorSet);
    RedrawErrorSet();
    canvas.SetPenDepthLevel(kDepthLevelDefault);
}

void ArrayContainer_c::ResetFlags() {
    FamilyTable::run(*this, orders::kResetDialogs, &ContainerFamily::resetDialogs);
}

void InstallContainer(ArrayContainer_c* container) {
    gui().arrays = container;
    gui().errorSet = container;
    gui().familyHost = container;
}

}  // namespace aem
