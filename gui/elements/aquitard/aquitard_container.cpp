// The model container's aquitard points: the five kinds' lists, creation and the limits, deletion
// and selection, the push to the engine (with the fit of the interpolants) and the read-back,
// drawing and the "atard" blocks of a model script. The engine hands the points of a kind out
// layer by layer, the top before the bottom, leaky points bed by bed; after a read-back slot i of
// a kind holds the kind's (i + 1)-th point.
//
// Points name their polygon to the engine by the number the polygon got at the polygons' last
// push or read-back, and a read-back binds a point to the polygon that holds its number, as the
// inhomogeneities do: the container's list position is not the engine's number when "AREL"
// polygons come first.
#include <cstdio>
#include <iostream>
#include <new>
#include <vector>

#include "gui/elements/aquitard/aquitard_container.h"

#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// The highest slot index when all kinds together fill the limit; allocateAtardSlots compares an
// index, not a count, against it.
constexpr int kAtardTotalSlots = kMaxAtardSlots - 1;
// Handed to ENGNmnaquitardwork through a local copy, since the call takes the address of a
// variable.
constexpr int kAtardEngineFit = 1;

// The format must hold exactly one %d. Texts beyond 159 characters are cut.
void atardLimitMessage(const char* format, int limit) {
    char text[160];
    std::snprintf(text, sizeof text, format, limit);
    UserMessage(text, "Error");
}

// The aquitard kinds the engine keeps per polygon.
constexpr const char* kAtardPolygonKinds[] = {kinds::kAtRes.name, kinds::kAtLeaky.name,
                                              kinds::kAtHead.name};

// Searches only the points collected for the current layer and side, so a click cannot reach
// hidden ones. A hit on a selected point deselects it and still counts as a hit.
template <typename T>
int selectAtardAt(AtardKind<T>& kind, std::complex<double> point, double tolerance) {
    T* found = kind.layer.FirstNear(point, tolerance);
    if (found == nullptr) return 0;
    kind.ToggleSelection(found);
    return 1;
}

// The last index plus the points of the other kinds must stay within the shared limit. With a
// limit of 100 points and 40 of other kinds, last may be 59: 59 + 40 = 99, which makes 60 + 40 =
// 100 points. On false nothing has been changed.
template <typename T>
bool allocateAtardSlots(FamilyHost& host, AtardKind<T>& kind, int first, int last,
                        int othersCount) {
    if (last + othersCount > kAtardTotalSlots) return false;
    kind.all.Fill(first, last, &host);
    return true;
}

// Slot i reads the engine's (i + 1)-th point of the kind; the points beyond the engine's count
// are deleted.
template <typename T>
void readAtardKind(AtardKind<T>& kind, int engineCount) {
    // The list must already hold at least engineCount points, which AtardsFromZYFON sees to. The
    // selection is dropped first, because slots are about to take on other points or go away.
    kind.Deselect();
    for (int i = 0; i < engineCount; ++i) kind.all[i]->FromZYFON(i + 1);
    // Surplus points leave the layer list before SetCount gives up their slots, so that list keeps
    // no pointer to them. With 5 points held and 3 in the engine, slots 4 and 3 go and slots 0 to
    // 2 are read from points 1 to 3.
    for (int i = kind.all.count - 1; i >= engineCount; --i) kind.layer.Remove(kind.all[i]);
    kind.all.SetCount(engineCount);
}

// The points of the current layer and side; leaky points by their bed.
template <typename T>
void collectAtardKind(AtardKind<T>& kind, int layer, int isTop, int bed) {
    // The list is rebuilt from scratch, in the order of the full list. The side is compared as a
    // number, so isTop must be exactly 0 or 1.
    kind.layer.Clear();
    for (int i = 0; i < kind.all.count; ++i) {
        T* point = kind.all[i];
        const bool shown = point->GetKind() == kinds::kAtLeaky.kind
                               ? point->GetTopOrBoundary() == bed
                               : point->GetLayer() == layer && point->IsTop() == isTop;
        if (shown) kind.layer.Append(point);
    }
}

