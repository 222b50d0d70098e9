// The model container: the one ArrayContainer_c holds every model object the user edits, keeps
// per family the lists of all objects, of those on the current layer and of the selected ones,
// pushes the changed families to the engine (ToZYFON), rebuilds them after the engine changed
// them (FromZYFON), draws the model every frame, keeps the selection and the error set and
// writes the model as a model script.
//
// Families: every family (FamilyId) has one entry in the family table (container_families.h): its
// push, pull, drawing, script writing, selection and deletion, each slot named (kNoHook where the
// family has nothing to do), its engine markers, its script, report and holder rows. Each
// operation walks the families in its own order (namespace orders there) and calls the slots that
// are present. A family keeps its part of the container (its lists and what the operations do with
// them) and its entry in its own folder, as the wells do (elements/well/well_container.h); the
// container holds the part and the family list names the entry.
#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/aquifer/aquifer_container.h"
#include "gui/density/density_container.h"
#include "gui/elements/aquitard/aquitard_container.h"
#include "gui/elements/areasink/areasink_container.h"
#include "gui/elements/curvilinear/curvilinear_container.h"
#include "gui/elements/doublet/doublet_container.h"
#include "gui/elements/linesink/linesink_container.h"
#include "gui/elements/varel/varel_container.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/inf_array.h"
#include "gui/polygon/polygon_container.h"
#include "gui/reference/reference_container.h"

namespace aem {

class BoundingPolygon_c;
class Density_c;
class Doublet_c;
class CU_c;
class CurviElement_c;
class CurviString_c;
class InfAquifer_c;
class LeftOutPass;
class PolyAquifer_c;
class Polygon_c;
class ReferencePoint;
class Segment_c;

// The blocks of a model script, in the order they are written.
enum class ScriptBlock {
    BoundingPolygon,
    Aquifers,
    ReferencePoints,
    Polygons,
    PolyAquifers,
    Wells,
    Aquitards,
    Varels,
    Arels,
    LineSinks,
    StringGeometries,
    CurviStrings,
    Doublets,
    DensityPoints,
    WellAreas,
};
inline constexpr int kNumScriptBlocks = 15;

// The lines of the console report after a script was written, in their order.
enum class ReportLine {
    GlobalAquifers,
    ReferencePoints,
    Polygons,
    PolyAquifers,
    GivenWells,
    Warels,
    HeadWells,
    TheissWells,
    MultiWells,
    ResistanceAtards,
    HeadAtards,
    LeakyAtards,
    MResAtards,
    MHeadAtards,
    ResistanceVarels,
    LeakyVarels,
    GivenVarels,
    MResVarels,
    PhreaticVarels,
    ResistanceArels,
    LeakyArels,
    GivenArels,
    MResArels,
    LineSinks,
    StringGeometries,
    CurviStrings,
    Doublets,
    DensityPoints,
    WarelSequences,
};
inline constexpr int kNumReportLines = 29;

// The passes of IsNearGeometry, in their order.
enum class SnapPass {
    HighlightedNodes,
    HighlightedSides,
    SelectedDoubletEnds,
    DoubletEnds,
    Nodes,
    Sides,
};

// The result of writing a model script: on failure the text to show under "Error"; the file
// that was there before is then untouched.
struct ScriptResult {
    bool ok = true;
    std::string error;
};

class ArrayContainer_c {
  public:
    ArrayContainer_c();
    // Releases the container's own arrays and the wells it owns; the model objects the other
    // families hold are left alone.
    virtual ~ArrayContainer_c();
    ArrayContainer_c(const ArrayContainer_c&) = delete;
    ArrayContainer_c& operator=(const ArrayContainer_c&) = delete;

