// The model container: the one ArrayContainer_c holds every model object the user edits, keeps
// per family the lists of all objects, of those on the current layer and of the selected ones,
// pushes the changed families to the engine (ToZYFON), rebuilds them after the engine changed
// them (FromZYFON), draws the model every frame, keeps the selection and the error set and
// writes the model as a model script.
//
// Families: every family that is built has one entry in the family table (container_families.h):
// its push, pull, drawing, script writing, selection and deletion, each slot named (kNoHook where
// the family has nothing to do). Each operation walks the families in its own order (namespace
// orders there) and calls the slots that are present; a family without an entry takes part in
// none, except that the push pass clears its change flag, so that an edit of an object the
// container does not hold yet is not pushed again on every frame. A family moved out of this
// class keeps its part of the container (its lists and what the operations do with them) and its
// entry in its own folder, as the wells do (elements/well/well_container.h); the container holds
// the part and the table lists the entry.
#pragma once

#include <algorithm>
#include <complex>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/model/element_classes.h"
#include "gui/model/inf_array.h"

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
class Warel_c;

// The density points and the doublets the container owns: deleted with it.
struct DensityPointArray : InfArray<Density_c*> {
    DensityPointArray() : InfArray<Density_c*>(10, nullptr) {}
    ~DensityPointArray() override;
    DensityPointArray(const DensityPointArray&) = delete;
    DensityPointArray& operator=(const DensityPointArray&) = delete;
};
struct DoubletArray : InfArray<Doublet_c*> {
    DoubletArray() : InfArray<Doublet_c*>(10, nullptr) {}
    ~DoubletArray() override;
    DoubletArray(const DoubletArray&) = delete;
    DoubletArray& operator=(const DoubletArray&) = delete;
};