template <typename T>
void drawAtardShapes(const AtardList<T>& list) {
    for (int i = 0; i < list.count; ++i) list[i]->DrawShape();
}

// Looks for the object by address in the full list, so points off the current layer are found too.
// It returns right after the deletion, since the list has then changed under the loop.
template <typename T>
int deleteAtardOf(AtardKind<T>& kind, AEMObject_c* object) {
    for (int i = 0; i < kind.all.count; ++i) {
        if (kind.all[i] == object) {
            kind.Delete(kind.all[i]);
            return 1;
        }
    }
    return 0;
}

// Unlike selectAtardAt this never deselects: a point already selected is left alone and still
// reported as found.
template <typename T>
bool selectAtardOf(AtardKind<T>& kind, AEMObject_c* object) {
    for (int i = 0; i < kind.layer.count; ++i) {
        T* point = kind.layer[i];
        if (point != object) continue;
        if (point->IsSelected() == 0) kind.ToggleSelection(point);
        return true;
    }
    return false;
}

}  // namespace

// Creation and the limits.

bool AquitardContainer_c::AllocateResistanceATs(int first, int last) {
    // The limit is shared by the five kinds, so each of these methods passes the number of points
    // the other four hold.
    return allocateAtardSlots(m_host, m_resistanceATs, first, last,
                              NumAtards() - m_resistanceATs.all.count);
}

bool AquitardContainer_c::AllocateHeadATs(int first, int last) {
    return allocateAtardSlots(m_host, m_headATs, first, last, NumAtards() - m_headATs.all.count);
}

bool AquitardContainer_c::AllocateLeakyATs(int first, int last) {
    return allocateAtardSlots(m_host, m_leakyATs, first, last, NumAtards() - m_leakyATs.all.count);
}

bool AquitardContainer_c::AllocateMResATs(int first, int last) {
    return allocateAtardSlots(m_host, m_mResATs, first, last, NumAtards() - m_mResATs.all.count);
}

bool AquitardContainer_c::AllocateMHeadATs(int first, int last) {
    return allocateAtardSlots(m_host, m_mHeadATs, first, last, NumAtards() - m_mHeadATs.all.count);
}

// Counts the points held in the lists now, whereas m_numAtards is set from the engine's counts at
// a read-back.
int AquitardContainer_c::NumAtards() const {
    int total = 0;
    Kinds::ForEach(*this, [&total](const auto& kind) { total += kind.all.count; });
    return total;
}

// Tells whether the present points, plus one more when adding is nonzero, stay within the limits;
// the first limit broken is reported and ends the check. The total takes in the three single
// kinds, not the two multi kinds. With an engine limit of 20 and 20 points present, adding one is
// refused, while a check with adding 0 passes.
bool AquitardContainer_c::CanAddAtard(const char*, Polygon_c* polygon, int adding) {
    const int total = m_resistanceATs.all.count + m_headATs.all.count + m_leakyATs.all.count;
    const int extra = adding != 0 ? 1 : 0;
    // A null polygon counts as having no nodes, so it passes the node limit and goes on to the
    // polygon limit.
    const int nodes = polygon != nullptr ? polygon->GetNumNodes() : 0;
    const char* const pointsFormat = "The maximum number of Aquitard elements is %d.";
    if (total + extra > kMaxAtardSlots) {
        atardLimitMessage(pointsFormat, kMaxAtardSlots);
        return false;
    }
    if (ENGNatmaxpoints() < total + extra) {
        atardLimitMessage(pointsFormat, ENGNatmaxpoints());
        return false;
    }
    if (ENGNatmaxnodes() < nodes) {
        atardLimitMessage(
            "The maximum number of nodes for polygons associated with Aquitard elements is %d.",
            ENGNatmaxnodes());
        return false;
    }
    // An "AREL" polygon is not held to the polygon limit; PutAtardPoints does not push the points
    // of such polygons either.
    if (polygon != nullptr && polygon->IsAREL()) return true;
    if (ENGNatmaxpolygons() < CountAtardPolygons() + extra) {
        atardLimitMessage(
            "The maximum number of polygons that can be associated with Aquitard elements is %d.",
            ENGNatmaxpolygons());
        return false;
    }
    return true;
}

