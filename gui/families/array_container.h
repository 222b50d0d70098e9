// The model container: the one ArrayContainer_c holds every model object the user edits, keeps
// per family the lists of all objects, of those on the current layer and of the selected ones,
// pushes the changed families to the engine (ToZYFON), rebuilds them after the engine changed
// them (FromZYFON), draws the model every frame, keeps the selection and the error set and
// writes the model as a model script.
//
// Families: every family (FamilyId) has one entry in the family table (container_families.h): its
// push, pull, drawing, script writing, selection and deletion, each slot named (kNoHook where the
// family has nothing to do), its engine markers, its script and report rows. Each
// operation walks the families in its own order (namespace orders there) and calls the slots that
// are present on the family's part. A family keeps its part of the container (its lists and what
// the operations do with them) and its entry in its own folder, as the wells do
// (elements/well/well_container.h); the container builds the part with itself as the part's host
// (FamilyHost) and the lower parts it needs, holds it, and names it in its table of parts; the
// family list names the entry.
#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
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
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/family_id.h"
#include "gui/model/geometry.h"
#include "gui/model/inf_array.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/window_parts.h"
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
class PolyAquifer_c;
class Polygon_c;
class ReferencePoint;
class Segment_c;

// The result of writing a model script: on failure the text to show under "Error"; the file
// that was there before is then untouched.
struct ScriptResult {
    bool ok = true;
    std::string error;
};

class ArrayContainer_c : public FamilyHost {
  public:
    ArrayContainer_c();
    // Every part deletes the objects it holds.
    ~ArrayContainer_c() override;
    ArrayContainer_c(const ArrayContainer_c&) = delete;
    ArrayContainer_c& operator=(const ArrayContainer_c&) = delete;

    // Engine synchronisation.
    // Pushes every family whose change flag is set; "# T" + count + " arrays->ToZYFON()". The
    // families' checks before their pushes show their messages when report is 1 (the frame's
    // push), not when the engine asks for a push in the middle of its input.
    void ToZYFON(int report = 1);
    // Rebuilds the families from the engine; "# F" + count + " arrays->FromZYFON()". While the
    // engine stays in a menu that may go on changing the families (menuOpen), their engine
    // markers and change flags stay as they are: a menu marks its family when it is entered, not
    // at each element it stores, so the next read-back still takes what it does next.
    void FromZYFON(bool menuOpen = false);
    // A push or a read-back runs.
    bool IsSyncing() const { return m_syncBusy; }
    // Whether any of the engine's sync markers is set.
    bool LElementsChangedInZYFON() const;
    int ToZYFONCount() const { return m_toZYFONCount; }
    int FromZYFONCount() const { return m_fromZYFONCount; }

    // Drawing.
    void Draw() override;
    void Redraw();
    void CollectCurrentLayerElements();
    void DrawLayerLayouts();
    // The next show of each object dialog centres it again.
    void ResetFlags();
    static double GetSamplingLength() { return kSamplingLength; }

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
    void NoteWritten(ReportLine line, int count = 1) override;

    // Selection and deletion.
    int SelectContents();
    // Whether a family holds a selected object that DeleteSelected deletes.
    bool HoldsSelection();
    void DeleteSelected();
    void ClearSelection();
    int DeleteElement(AEMObject_c* object) override;
    void SelectElement(AEMObject_c* object) override;
    void DrawSelection();
    int IsNearGeometry(std::complex<double>* point, double tolerance) override;

    // The error set: objects in it are drawn in colour 12 and left out of every push.
    void AddToErrorSet(AEMObject_c* object) override;
    void RemoveFromErrorSet(AEMObject_c* object) override;
    int IsInErrorSet(const AEMObject_c* object) const override;
    std::vector<AEMObject_c*> ErrorSetMembers() const override;
    // Removes the object without drawing anything: for a destructor whose kind is gone
    // already, so that the object can no longer say where it lies.
    void DropFromErrorSet(const AEMObject_c* object) override;
    void RedrawErrorSet();
    int ErrorSetCount() const { return m_errorSet.GetCount(); }
    // Whether the last push of the object's family left it out (it was in the error set), so
    // that the engine does not hold it: a read-back keeps it.
    bool IsLeftOut(const AEMObject_c* object) const override;
    // The engine emptied its model: nothing it lacks is kept through the next read-back.
    void ForgetLeftOut();

    // Objects the engine refused when they were pushed: they go into the error set, so that they
    // are drawn in the error colour, left out of the next pushes (and kept through read-backs)
    // and left out of saved files, until an edit takes them out of the set and they are pushed
    // again. The engine's lines are shown to the user once the push is done.
    void RefusedByEngine(AEMObject_c* object, const std::vector<std::string>& engineLines) override;
    // The engine took the object: it is no longer refused.
    void AcceptedByEngine(AEMObject_c* object) override;
    bool IsRefusedByEngine(const AEMObject_c* object) const override;
    int NumRefusedByEngine() const { return static_cast<int>(m_refused.size()); }
    // Takes the object out of the error set unless the engine refused it: for the checks before a
    // push, which take out what passes them.
    void ReleaseFromCheck(AEMObject_c* object) override;
    // Shows the refusals gathered since the last call in one "Error" message.
    void ShowEngineRefusals();