    // Engine synchronisation.
    // Pushes every family whose change flag is set; "# T" + count + " arrays->ToZYFON()". The
    // families' checks before their pushes show their messages when report is 1 (the frame's
    // push), not when the engine asks for a push in the middle of its input.
    void ToZYFON(int report = 1);
    // Rebuilds the families from the engine; "# F" + count + " arrays->FromZYFON()".
    void FromZYFON();
    // Whether any of the engine's sync markers is set.
    bool LElementsChangedInZYFON() const;
    int ToZYFONCount() const { return m_toZYFONCount; }
    int FromZYFONCount() const { return m_fromZYFONCount; }

    // Drawing.
    virtual void Draw();
    void Redraw();
    void CollectCurrentLayerElements();
    void DrawLayerLayouts();
    void SetLayoutKind(int) {}
    void OnViewReset() {}
    // The next show of each object dialog centres it again.
    void ResetFlags();
    static double GetSamplingLength() { return 10.0; }

    // Model scripts. Each writes a new file next to the path, checks every write and the close,
    // and only then puts it in the path's place; then reports the counts on the console.
    ScriptResult WriteModelFile(const char* path);
    ScriptResult WriteSelectedModelFile(const char* path);
    // The "given" block: ponds, rain, uniform flow.
    void WriteAquiferGivenBlock(std::FILE* file);
    // Whether there is a model to lose: a defined layer, a polygon, an element of any family, a
    // reference point, given flow, or what the engine alone holds (double-root elements, Bessel
    // wells, measured heads, superblock boxes, curvilinear strings not read back).
    bool HoldsModel();
    // What the engine holds that a model script has no lines for (double-root elements, Bessel
    // wells, measured heads, superblock boxes), counted in words ("2 double-root elements"); empty
    // when there is none.
    std::string EngineOnlyObjects() const;
    // A line the engine writes into the script being written (nothing when none is).
    void WriteModelLine(std::string_view line);
    // The family writers note each object they write into a script under its line of the
    // console report, so that the report counts what the file holds.
    void NoteWritten(ReportLine line, int count = 1);

    // Selection and deletion.
    int SelectContents();
    void DeleteSelected();
    void ClearSelection();
    int DeleteElement(AEMObject_c* object);
    void SelectElement(AEMObject_c* object);
    void DrawSelection();
    int IsNearGeometry(std::complex<double>* point, double tolerance);

    // The error set: objects in it are drawn in colour 12 and left out of every push.
    void AddToErrorSet(AEMObject_c* object);
    void RemoveFromErrorSet(AEMObject_c* object);
    int IsInErrorSet(const AEMObject_c* object) const;
    // Removes the object without drawing anything: for a destructor whose kind is gone
    // already, so that the object can no longer say where it lies.
    void DropFromErrorSet(const AEMObject_c* object);
    void RedrawErrorSet();
    int ErrorSetCount() const { return m_errorSet.GetCount(); }
    // Whether the last push of the object's family left it out (it was in the error set), so
    // that the engine does not hold it: a read-back keeps it.
    bool IsLeftOut(const AEMObject_c* object) const;
    // The engine emptied its model: nothing it lacks is kept through the next read-back.
    void ForgetLeftOut();
    // The polygon of a key, or null.
    Polygon_c* FindPolygonByKey(const std::string& key) const;

    // Objects the engine refused when they were pushed: they go into the error set, so that they
    // are drawn in the error colour, left out of the next pushes (and kept through read-backs)
    // and left out of saved files, until an edit takes them out of the set and they are pushed
    // again. The engine's lines are shown to the user once the push is done.
    void RefusedByEngine(AEMObject_c* object, const std::vector<std::string>& engineLines);
    // The engine took the object: it is no longer refused.
    void AcceptedByEngine(AEMObject_c* object);
    bool IsRefusedByEngine(const AEMObject_c* object) const;
    int NumRefusedByEngine() const { return static_cast<int>(m_refused.size()); }
    // Takes the object out of the error set unless the engine refused it: for the checks before a
    // push, which take out what passes them.
    void ReleaseFromCheck(AEMObject_c* object);
    // Shows the refusals gathered since the last call in one "Error" message.
    void ShowEngineRefusals();