// The polygon container fills three totals in one call; the levels are the figure held against the
// engine's polygon limit, the two others are needed only as targets.
int AquitardContainer_c::CountAtardPolygons() const {
    int levels = 0;
    int levelSides = 0;
    int allSides = 0;
    m_polygons.CountLevelsOfKinds(kAtardPolygonKinds, &levels, &levelSides, &allSides);
    return levels;
}

// A polygon over the node limit is refused only if it carries a point of one of the three kinds.
// With a limit of 100, a polygon of 101 nodes passes while it has none of them, and a null polygon
// passes too.
bool AquitardContainer_c::AtardPolygonNodesFit(const Polygon_c* polygon) {
    if (polygon == nullptr || polygon->GetNumNodes() <= ENGNatmaxnodes()) return true;
    for (const char* kind : kAtardPolygonKinds) {
        if (polygon->CountElementsOfKind(kind) > 0) {
            atardLimitMessage(
                "The maximum number of nodes for polygons associated with Aquitard elements is %d.",
                ENGNatmaxnodes());
            return false;
        }
    }
    return true;
}

// Deletion and selection.

void AquitardContainer_c::DeleteResistanceAT(ATRes_c* point) {
    m_resistanceATs.Delete(point);
}

void AquitardContainer_c::DeleteHeadAT(ATHead_c* point) {
    m_headATs.Delete(point);
}

void AquitardContainer_c::DeleteLeakyAT(ATLeaky_c* point) {
    m_leakyATs.Delete(point);
}

void AquitardContainer_c::DeleteMResAT(ATMRes_c* point) {
    m_mResATs.Delete(point);
}

void AquitardContainer_c::DeleteMHeadAT(ATMHead_c* point) {
    m_mHeadATs.Delete(point);
}

void AquitardContainer_c::DeleteSelectedAtards() {
    Kinds::ForEach(*this, [](auto& kind) { kind.DeleteSelected(); });
}

int AquitardContainer_c::SelectResistanceATAt(std::complex<double> point, double tolerance) {
    return selectAtardAt(m_resistanceATs, point, tolerance);
}

int AquitardContainer_c::SelectHeadATAt(std::complex<double> point, double tolerance) {
    return selectAtardAt(m_headATs, point, tolerance);
}

int AquitardContainer_c::SelectLeakyATAt(std::complex<double> point, double tolerance) {
    return selectAtardAt(m_leakyATs, point, tolerance);
}

int AquitardContainer_c::SelectMResATAt(std::complex<double> point, double tolerance) {
    return selectAtardAt(m_mResATs, point, tolerance);
}

int AquitardContainer_c::SelectMHeadATAt(std::complex<double> point, double tolerance) {
    return selectAtardAt(m_mHeadATs, point, tolerance);
}

int AquitardContainer_c::DeleteAtardHook(AEMObject_c* object) {
    int deleted = 0;
    // The walk visits every kind, and those that do not hold the object add 0, so a result of 0
    // means it was not an aquitard point of this container.
    Kinds::ForEach(*this,
                   [&deleted, object](auto& kind) { deleted += deleteAtardOf(kind, object); });
    return deleted;
}

// Selects the point itself when it is on the current layer and side and not selected yet:
// another point may lie at the same place.
void AquitardContainer_c::SelectAtardHook(AEMObject_c* object) {
    bool selected = false;
    Kinds::ForEach(*this, [&selected, object](auto& kind) {
        // The walk cannot be left early, so the flag turns the remaining kinds into no-ops once
        // the point is found.
        if (!selected) selected = selectAtardOf(kind, object);
    });
}