    // The window's parts, which the container hands on to its families: the view attaches them
    // and takes them back (none) before it closes them.
    void AttachWindow(const WindowParts& parts) { m_window = parts; }
    ModelValues* GetValues() const override { return m_window.values; }
    Canvas* GetCanvas() const override { return m_window.canvas; }
    ViewPort* GetViewPort() const override { return m_window.viewPort; }
    ConsolePort* GetConsole() const override { return m_window.console; }
    std::deque<AEMObject_c*>* GetDialogQueue() const override { return m_window.dialogs; }
    int SnapTo(SnapPass pass, std::complex<double>* point, double tolerance) override;
    void RecheckAfterEdit(FamilyId edited) override;
    // The families' checks run silently before a command typed in the console
    // (FamilyWalks::commandCheck).
    void CheckBeforeCommand();
    bool CanAdd(const char* kind, Polygon_c* polygon, int adding) override;
    bool PolygonNodesFit(const Polygon_c* polygon) override;
    // The part of the family, which the family's slots take.
    FamilyPart& PartOf(FamilyId id) { return *m_parts[static_cast<std::size_t>(id)]; }

    // Reference points (reference_container.h), one per layer.
    ReferenceContainer_c& ReferencePoints() { return m_referencePoints; }
    const ReferenceContainer_c& ReferencePoints() const { return m_referencePoints; }

    // Polygons and the bounding polygon (polygon_container.h).
    PolygonContainer_c& Polygons() override { return m_polygons; }
    const PolygonContainer_c& Polygons() const override { return m_polygons; }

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
    // The table of parts from (family, part) pairs.
    static std::array<FamilyPart*, kFamilyIdLimit> PartTable(
        std::initializer_list<std::pair<FamilyId, FamilyPart*>> parts) {
        std::array<FamilyPart*, kFamilyIdLimit> table{};
        for (const auto& [id, part] : parts) table[static_cast<std::size_t>(id)] = part;
        return table;
    }

    // The family table and the families' orders (container_families.h).
    friend struct FamilyTable;

    // After a read-back: the engine's markers of each family read back, and its change flag.
    void ClearReadBackMarkers();
    ScriptResult WriteScript(const char* path, bool selectedOnly);
    void WriteBlocks(bool selectedOnly);
    // The engine's window, the given block, the density settings and the modules' settings that
    // no object writes.
    void WriteModelSettings();
    void ReportScript(const char* path, bool selectedOnly);

    // Whether the object is on the current layer and side.
    bool IsOnCurrentLayer(const AEMObject_c* object) const;

    WindowParts m_window;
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
    // The parts own their objects and go in the reverse order: the polygons after the error set
    // (they leave it when they go) and before the families whose elements lie in them (which
    // leave their polygons when they go).
    PolygonContainer_c m_polygons{*this};
    ReferenceContainer_c m_referencePoints{*this};
    AquiferContainer_c m_aquifers{*this, m_polygons};
    // The wells, after the error set: they leave it when the container deletes them.
    WellContainer_c m_wells{*this, m_polygons};
    // The aquitard points, after the error set as the wells.
    AquitardContainer_c m_aquitards{*this, m_polygons};
    // The well areas, which hang on the wells.
    WellAreaContainer_c m_wellAreas{*this, m_polygons, m_wells};

    // Density points and doublets, after the error set: they leave it when they are deleted.
    DensityContainer_c m_densityPoints{*this};
    DoubletContainer_c m_doublets{*this, m_aquifers};

    // Varels, after the error set: they leave it when the container deletes them; the area
    // sinks are among them.
    VarelContainer_c m_varels{*this, m_polygons};
    AreaSinkContainer_c m_areaSinks{*this, m_polygons, m_varels};

    // Curvilinear strings, after the error set: they leave it when they are deleted.
    CurvilinearContainer_c m_curviStrings{*this, m_polygons};
    LineSinkContainer_c m_lineSinks{*this};

    // Each family's part, by family number.
    const std::array<FamilyPart*, kFamilyIdLimit> m_parts = PartTable({
        {FamilyId::LineSinks, &m_lineSinks},
        {FamilyId::BoundingPolygon, &m_polygons},
        {FamilyId::Polygons, &m_polygons},
        {FamilyId::Wells, &m_wells},
        {FamilyId::Varels, &m_varels},
        {FamilyId::Aquitards, &m_aquitards},
        {FamilyId::Curvilinear, &m_curviStrings},
        {FamilyId::Doublets, &m_doublets},
        {FamilyId::Aquifers, &m_aquifers},
        {FamilyId::Density, &m_densityPoints},
        {FamilyId::WellAreas, &m_wellAreas},
        {FamilyId::ReferencePoints, &m_referencePoints},
    });
};

}  // namespace aem