    // Reference points (reference_container.h), one per layer.
    ReferenceContainer_c& ReferencePoints() { return m_referencePoints; }
    const ReferenceContainer_c& ReferencePoints() const { return m_referencePoints; }

    // Polygons and the bounding polygon (polygon_container.h).
    PolygonContainer_c& Polygons() { return m_polygons; }
    const PolygonContainer_c& Polygons() const { return m_polygons; }

    // Aquifers (aquifer_container.h): the global aquifer of each layer and the
    // inhomogeneities.
    AquiferContainer_c& Aquifers() { return m_aquifers; }
    const AquiferContainer_c& Aquifers() const { return m_aquifers; }
    // Wells (well_container.h): the four kinds' lists and what the container does with them.
    WellContainer_c& Wells() { return m_wells; }
    const WellContainer_c& Wells() const { return m_wells; }

    // Aquitard points (aquitard_container.h): the five kinds' lists and what the container does
    // with them.
    AquitardContainer_c& Aquitards() { return m_aquitards; }
    const AquitardContainer_c& Aquitards() const { return m_aquitards; }

    // Density points (density_container.h): mirrors of the engine's variable-density points.
    DensityContainer_c& DensityPoints() { return m_densityPoints; }
    const DensityContainer_c& DensityPoints() const { return m_densityPoints; }

    // Doublets (doublet_container.h): mirrors of the engine's doublets.
    DoubletContainer_c& Doublets() { return m_doublets; }
    const DoubletContainer_c& Doublets() const { return m_doublets; }

    // Well areas (wellarea_container.h): the sequences of the given wells.
    WellAreaContainer_c& WellAreas() { return m_wellAreas; }
    const WellAreaContainer_c& WellAreas() const { return m_wellAreas; }

    // Variable-strength area elements (varel_container.h) and area elements
    // (areasink_container.h): the five kinds' lists, VARELs and ARELs of a kind in one list, and
    // what the container does with them.
    VarelContainer_c& Varels() { return m_varels; }
    const VarelContainer_c& Varels() const { return m_varels; }
    AreaSinkContainer_c& AreaSinks() { return m_areaSinks; }
    const AreaSinkContainer_c& AreaSinks() const { return m_areaSinks; }

    // Curvilinear strings (curvilinear_container.h): the strings in order of creation and what
    // the container does with them.
    CurvilinearContainer_c& Curvilinear() { return m_curviStrings; }
    const CurvilinearContainer_c& Curvilinear() const { return m_curviStrings; }

    // Line sinks (linesink_container.h): they live in the engine only.
    LineSinkContainer_c& LineSinks() { return m_lineSinks; }

  private:
    friend class LeftOutPass;

    // The family table and the families' orders (container_families.h).
    friend struct FamilyTable;

    ScriptResult WriteScript(const char* path, bool selectedOnly);
    void WriteBlocks(bool selectedOnly);
    // The engine's window, the given block, the density settings and the modules' settings that
    // no object writes.
    void WriteModelSettings();
    void ReportScript(const char* path, bool selectedOnly);

    // The polygons, before the error set.
    PolygonContainer_c m_polygons{*this};

    // Whether the object is on the current layer and side.
    static bool IsOnCurrentLayer(const AEMObject_c* object);

    std::FILE* m_outputFile = nullptr;             // the model script being written
    std::array<int, kNumReportLines> m_written{};  // objects written into it, per report line
    bool m_syncBusy = false;                       // a push or a pull runs
    int m_toZYFONCount = 0;
    int m_fromZYFONCount = 0;
    InfArray<AEMObject_c*> m_errorSet{10, nullptr};
    // The objects the last push of their family left out (error_set.cpp); entries of objects
    // deleted since are dropped at the next read-back.
    std::vector<const AEMObject_c*> m_leftOut;
    // The objects the engine refused (all in the error set), and the refusals not shown yet.
    std::vector<const AEMObject_c*> m_refused;
    std::vector<std::pair<const AEMObject_c*, std::string>> m_refusalsToShow;
    ReferenceContainer_c m_referencePoints{*this};
    AquiferContainer_c m_aquifers{*this};
    // The wells, after the error set: they leave it when the container deletes them.
    WellContainer_c m_wells{*this};
    // The aquitard points, after the error set as the wells.
    AquitardContainer_c m_aquitards{*this};
    // The well areas, which hang on the wells.
    WellAreaContainer_c m_wellAreas{*this};