void AquitardContainer_c::ClearAtardSelection() {
    Kinds::ForEach(*this, [](auto& kind) { kind.Deselect(); });
}

// Refills the layer lists that drawing and picking by position work on, so it has to run after a
// change of layer, side or bed. Without model values the lists stay as they are.
void AquitardContainer_c::CollectCurrentLayerAtards() {
    ModelValues* values = m_host.GetValues();
    if (values == nullptr) return;
    const int layer = values->Layer();
    const int isTop = values->LBoundaryTop() ? 1 : 0;
    const int bed = values->CurrentSBed();
    Kinds::ForEach(*this, [=](auto& kind) { collectAtardKind(kind, layer, isTop, bed); });
}

// Push and read-back.

bool AquitardContainer_c::PutAtards() {
    ModelValues* values = m_host.GetValues();
    // A false return means nothing was sent, either because there are no model values or because
    // no aquitard point has changed.
    if (values == nullptr || values->AtChanged() == 0) return false;
    std::cout << "     arrays->PutAtards()" << std::endl;
    PutAtardPoints();
    return true;
}

// Pushes outside the regular round, and only when there are single points and a change. The
// polygons go first, because the points are sent under the engine numbers that the polygon push
// hands out.
void AquitardContainer_c::PutAtardsOnRequest() {
    ModelValues* values = m_host.GetValues();
    const int singles = m_resistanceATs.all.count + m_headATs.all.count + m_leakyATs.all.count;
    if (values == nullptr || singles == 0 || values->AtChanged() == 0) return;
    m_polygons.PutPolygons();
    PutAtardPoints();
}

// Replaces the engine's aquitard points as a whole: it clears them, then sends the points polygon
// by polygon and, within a polygon, kind by kind.
void AquitardContainer_c::PutAtardPoints() {
    ENGNsoreset();
    ENGNatclear();
    static constexpr const char* kAtardKindOrder[] = {kinds::kAtRes.name, kinds::kAtHead.name,
                                                      kinds::kAtLeaky.name, kinds::kAtMRes.name,
                                                      kinds::kAtMHead.name};
    bool pushed = false;
    for (int i = 0; i < m_polygons.NumPolygons(); ++i) {
        Polygon_c* polygon = m_polygons.GetPolygon(i);
        const int number = m_polygons.EnginePolygonNumber(polygon);
        // Skips polygons the engine has given no number, as their points could not be tied to
        // anything there.
        if (polygon->IsAREL() || number <= 0) continue;
        for (const char* kind : kAtardKindOrder) {
            // The engine counts polygons from 1 and this call from 0, so engine polygon 3 is
            // passed as 2. The elements are registered with their polygon before they are put.
            polygon->RegisterElementsInZYFON(kind, number - 1);
            if (polygon->PutElementsInZYFON(kind) != 0) pushed = true;
        }
    }
    // The fit is run only if some point was sent. After the last point is deleted the engine is
    // just left cleared, and the steps below still mark the push as done.
    if (pushed) {
        int first = kAtardEngineFit;
        ENGNmnaquitardwork(&first);
        ENGNmngridreaddefault();
    }
    int off = 0;
    // Turns off the flag that AtardsFromZYFON tests, so the points just sent do not by themselves
    // cause a read-back.
    ENGNatsetsync(&off);
    if (ModelValues* values = m_host.GetValues()) values->ClearChanged(kind::kAquitard);
}

void AquitardContainer_c::LeftOutAtards(LeftOutPass& pass) {
    Kinds::ForEach(*this, [&pass](auto& kind) { pass.List(kind); });
}

