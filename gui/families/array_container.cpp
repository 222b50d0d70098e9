#include "gui/families/array_container.h"

#include <iostream>
#include <iterator>
#include <new>
#include <vector>

#include "gui/bridge/draw_routines.h"
#include "gui/bridge/given_routines.h"
#include "gui/bridge/linesink_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/families/container_families.h"
#include "gui/model/model_values.h"
#include "gui/polygon/bounding_polygon.h"
#include "gui/reference/reference_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/view_port.h"

namespace aem {

namespace {

// Whether any of the family's engine markers is set.
bool markerSet(const ContainerFamily& family) {
    for (const SyncMarker& marker : family.markers) {
        if (marker.changed != nullptr && marker.changed()) return true;
    }
    return false;
}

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

}  // namespace

ArrayContainer_c::ArrayContainer_c() = default;

// The polygons go first, while the families are there to delete the elements that lie in them;
// then each part, in the reverse order of the members, deletes what it holds.
ArrayContainer_c::~ArrayContainer_c() {
    m_polygons.DeleteAllPolygons();
}

void ArrayContainer_c::ToZYFON(int report) {
    if (m_syncBusy) return;
    const SyncGuard guard(m_syncBusy);
    ++m_toZYFONCount;
    std::cout << "# T" << m_toZYFONCount << " arrays->ToZYFON()" << std::endl;
    // The engine takes the edits outside its TRACE input: a push in the middle of a TRACE
    // command would change the model under the tracer.
    if (m_window.console != nullptr && m_window.console->InTrace()) m_window.console->ExitTrace();
    LeftOutPass record(*this, m_polygons, m_leftOut, LeftOutPass::Step::Record);
    for (FamilyId id : orders::kPush) {
        FamilyTable::call(*this, id, &ContainerFamily::check, report);
        // What the push left out is what the engine lacks.
        if (FamilyTable::call(*this, id, &ContainerFamily::put)) {
            FamilyTable::call(*this, id, &ContainerFamily::leftOut, record);
        }
    }
    ShowEngineRefusals();
}

void ArrayContainer_c::FromZYFON(bool menuOpen) {
    if (m_syncBusy) return;
    const SyncGuard guard(m_syncBusy);
    ++m_fromZYFONCount;
    std::cout << "# F" << m_fromZYFONCount << " arrays->FromZYFON()" << std::endl;
    // The objects the engine never had stay out of the read-backs and come back after them;
    // the well areas are taken before the wells that carry them and put back after them.
    LeftOutPass pass(*this, m_polygons, m_leftOut, LeftOutPass::Step::Take, ENGNbngetsync());
    for (auto id = std::rbegin(orders::kPull); id != std::rend(orders::kPull); ++id) {
        FamilyTable::call(*this, *id, &ContainerFamily::leftOut, pass);
    }
    FamilyTable::run(*this, orders::kPull, &ContainerFamily::pull);
    pass.SetStep(LeftOutPass::Step::Return);
    std::vector<int> mended;
    for (FamilyId id : orders::kPull) {
        FamilyTable::call(*this, id, &ContainerFamily::leftOut, pass);
        if (pass.TakeMended()) mended.push_back(ChangeKind(id));
    }
    m_leftOut = pass.HeldObjects();
    CollectCurrentLayerElements();
    if (!menuOpen) ClearReadBackMarkers();
    // An object kept out of the engine whose error was mended meanwhile is pushed next.
    if (ModelValues* v = m_window.values) {
        for (int kind : mended) v->SetChanged(kind);
    }
}

void ArrayContainer_c::ClearReadBackMarkers() {
    for (FamilyId id : orders::kReadBack) {
        const ContainerFamily& family = *entryOf(id);
        bool readBack = markerSet(family);
        FamilyTable::forEach([&](const ContainerFamily& other) {
            if (family.readBackWith.Has(other.id)) readBack = readBack || markerSet(other);
        });
        if (!readBack) continue;
        for (const SyncMarker& marker : family.markers) {
            if (marker.clear != nullptr) marker.clear();
        }
        if (ModelValues* v = m_window.values) v->ClearChanged(ChangeKind(id));
    }
}

bool ArrayContainer_c::LElementsChangedInZYFON() const {
    bool changed = false;
    FamilyTable::forEach(
        [&](const ContainerFamily& family) { changed = changed || markerSet(family); });
    return changed;
}

void ArrayContainer_c::CollectCurrentLayerElements() {
    FamilyTable::run(*this, orders::kCollect, &ContainerFamily::collect);
}

void ArrayContainer_c::Redraw() {
    CollectCurrentLayerElements();
    m_window.canvas->ClearCanvas();
    Draw();
}

void ArrayContainer_c::DrawLayerLayouts() {
    Canvas& canvas = *m_window.canvas;
    // The frames drawn while a command really runs must not enter the engine's drawing of its
    // layouts, which would set up the families again in the middle of the command: they show the
    // layouts drawn last. The engine that waits for a typed line draws them.
    if (!m_window.console->IsEngineBusy()) {
        int layer = m_window.values->Layer();
        canvas.BeginObjectDraw();
        canvas.BeginLayoutLines();
        ENGNmndrawall(&layer);
        canvas.EndLayoutLines();
        canvas.EndObjectDraw();
    }
    canvas.ShowLayoutLines();
}

void ArrayContainer_c::Draw() {
    if (m_window.viewPort == nullptr || !m_window.viewPort->IsReady() ||
        m_window.console->InSectionMode())
        return;
    Canvas& canvas = *m_window.canvas;
    const PlotRecordingHold hold;
    if (m_window.viewPort->IsResultsMode()) {
        canvas.SetPenColor(kEngineColorOlive);
        canvas.SetPenDepthLevel(kDepthLevelSelection);
        ENGNmapdraw();
        canvas.SetPenColor(canvas.GetForegroundColor());
        canvas.SetPenDepthLevel(kDepthLevelDefault);
        DrawLayerLayouts();
        return;
    }
    int layer = m_window.values->Layer();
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

void ArrayContainer_c::RecheckAfterEdit(FamilyId edited) {
    for (FamilyId id : orders::kRecheck) {
        for (const RecheckRow& row : familyOf(id).walks->recheckAfter) {
            if (row.edited == edited)
                FamilyTable::call(*this, id, &ContainerFamily::check, row.report);
        }
    }
}

void ArrayContainer_c::CheckBeforeCommand() {
    for (FamilyId id : orders::kCommandCheck) {
        FamilyTable::call(*this, id, &ContainerFamily::check, 0);
    }
}

bool ArrayContainer_c::PolygonNodesFit(const Polygon_c* polygon) {
    for (FamilyId id : orders::kPolygonNodes) {
        if (entryOf(id)->polygonNodes.present() &&
            !FamilyTable::call(*this, id, &ContainerFamily::polygonNodes, polygon)) {
            return false;
        }
    }
    return true;
}

bool ArrayContainer_c::CanAdd(const char* kind, Polygon_c* polygon, int adding) {
    const KindInfo* info = kinds::FindByName(kind);
    if (info == nullptr || !entryOf(info->family)->canAdd.present()) return true;
    return FamilyTable::call(*this, info->family, &ContainerFamily::canAdd, kind, polygon, adding);
}

}  // namespace aem