    // Density points and doublets, after the error set: they leave it when they are deleted.
    DensityContainer_c m_densityPoints{*this};
    DoubletContainer_c m_doublets{*this};

    // Varels, after the error set: they leave it when the container deletes them; the area
    // sinks are among them.
    VarelContainer_c m_varels{*this};
    AreaSinkContainer_c m_areaSinks{*this};

    // Curvilinear strings, after the error set: they leave it when they are deleted.
    CurvilinearContainer_c m_curviStrings{*this};
    LineSinkContainer_c m_lineSinks;
};

// One pass over the objects of a family that a push can leave out. After a push that ran it
// records which of them the push left out (those in the error set then): the engine does not
// hold them. Before the read-backs it takes those out of their lists, and out of their polygons
// when the engine's polygons are read back (which deletes every polygon with its elements), so
// that each read-back rebuilds its lists from what the engine holds; after the read-backs it puts
// them back where they were, in their polygons of the same key. The objects stay in the error set
// throughout and are pushed once their error is mended.
class LeftOutPass {
  public:
    enum class Step { Record, Take, Return };

    LeftOutPass(ArrayContainer_c& container, Step step, bool polygonsRebuilt = false)
        : m_container(container), m_step(step), m_polygonsRebuilt(polygonsRebuilt) {}

    Step GetStep() const { return m_step; }
    void SetStep(Step step) { m_step = step; }
    bool PolygonsRebuilt() const { return m_polygonsRebuilt; }

    // A kind's lists; pushedAnyway tells the objects its push hands over in error or not.
    template <typename T, int Slots, typename Pushed = std::nullptr_t>
    void List(WellKind<T, Slots>& kind, Pushed pushedAnyway = nullptr);
    // An owned array of objects.
    template <typename T, typename Pushed = std::nullptr_t>
    void List(InfArray<T*>& array, Pushed pushedAnyway = nullptr);

    // Record: whether the push left the object out.
    void Note(const AEMObject_c* object, bool leftOut);
    // Take: the element leaves its polygon when the polygons are read back; Return: it joins
    // the polygon of the same key again, false (element deleted) when there is none.
    void TakeFromPolygon(PolyElement_c* element);
    bool ReturnToPolygon(PolyElement_c* element);
    // The objects taken, kept left out after the pass.
    void Held(const AEMObject_c* object) { m_held.push_back(object); }
    void Forget(const AEMObject_c* object) { std::erase(m_held, object); }
    // Return: the kind is full; the user is told that the object goes.
    void NoRoomFor(const AEMObject_c* object);
    const std::vector<const AEMObject_c*>& HeldObjects() const { return m_held; }
    // Take: an object that hangs on another (a well-area sequence on its well) leaves it; the
    // owner's layer and place find it again. Return: those objects, once.
    struct Carried {
        AEMObject_c* object;
        AEMObject_c* owner;
        int layer;
        std::complex<double> position;
    };
    void Carry(const Carried& carried) {
        m_carried.push_back(carried);
        Held(carried.object);
    }
    std::vector<Carried> TakeCarried() { return std::exchange(m_carried, {}); }
    // Return: whether an object put back since the last call is out of the error set by now,
    // so that its family has to be pushed.
    bool TakeMended() { return std::exchange(m_mended, false); }

  private:
    struct Entry {
        const void* list;
        int index;
        AEMObject_c* object;
    };
    // The entries of the list in ascending order of index.
    std::vector<Entry> TakenFrom(const void* list) const;