void AquitardContainer_c::AtardsFromZYFON() {
    // Either flag is enough to start the read-back; with both off the lists are left untouched.
    if (!ENGNatgetsync() && !ENGNbngetsync()) return;
    // The engine's counts in the order of the walk over the kinds.
    const int engineCounts[] = {ENGNatnresistance(), ENGNatnhead(), ENGNatnleaky(), ENGNatnmres(),
                                ENGNatnmhead()};
    int k = 0;
    Kinds::ForEach(*this, [this, &engineCounts, &k](auto& kind) {
        const int engineCount = engineCounts[k++];
        // Grows a kind only when the engine has more points: with 2 held and 5 in the engine,
        // slots 2 to 4 are filled. All kinds are grown before the first is read, and a failure
        // here stops the program.
        if (engineCount > kind.all.count &&
            !allocateAtardSlots(m_host, kind, kind.all.count, engineCount - 1,
                                NumAtards() - kind.all.count)) {
            eDumpModelAndStop("Could not Allocate Aquitard element.");
        }
    });
    m_numAtards = 0;
    for (int count : engineCounts) m_numAtards += count;
    // The second walk starts again at the first count.
    k = 0;
    Kinds::ForEach(*this,
                   [&engineCounts, &k](auto& kind) { readAtardKind(kind, engineCounts[k++]); });
}

// Drawing.

void AquitardContainer_c::DrawAtards() {
    Canvas& canvas = *m_host.GetCanvas();
    SetAtardPen(canvas, kinds::kAtRes.kind);
    drawAtardShapes(m_resistanceATs.layer);
    drawAtardShapes(m_mResATs.layer);
    SetAtardPen(canvas, kinds::kAtHead.kind);
    drawAtardShapes(m_headATs.layer);
    drawAtardShapes(m_mHeadATs.layer);
    SetAtardPen(canvas, kinds::kAtLeaky.kind);
    drawAtardShapes(m_leakyATs.layer);
}

void AquitardContainer_c::DrawSelectedAtards() {
    Kinds::ForEach(*this, [](const auto& kind) { drawAtardShapes(kind.selected); });
}

// Script blocks.

// "atard", the group of the kind's points of the layer and side (leaky: the bed) and
// "  return"; nothing when the group has none.
template <typename T>
void AquitardContainer_c::WriteAtardKind(std::FILE* file, AtardKind<T>& kind, ReportLine line,
                                         int layer, int isTop, bool selectedOnly) {
    // The points are gathered under their common base type so that one writer serves all kinds.
    // The layer and side are passed on with the whole list, since the full list covers every
    // layer.
    std::vector<PolyElement_c*> listed;
    const auto list = [&](const auto& entries) {
        for (int i = 0; i < entries.count; ++i) listed.push_back(entries[i]);
    };
    if (selectedOnly) {
        list(kind.selected);
    } else {
        list(kind.all);
    }
    m_polygons.WriteElementBlock(file, "atard", "", line, layer, isTop, listed, selectedOnly);
}

// Writes the five kinds for one layer, the top before the bottom. Leaky points are written once,
// because they are told apart by bed and have no two sides; a second call would repeat them.
void AquitardContainer_c::WriteAtardBlock(std::FILE* file, ScriptBlock block, int layer,
                                          bool selectedOnly) {
    if (block != ScriptBlock::Aquitards) return;
    using enum ReportLine;
    WriteAtardKind(file, m_resistanceATs, ResistanceAtards, layer, 1, selectedOnly);
    WriteAtardKind(file, m_resistanceATs, ResistanceAtards, layer, 0, selectedOnly);
    WriteAtardKind(file, m_leakyATs, LeakyAtards, layer, 0, selectedOnly);
    WriteAtardKind(file, m_headATs, HeadAtards, layer, 1, selectedOnly);
    WriteAtardKind(file, m_headATs, HeadAtards, layer, 0, selectedOnly);
    WriteAtardKind(file, m_mResATs, MResAtards, layer, 1, selectedOnly);
    WriteAtardKind(file, m_mResATs, MResAtards, layer, 0, selectedOnly);
    WriteAtardKind(file, m_mHeadATs, MHeadAtards, layer, 1, selectedOnly);
    WriteAtardKind(file, m_mHeadATs, MHeadAtards, layer, 0, selectedOnly);
}