// The container's families, each with the change flag of ModelValues its push clears.
enum class FamilyId {
    BoundingPolygon,
    Polygons,
    Wells,
    Aquitards,
    WellAreas,
    Varels,
    Curvilinear,
    Aquifers,
    Doublets,
    Density,
    ReferencePoints,
    LineSinks,
};
inline constexpr int kNumFamilies = 12;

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

    // The bounding polygon.
    BoundingPolygon_c* GetBoundingPolygon() const { return m_boundingPolygon; }
    void ReadBoundingPolygon(const std::complex<double>* points, int count, const int* key,
                             int keyLength, int flag);
    void GetBoundingPolygonData(std::complex<double>* points, int* count, int* key, int* keyLength,
                                int* flag) const;
    void DrawBoundingPolygon();
    void DeleteBoundingPolygon();

    // Reference points, one per layer.
    ReferencePoint* NewReferencePoint();
    int NumReferencePoints() const { return m_referencePoints.GetCount(); }
    ReferencePoint* GetReferencePoint(int i) const { return m_referencePoints.At(i); }
    int RemoveReferencePoint(ReferencePoint* point);
    void DeleteReferencePoint(ReferencePoint* point);
    ReferencePoint* GetReferencePointOfLayer(int layer) const;
    bool HasReferencePointOnLayer(int layer) const;
    void ReferencePointsFromZYFON();
    void PutReferencePoints();
    int DrawReferencePoints();
    void WriteReferencePoints(std::FILE* file, int layer);

    // Polygons. Slots 0 .. NumPolygons() - 1 hold the model's polygons; the slot after them may
    // hold the polygon the new-polygon tool is drawing (not counted). The highlight list holds
    // counted polygons, each once, each selected.
    static constexpr int kPolygonSlots = 3501;
    static constexpr int kMaxPolygons = 3500;
    bool CanAddPolygon(int extra);
    int AllocatePolygons(int first, int last);
    Polygon_c* NewPolygon(const std::complex<double>* nodes, int count, const char* key);
    int RemovePolygon(Polygon_c* polygon);
    void DeletePolygon(Polygon_c* polygon);
    void DeleteHighlightedPolygons();
    void PolygonsFromZYFON();
    void PutPolygons();
    int DrawPolygons();
    int NumPolygons() const { return m_numPolygons; }
    // Slot i, the spare slot included; null outside the slots.
    Polygon_c* GetPolygon(int i) const;
    // The polygon in the spare slot joins the counted polygons.
    void CountSparePolygon();
    int NumHighlightedPolygons() const { return m_numHighlightedPolygons; }
    Polygon_c* GetHighlightedPolygon(int i) const;
    int GetPolygonIndex(const Polygon_c* polygon) const;
    bool HasNonArelPolygons() const;
    bool HasSelectedNonArelPolygons() const;
    int NumArelPolygons() const;
    // The engine's number (from 1) the polygon got at the last push or read-back, 0 when none;
    // and the polygon that holds an engine number.
    int EnginePolygonNumber(const Polygon_c* polygon) const;
    Polygon_c* PolygonOfEngineNumber(int number) const;
    void WritePolygons(std::FILE* file);
    void WriteSelectedPolygons(std::FILE* file);
    // The lines of an area-element group: nothing when no listed element lies on the layer and
    // side; else "  layer %d", the first such element's side name, then for every polygon in
    // list order that carries listed elements of that level and is not an "AREL" polygon,
    // "  polygon %s" with its key, the keyword of its first listed element and the polygon's
    // elements of that element's kind and level (selectedOnly: the selected ones). The caller
    // writes the block's first line and its "  return".
    void WriteElementsByPolygon(std::FILE* file, int layer, int side, PolyElement_c* const* objects,
                                int count, int selectedOnly);
    std::string MakeUniquePolygonKey();
    bool IsPolygonKeyUnique(const char* key) const;
    bool ValidatePolygonKey(const char* key, const Polygon_c* polygon, int showMessage,
                            std::string* message);
    bool FixDuplicatePolygonKey(Polygon_c* polygon);
    // Snaps the point to a node of a highlighted polygon, else a side of one, else a node of any
    // polygon, else a side, else an end of a doublet of the current layer (of a selected one
    // first); 1 when it snapped.
    int SnapToPolygonGeometry(std::complex<double>* point, double tolerance);
    // Highlight and attachment.
    void HighlightPolygonAt(std::complex<double> point);
    int DrawHighlightedPolygonShapes();
    int DrawHighlightedPolygons();
    bool FindPolygonForNewElement(Polygon_c** out, std::complex<double> point, int mustBeInside,
                                  int showMessages);
    // Whether a polygon containing z carries an element of that display name, layer and side.
    int HasElementOfKindAt(const char* kindName, std::complex<double> z, int layer, int isTop);
    // Polygon counts against the engine's limits of a family ("QV", "Given Const VA", "AT").
    void CountPolygonsForKind(const char* family, int* polygons, int* nodes, int* sides);
    // After a node was added to a polygon: 1 when the area-element families stay in the
    // engine's limits.
    int CheckAreaElementPolygonNodes();

    // Aquifers: the global aquifer of each layer and the inhomogeneities, each bound to a
    // polygon and a layer.
    int NumInfAquifers() const { return m_infAquifers.GetCount(); }
    InfAquifer_c* GetInfAquifer(int i) const { return m_infAquifers.At(i); }
    InfAquifer_c* NewInfAquifer();
    InfAquifer_c* GetInfAquiferOfLayer(const int* layer) const;
    void PutInfAquifers();
    void InfAquifersFromZYFON();
    void WriteAquifers(std::FILE* file, int layer);
    int NumPolyAquifers() const { return m_polyAquifers.GetCount(); }
    PolyAquifer_c* GetPolyAquifer(int i) const { return m_polyAquifers.At(i); }
    int NumSelectedPolyAquifers() const;
    PolyAquifer_c* NewPolyAquifer();
    void RemovePolyAquifer(PolyAquifer_c* aquifer);
    void DeletePolyAquifer(PolyAquifer_c* aquifer);
    void DeleteSelectedPolyAquifers();
    int HasPolyAquiferOnLayer(int layer) const;
    int HasSelectedPolyAquiferOnLayer(int layer) const;
    int FindPolyAquiferAt(PolyAquifer_c** found, std::complex<double> point, double tolerance,
                          int layer) const;
    int SelectPolyAquiferAt(std::complex<double> point, double tolerance);
    // The engine's limits (4000 properties, 300 inhomogeneities); with report 1 an "Error"
    // message says which was reached.
    int IsAquiferPropertyLimitReached(int report) const;
    int IsAquiferPolygonLimitReached(int report) const;
    // Pushes every aquifer object when the aquifer flag is set; false when the engine found the
    // layer system inconsistent.
    bool PutAquifers();
    void PutPolyAquiferPolygons();
    void ResetAquifersInZYFON();
    bool CheckAquiferLayersInZYFON();
    void ClearAquiferSync();
    void PolyAquifersFromZYFON();
    void WritePolyAquifers(std::FILE* file, int layer);
    void WriteSelectedPolyAquifers(std::FILE* file, int layer);
    void DrawPolyAquifers();
    void DrawSelectedPolyAquifers();
    // Wells (well_container.h): the four kinds' lists and what the container does with them.
    WellContainer_c& Wells() { return m_wells; }
    const WellContainer_c& Wells() const { return m_wells; }

    // Aquitard points (aquitard_container.cpp): the five kinds' lists, the numbering of new points,
    // the limit test before the tool adds one, deletion, selection, the push (with the engine's
    // fit of the interpolants) and the read-back, drawing and the "atard" blocks.
    AtardKind<ATRes_c>& ResistanceATs() { return m_resistanceATs; }
    AtardKind<ATHead_c>& HeadATs() { return m_headATs; }
    AtardKind<ATLeaky_c>& LeakyATs() { return m_leakyATs; }
    AtardKind<ATMRes_c>& MResATs() { return m_mResATs; }
    AtardKind<ATMHead_c>& MHeadATs() { return m_mHeadATs; }
    int& AtardLabelCounter() { return m_numAtards; }
    int NumAtards() const;
    // New points with the defaults in slots first .. last; false (nothing made) when the slots
    // would take the five kinds beyond 4000 points.
    bool AllocateResistanceATs(int first, int last);
    bool AllocateHeadATs(int first, int last);
    bool AllocateLeakyATs(int first, int last);
    bool AllocateMResATs(int first, int last);
    bool AllocateMHeadATs(int first, int last);
    // Whether one more point (adding 1) of the kind in the polygon stays within the container's
    // and the engine's limits; a refusal says which in an "Error" message.
    bool CanAddAtard(const char* kindName, Polygon_c* polygon, int adding);
    void DeleteResistanceAT(ATRes_c* point);
    void DeleteHeadAT(ATHead_c* point);
    void DeleteLeakyAT(ATLeaky_c* point);
    void DeleteMResAT(ATMRes_c* point);
    void DeleteMHeadAT(ATMHead_c* point);
    void DeleteSelectedAtards();
    // The first point of the kind's current-layer list near the point toggles its selection; 1
    // when there was one.
    int SelectResistanceATAt(std::complex<double> point, double tolerance);
    int SelectHeadATAt(std::complex<double> point, double tolerance);
    int SelectLeakyATAt(std::complex<double> point, double tolerance);
    int SelectMResATAt(std::complex<double> point, double tolerance);
    int SelectMHeadATAt(std::complex<double> point, double tolerance);
    // When the aquitard flag is set: the engine's aquitard data replaced by every point outside
    // the error set, the interpolants fitted.
    void PutAtards();
    // The same on an engine module's request, the polygons first; only when resistance, head or
    // leaky points exist.
    void PutAtardsOnRequest();
    void AtardsFromZYFON();
    void DrawAtards();
    void DrawSelectedAtards();

    // Density points (density_container.cpp): mirrors of the engine's variable-density points.
    Density_c* NewDensityPoint();
    int NumDensityPoints() const { return m_densityPoints.GetCount(); }
    Density_c* GetDensityPoint(int i) const { return m_densityPoints.At(i); }
    int RemoveDensityPoint(Density_c* point);
    void DeleteDensityPoint(Density_c* point);
    void DensityPointsFromZYFON();
    void PutDensityPoints();
    void DrawDensityPoints();
    void DrawSelectedDensityPoints();
    int HasDensityPoints() const;
    int HasDensityPointsOnLayer(int layer) const;
    int HasSelectedDensityPointsOnLayer(int layer) const;
    // The engine's density settings, when some layer has a point.
    void WriteDensitySettings();
    // The layer's "vdens" block (of its selected points only); nothing without such a point.
    void WriteDensityPoints(std::FILE* file, int layer, bool selectedOnly = false);
    int NumSelectedDensityPoints() const;
    void DeselectDensityPoints();
    void DeleteSelectedDensityPoints();

    // Doublets (doublet_container.cpp): mirrors of the engine's doublets.
    Doublet_c* NewDoublet();
    int NumDoublets() const { return m_doublets.GetCount(); }
    Doublet_c* GetDoublet(int i) const { return m_doublets.At(i); }
    int RemoveDoublet(Doublet_c* doublet);
    void DeleteDoublet(Doublet_c* doublet);
    void DoubletsFromZYFON();
    void PutDoublets();
    // Puts the doublets that lie on no inhomogeneity of their layer into the error set and the
    // others out of it; with report 1 a count above 0 is shown. The count.
    int CheckOrphanDoublets(int report);
    int IsDoubletInside(PolygonBase_c* polygon, const Segment_c& segment, int layer);
    int IsDoubletPartlyInside(PolygonBase_c* polygon, const Segment_c& segment, int layer);
    void DrawDoublets();
    void DrawSelectedDoublets();
    int HasDoubletsOnLayer(int layer) const;
    int HasSelectedDoubletsOnLayer(int layer) const;
    // The layer's "doublet" block (of its selected doublets only); nothing while the
    // inhomogeneities generate their doublets.
    void WriteDoublets(std::FILE* file, int layer, bool selectedOnly = false);
    int NumSelectedDoublets() const;
    void DeselectDoublets();
    void DeleteSelectedDoublets();
    // Snaps the point to an end of a selected doublet of the current layer, else of any doublet
    // of the current layer; 1 when it snapped.
    int SnapToDoubletEnds(std::complex<double>* point, double tolerance);

    // Well areas (wellarea_container.cpp): the sequences of the given wells.
    Warel_c* NewWarel();
    void WarelsFromZYFON();
    void PutWarels();
    // Puts sequences with a gap or without their aquitard data into the error set and the others
    // out of it; with report 1 the counts are shown. Faulty elements plus wells with gaps.
    int CheckWarelSequences(int report);
    // The layer's "warel" block; for the selected objects, the messages about elements left
    // out.
    void WriteWarels(std::FILE* file, int layer, bool selectedOnly = false);
    int HasWarelSequencesOnLayer(int layer, bool selectedOnly = false) const;
    int NumWarels();
    int NumWarelSequences(bool selectedOnly = false) const;
    void DeleteSelectedWarels();

    // Variable-strength area elements (varel_container.cpp) and area elements
    // (areasink_container.cpp): five kinds' lists of at most 4001 objects together, VARELs and
    // ARELs of a kind in one list (an AREL is the element of a polygon keyed "AREL"); the numbering
    // of new ones, the limits, the push and the read-back, drawing, selection and the "varel" and
    // "arel" blocks.
    static constexpr int kMaxVarels = 4001;
    template <typename T>
    using VarelKind = WellKind<T, kMaxVarels>;
    VarelKind<QVRes_c>& ResistanceVAs() { return m_resistanceVAs; }
    VarelKind<QVLeaky_c>& LeakyVAs() { return m_leakyVAs; }
    VarelKind<QVGiven_c>& GivenVAs() { return m_givenVAs; }
    VarelKind<QVMRes_c>& MResVAs() { return m_mResVAs; }
    VarelKind<QVPhreaticStorage_c>& PhreaticVAs() { return m_phreaticVAs; }
    int& VarelLabelCounter() { return m_varelLabelCounter; }
    int NumVarels() const;
    bool AllocateResistanceVAs(int first, int last);
    bool AllocateLeakyVAs(int first, int last);
    bool AllocateGivenVAs(int first, int last);
    bool AllocateMResVAs(int first, int last);
    bool AllocatePhreaticVAs(int first, int last);
    int RemoveResistanceVA(QVRes_c* element);
    int RemoveLeakyVA(QVLeaky_c* element);
    int RemoveGivenVA(QVGiven_c* element);
    int RemoveMResVA(QVMRes_c* element);
    int RemovePhreaticVA(QVPhreaticStorage_c* element);
    void DeleteResistanceVA(QVRes_c* element);
    void DeleteLeakyVA(QVLeaky_c* element);
    void DeleteGivenVA(QVGiven_c* element);
    void DeleteMResVA(QVMRes_c* element);
    void DeletePhreaticVA(QVPhreaticStorage_c* element);
    bool SelectResistanceVAAt(std::complex<double> point, double tolerance);
    bool SelectLeakyVAAt(std::complex<double> point, double tolerance);
    bool SelectGivenVAAt(std::complex<double> point, double tolerance);
    bool SelectMResVAAt(std::complex<double> point, double tolerance);
    bool SelectPhreaticVAAt(std::complex<double> point, double tolerance);
    void DeleteSelectedVarels();
    bool IsGivenVA(const AEMObject_c* object) const;
    void PutVarels();
    void VarelsFromZYFON();
    void DrawVarels();
    void DrawSelectedVarels();
    // Whether one more element of the kind ("Resistance VA", "Leaky VA", "Given VA",
    // "M-Resistance VA") on the polygon fits the engine's limits (adding 1), or whether the
    // present model does (no polygon, adding 0); a refusal shows the limit's message.
    bool CanAddVarel(const char* kind, Polygon_c* polygon, int adding);
    bool CanAddVarelToPolygon(Polygon_c* polygon, int adding);
    // Puts the elements whose aquitard settings cannot be met into the error set and takes the
    // others out; the number in error (report 1: a message when there are any).
    int CheckVarelAquitardDefaults(int report);
    void WriteVarels(std::FILE* file, int layer, bool selectedOnly);
    void PutArels();
    void ArelsFromZYFON();
    int NumArels() const;
    int NumResistanceArels(bool selectedOnly = false) const;
    int NumLeakyArels(bool selectedOnly = false) const;
    int NumGivenArels(bool selectedOnly = false) const;
    int NumMResArels(bool selectedOnly = false) const;
    void WriteArels(std::FILE* file, int layer, bool selectedOnly);

    // Curvilinear strings (curvilinear_container.cpp): the list of strings in order of creation,
    // the engine's five limits, the push and the read-back, drawing, the "string" and "curel"
    // blocks, the hit tests of the curvilinear tools and the string keys.
    int NumCurviStrings() const { return m_curviStrings.GetCount(); }
    CurviString_c* GetCurviString(int i) const { return m_curviStrings.At(i); }
    int NumCurviStringsOnLayer(int layer) const;
    int NumSelectedCurviStrings() const;
    int NumSelectedCurviStringsOnLayer(int layer) const;
    int HasCurviStrings() const { return NumCurviStrings() > 0 ? 1 : 0; }
    int HasCurviStringsOnLayer(int layer) const;
    int HasSelectedCurviStrings() const;
    int HasSelectedCurviStringsOnLayer(int layer) const;
    int GetCurviStringIndex(const CurviString_c* s) const;
    CurviString_c* CreateCurviString();
    CurviString_c* NewCurviString();
    int RemoveCurviString(CurviString_c* s);
    void DeleteCurviString(CurviString_c* s);
    void DeleteEmptyCurviStrings();
    void DeleteSelectedCurviElements();
    void DeleteSelectedStringData();
    void PutCurviStrings();
    // One push of the strings that are not in the error set; false when the engine refused one
    // (the push stops there).
    bool PushCurviStrings();
    void CurviStringsFromZYFON();
    int CheckCurviLimits(int showMessage);
    int DrawCurviStrings();
    int DrawSelectedCurviStrings();
    void WriteStringGeometries(std::FILE* file);
    void WriteSelectedStringGeometries(std::FILE* file);
    void WriteCurviStrings(std::FILE* file, int layer);
    void WriteSelectedCurviStrings(std::FILE* file, int layer);
    int ToggleCurviElementAt(std::complex<double> point, double tol);
    int ToggleStringDataAt(std::complex<double> point, double tol);
    int FindCurviNodeAt(std::complex<double> point, std::complex<double>* node, double tol);
    int FindStringDataAt(CU_c** found, std::complex<double> point, double tol);
    int FindCurviElementForTool(CurviElement_c** found, std::complex<double> point, double tol,
                                int kind, int layer, int showMessage);
    std::string NewStringKey();
    std::string MakeUniqueStringKey(const std::string& key);
    std::string MergedStringKey(const std::string& key1, const std::string& key2);
    bool IsStringKeyUnique(const std::string& key) const;
    // The key is upper-cased in place; on refusal the reason goes to message.
    int ValidateStringKey(std::string* key, const CurviString_c* s, std::string* message);
    // The element the "+S" tool is drawing, drawn with the model while "+S" is current.
    void SetNewCurviString(CurviElement_c* element) { m_newCurviElement = element; }
    CurviElement_c* GetNewCurviString() const { return m_newCurviElement; }

  private:
    friend class LeftOutPass;

    // The family table and the families' orders (container_families.h).
    friend struct FamilyTable;

    ScriptResult WriteScript(const char* path, bool selectedOnly);
    void WriteBlocks(bool selectedOnly);
    void ReportScript(const char* path, bool selectedOnly);

    // The bounding polygon's and the line sinks' hooks.
    void WriteBoundingPolygonBlock(std::FILE* file, ScriptBlock block, int layer,
                                   bool selectedOnly);
    void WriteLineSinks(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountLineSinks(ReportLine line, bool selectedOnly);

    // The reference points' hooks.
    int DeleteReferencePointHook(AEMObject_c* object);
    void WriteReferencePointBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountReferencePoints(ReportLine line, bool selectedOnly);
    void ResetReferencePointDialog();
    void DrawReferencePointsHook() { DrawReferencePoints(); }

    // The polygons' hooks.
    void DrawPolygonsHook() { DrawPolygons(); }
    void DrawSelectedPolygonsHook() { DrawHighlightedPolygonShapes(); }
    void ClearPolygonHighlight();
    void SelectHighlightedPolygonContents();
    int DeletePolygonHook(AEMObject_c* object);
    void WritePolygonBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountPolygonsHook(ReportLine line, bool selectedOnly);
    int SnapToPolygons(SnapPass pass, std::complex<double>* point, double tolerance);
    void ResetPolygonDialog();
    void RemoveHighlightEntry(int i);

    int m_numPolygons = 0;
    Polygon_c* m_polygons[kPolygonSlots]{};
    int m_numHighlightedPolygons = 0;
    Polygon_c* m_highlightedPolygons[kPolygonSlots]{};
    InfArray<Polygon_c*> m_enginePolygons{100, nullptr};  // engine number k at k - 1

    // The aquifers' hooks.
    void PutAquifersHook() { PutAquifers(); }
    void AquifersFromZYFON();
    void DeselectPolyAquifers();
    int DeletePolyAquiferHook(AEMObject_c* object);
    void SelectPolyAquiferHook(AEMObject_c* object);
    void WriteAquiferBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountAquifers(ReportLine line, bool selectedOnly);
    void ResetAquiferDialogs();
    void LeftOutPolyAquifers(LeftOutPass& pass);
    // The inhomogeneity block's lines below "aquifer": per polygon of the layer's
    // inhomogeneities, its key and their lines.
    void WritePolyAquiferLayer(std::FILE* file, int layer, bool selectedOnly);
    // The aquitard points' hooks.
    void CollectCurrentLayerAtards();
    void ClearAtardSelection();
    int DeleteAtardHook(AEMObject_c* object);
    void SelectAtardHook(AEMObject_c* object);
    void WriteAtardBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    template <typename T>
    void WriteAtardKind(std::FILE* file, AtardKind<T>& kind, int layer, int isTop,
                        bool selectedOnly);
    int CountAtards(ReportLine line, bool selectedOnly);
    void ResetAtardDialogs();
    void LeftOutAtards(LeftOutPass& pass);
    void PutAtardPoints();

    // The density points' hooks.
    int DeleteDensityHook(AEMObject_c* object);
    void WriteDensityBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountDensityPoints(ReportLine line, bool selectedOnly);
    void LeftOutDensityPoints(LeftOutPass& pass);

    // The doublets' hooks.
    int DeleteDoubletHook(AEMObject_c* object);
    void WriteDoubletBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountDoublets(ReportLine line, bool selectedOnly);
    int SnapDoubletEnds(SnapPass pass, std::complex<double>* point, double tolerance);
    void LeftOutDoublets(LeftOutPass& pass);
    int IsDoubletWithin(PolygonBase_c* polygon, const Segment_c& segment, int layer, bool partly);

    // The well areas' hooks.
    void WriteWarelBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountWarels(ReportLine line, bool selectedOnly);
    bool WritesWarelsOf(GivenWell_c* well, int layer, bool selectedOnly) const;
    void LeftOutWarels(LeftOutPass& pass);

    // The varels' hooks.
    void CollectCurrentLayerVarels();
    void ClearVarelSelection();
    int DeleteVarelHook(AEMObject_c* object);
    void SelectVarelHook(AEMObject_c* object);
    void WriteVarelBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    template <typename T>
    void WriteVarelKind(std::FILE* file, const VarelKind<T>& kind, int layer, int top,
                        bool selectedOnly);
    // New objects in the kind's slots first .. last within the varels' total; GrowVarelKind: up
    // to n objects, a refusal ends the program.
    template <typename T>
    bool AllocateVarels(VarelKind<T>& kind, int first, int last);
    template <typename T>
    void GrowVarelKind(VarelKind<T>& kind, int n);
    // Grows each kind the engine holds, in the order of the walk, to its count.
    void GrowEngineVarelKinds(const int (&counts)[4]);
    int CountVarels(ReportLine line, bool selectedOnly);
    void LeftOutVarels(LeftOutPass& pass);

    // The curvilinear strings' hooks.
    int CheckCurviLimitsHook(int report) { return CheckCurviLimits(report); }
    void DrawCurviStringsHook();
    void DrawSelectedCurviStringsHook() { DrawSelectedCurviStrings(); }
    void DeselectCurviStrings();
    void DeleteSelectedCurviHook();
    int DeleteCurviStringHook(AEMObject_c* object);
    void WriteCurviBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountCurviStrings(ReportLine line, bool selectedOnly);
    void ResetCurviDialogs();
    void LeftOutCurviStrings(LeftOutPass& pass);

    // Whether the object is on the current layer and side.
    static bool IsOnCurrentLayer(const AEMObject_c* object);

    std::FILE* m_outputFile = nullptr;  // the model script being written
    BoundingPolygon_c* m_boundingPolygon = nullptr;
    bool m_syncBusy = false;  // a push or a pull runs
    int m_toZYFONCount = 0;
    int m_fromZYFONCount = 0;
    InfArray<AEMObject_c*> m_errorSet{10, nullptr};
    // The objects the last push of their family left out (error_set.cpp); entries of objects
    // deleted since are dropped at the next read-back.
    std::vector<const AEMObject_c*> m_leftOut;
    // The objects the engine refused (all in the error set), and the refusals not shown yet.
    std::vector<const AEMObject_c*> m_refused;
    std::vector<std::pair<const AEMObject_c*, std::string>> m_refusalsToShow;
    InfArray<ReferencePoint*> m_referencePoints{10, nullptr};
    InfArray<InfAquifer_c*> m_infAquifers{10, nullptr};
    InfArray<PolyAquifer_c*> m_polyAquifers{10, nullptr};
    // The wells, after the error set: they leave it when the container deletes them.
    WellContainer_c m_wells{*this};
    // Aquitard points, after the error set as the wells.
    int m_numAtards = 0;  // the label number of the last point added
    // The one walk over the aquitard points' kinds: resistance, head, leaky, multi-resistance,
    // multi-head.
    template <typename F>
    void ForEachAtardKind(F&& f) {
        f(m_resistanceATs);
        f(m_headATs);
        f(m_leakyATs);
        f(m_mResATs);
        f(m_mHeadATs);
    }
    template <typename F>
    void ForEachAtardKind(F&& f) const {
        const_cast<ArrayContainer_c*>(this)->ForEachAtardKind([&f](const auto& kind) { f(kind); });
    }
    AtardKind<ATRes_c> m_resistanceATs;
    AtardKind<ATHead_c> m_headATs;
    AtardKind<ATLeaky_c> m_leakyATs;
    AtardKind<ATMRes_c> m_mResATs;
    AtardKind<ATMHead_c> m_mHeadATs;

    // Density points and doublets, after the error set: they leave it when they are deleted.
    DensityPointArray m_densityPoints;
    DoubletArray m_doublets;

    // Varels, after the error set: they leave it when the container deletes them.
    int m_varelLabelCounter = 0;
    // The one walk over the varels' kinds that the engine holds: resistance, leaky, given,
    // multi-resistance; and over every kind, which adds the phreatic-storage elements the engine
    // never sees.
    template <typename F>
    void ForEachEngineVarelKind(F&& f) {
        f(m_resistanceVAs);
        f(m_leakyVAs);
        f(m_givenVAs);
        f(m_mResVAs);
    }
    template <typename F>
    void ForEachEngineVarelKind(F&& f) const {
        const_cast<ArrayContainer_c*>(this)->ForEachEngineVarelKind(
            [&f](const auto& kind) { f(kind); });
    }
    template <typename F>
    void ForEachVarelKind(F&& f) {
        ForEachEngineVarelKind(f);
        f(m_phreaticVAs);
    }
    template <typename F>
    void ForEachVarelKind(F&& f) const {
        const_cast<ArrayContainer_c*>(this)->ForEachVarelKind([&f](const auto& kind) { f(kind); });
    }
    VarelKind<QVRes_c> m_resistanceVAs;
    VarelKind<QVLeaky_c> m_leakyVAs;
    VarelKind<QVGiven_c> m_givenVAs;
    VarelKind<QVMRes_c> m_mResVAs;
    VarelKind<QVPhreaticStorage_c> m_phreaticVAs;

    // Curvilinear strings, owned, in order of creation; the element "+S" is drawing, not owned.
    InfArray<CurviString_c*> m_curviStrings{10, nullptr};
    CurviElement_c* m_newCurviElement = nullptr;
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