  public:
    // Return: notes whether the object put back is out of the error set by now.
    void ReturnElement(const AEMObject_c* object);

  private:
    ArrayContainer_c& m_container;
    Step m_step;
    bool m_polygonsRebuilt;
    bool m_mended = false;
    std::vector<Entry> m_taken;
    std::vector<Carried> m_carried;
    std::vector<const AEMObject_c*> m_held;
    std::vector<std::pair<const PolyElement_c*, std::string>> m_polygonKeys;
};

namespace leftout {
// Whether a push leaves the object out: it is in the error set and its family's push does not
// hand it over anyway.
template <typename T, typename Pushed>
bool IsLeftOutBy(const ArrayContainer_c& container, const T* object, const Pushed& pushedAnyway) {
    if (container.IsInErrorSet(object) == 0) return false;
    if constexpr (std::is_same_v<Pushed, std::nullptr_t>) {
        return true;
    } else {
        return !pushedAnyway(object);
    }
}
}  // namespace leftout

template <typename T, int Slots, typename Pushed>
void LeftOutPass::List(WellKind<T, Slots>& kind, Pushed pushedAnyway) {
    if (m_step == Step::Record) {
        for (int i = 0; i < kind.all.count; ++i) {
            Note(kind.all[i], leftout::IsLeftOutBy(m_container, kind.all[i], pushedAnyway));
        }
    } else if (m_step == Step::Take) {
        for (int i = kind.all.count - 1; i >= 0; --i) {
            T* object = kind.all[i];
            if (!m_container.IsLeftOut(object)) continue;
            m_taken.push_back({&kind, i, object});
            Held(object);
            // The selected list keeps it: the read-back deselects what is selected.
            kind.layer.Remove(object);
            kind.all.Remove(object);
            if constexpr (std::is_base_of_v<PolyElement_c, T>) TakeFromPolygon(object);
        }
    } else {
        for (const Entry& entry : TakenFrom(&kind)) {
            T* object = static_cast<T*>(entry.object);
            if constexpr (std::is_base_of_v<PolyElement_c, T>) {
                if (!ReturnToPolygon(object)) {
                    kind.selected.Remove(object);
                    Forget(object);
                    delete object;
                    continue;
                }
            }
            if (kind.all.count >= Slots) {
                // No slot is left: the read-back filled the kind to its limit.
                kind.selected.Remove(object);
                NoRoomFor(object);
                delete object;
                continue;
            }
            const int at = std::min(entry.index, kind.all.count);
            for (int j = kind.all.count; j > at; --j) kind.all.slots[j] = kind.all.slots[j - 1];
            kind.all.slots[at] = object;
            ++kind.all.count;
            ReturnElement(object);
        }
    }
}

template <typename T, typename Pushed>
void LeftOutPass::List(InfArray<T*>& array, Pushed pushedAnyway) {
    if (m_step == Step::Record) {
        for (int i = 0; i < array.GetCount(); ++i) {
            Note(array[i], leftout::IsLeftOutBy(m_container, array[i], pushedAnyway));
        }
    } else if (m_step == Step::Take) {
        for (int i = array.GetCount() - 1; i >= 0; --i) {
            T* object = array[i];
            if (!m_container.IsLeftOut(object)) continue;
            m_taken.push_back({&array, i, object});
            Held(object);
            array.RemoveAt(i);
            if constexpr (std::is_base_of_v<PolyElement_c, T>) TakeFromPolygon(object);
        }
    } else {
        for (const Entry& entry : TakenFrom(&array)) {
            T* object = static_cast<T*>(entry.object);
            if constexpr (std::is_base_of_v<PolyElement_c, T>) {
                if (!ReturnToPolygon(object)) {
                    Forget(object);
                    delete object;
                    continue;
                }
            }
            array.InsertAt(object, std::min(entry.index, array.GetCount()));
            ReturnElement(object);
        }
    }
}

}  // namespace aem