// The report lines of the kinds, in the order of the walk.
constexpr ReportLine kAtardLines[] = {ReportLine::ResistanceAtards, ReportLine::HeadAtards,
                                      ReportLine::LeakyAtards, ReportLine::MResAtards,
                                      ReportLine::MHeadAtards};

// Pairs each report line with its kind by position in kAtardLines, so that table must follow any
// change in the order of the kinds.
int AquitardContainer_c::CountAtards(ReportLine line, bool selectedOnly) {
    return Kinds::Count(*this, line, kAtardLines, kListed(selectedOnly));
}

void AquitardContainer_c::ResetAtardDialogs() {
    ATSingle_c::RecentreDialog();
}

// One row is enough for the five kinds, as WriteAtardBlock writes them all in a call; being per
// layer, it is run with one layer at a time.
constexpr ScriptRow kAquitardScript[] = {
    {.block = ScriptBlock::Aquitards, .perLayer = true, .inSelected = true},
};

// Each text takes the count first and the file name second, so %d must stay ahead of %s.
constexpr ReportRow kAquitardReport[] = {
    {.line = ReportLine::ResistanceAtards,
     .all = "Wrote %d Resistance atards to the file '%s'",
     .selected = "Wrote %d Resistance atards to the file '%s'"},
    {.line = ReportLine::HeadAtards,
     .all = "Wrote %d Head atards to the file '%s'",
     .selected = "Wrote %d Head atards to the file '%s'"},
    {.line = ReportLine::LeakyAtards,
     .all = "Wrote %d Leaky atards to the file '%s'",
     .selected = "Wrote %d Leaky atards to the file '%s'"},
    {.line = ReportLine::MResAtards,
     .all = "Wrote %d Multi-Resistance atards to the file '%s'",
     .selected = "Wrote %d Multi-Resistance atards to the file '%s'"},
    {.line = ReportLine::MHeadAtards,
     .all = "Wrote %d Multi-Head atards to the file '%s'",
     .selected = "Wrote %d Multi-Head atards to the file '%s'"},
};

using At = AquitardContainer_c;
// Ties the container's methods into the model's common rounds of push, read-back, drawing,
// selection and script writing. The marker is the flag pair that PutAtardPoints clears and
// AtardsFromZYFON tests, and the polygons are named for the read-back because points find their
// polygon by its engine number. constinit makes the table ready before any dynamic initialization,
// and the designated fields must keep the order of the struct's declaration.
constinit const ContainerFamily kAquitardContainerFamily{
    .id = FamilyId::Aquitards,
    .markers = {kMarker<ENGNatgetsync, ENGNatsetsync>},
    .readBackWith = {FamilyId::Polygons},
    .alsoMarks = {FamilyId::Varels, FamilyId::WellAreas},
    .script = kAquitardScript,
    .report = kAquitardReport,
    .check = kNoHook,
    .put = hook<&At::PutAtards>,
    .pull = hook<&At::AtardsFromZYFON>,
    .collect = hook<&At::CollectCurrentLayerAtards>,
    .draw = hook<&At::DrawAtards>,
    .drawSelected = hook<&At::DrawSelectedAtards>,
    .clearSelection = hook<&At::ClearAtardSelection>,
    .deleteSelected = hook<&At::DeleteSelectedAtards>,
    .holdsSelected = hook<&At::HoldsSelectedAtards>,
    .selectContents = kNoHook,
    .deleteElement = hook<&At::DeleteAtardHook>,
    .selectElement = hook<&At::SelectAtardHook>,
    .write = hook<&At::WriteAtardBlock>,
    .count = hook<&At::CountAtards>,
    .snap = kNoHook,
    .resetDialogs = hook<&At::ResetAtardDialogs>,
    .leftOut = hook<&At::LeftOutAtards>,
    .canAdd = kNoHook,
    .polygonNodes = hook<&At::AtardPolygonNodesFit>,
};

}  // namespace aem
