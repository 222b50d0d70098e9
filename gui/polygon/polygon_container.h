// The polygons' part of the model container: the polygon array and the highlight list, their
// limits, the push and the read-back with the record of which polygon holds which engine number,
// the "polygon" block of model scripts, the key rules, the right-click highlight and the choice
// of the polygon a new element attaches to; and the bounding polygon the engine reads from its
// input. It answers what the ground asks of the polygons (PolygonLookup). The container builds it
// with its host, holds it (ArrayContainer_c::Polygons()) and hands it to the parts of the families
// whose elements lie in polygons; its family table reaches it through kPolygonContainerFamily and
// kBoundingPolygonContainerFamily.
#pragma once

#include <array>
#include <complex>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/inf_array.h"
#include "gui/model/polygon_lookup.h"

namespace aem {

class AEMObject_c;
class BoundingPolygon_c;
class FamilyHost;
class PolyElement_c;
class Polygon_c;
class PolygonBase_c;
class Segment_c;
struct ContainerFamily;

class PolygonContainer_c : public FamilyPart, public PolygonLookup {
  public:
    explicit PolygonContainer_c(FamilyHost& host);
    // Deletes the polygons, the spare one and the bounding polygon.
    ~PolygonContainer_c();
    PolygonContainer_c(const PolygonContainer_c&) = delete;
    PolygonContainer_c& operator=(const PolygonContainer_c&) = delete;

    // What the part was built with, for its tools and the parts above it.
    FamilyHost& Host() const { return m_host; }

    // Polygons. Slots 0 .. NumPolygons() - 1 hold the model's polygons; the slot after them may
    // hold the polygon the new-polygon tool is drawing (not counted). The highlight list holds
    // counted polygons, each once, each selected.
    static constexpr int kPolygonSlots = 3501;
    static constexpr int kMaxPolygons = 3500;
    bool CanAddPolygon(int extra);
    int AllocatePolygons(int first, int last);
    // The polygon the new-polygon tool was drawing in the spare slot is deleted (its error mark
    // with it); the slot is empty.
    void DiscardSparePolygon();
    Polygon_c* NewPolygon(const std::complex<double>* nodes, int count, const char* key);
    // The polygon leaves the part and is the caller's; the count left.
    int RemovePolygon(Polygon_c* polygon);
    void DeletePolygon(Polygon_c* polygon);
    void DeleteHighlightedPolygons();
    bool HoldsHighlightedPolygons() { return m_numHighlightedPolygons > 0; }
    // Every polygon, the spare one and the bounding polygon deleted, each polygon's elements with
    // it (through their families): the container's first step when it goes, while the families
    // are there to take their elements back.
    void DeleteAllPolygons();
    void PolygonsFromZYFON();
    bool PutPolygons();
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
    int EnginePolygonNumber(const Polygon_c* polygon) const override;
    Polygon_c* PolygonOfEngineNumber(int number) const override;
    void WritePolygons(std::FILE* file);
    void WriteSelectedPolygons(std::FILE* file);
    // The lines of an area-element group: nothing when no listed element the engine took lies on
    // the layer and side in a polygon that is not an "AREL" polygon; else "  layer %d", the first
    // such element's side name, then for every polygon in list order that carries such elements,
    // "  polygon %s" with its key, the keyword of its first listed element and the polygon's
    // elements of that element's kind and level (selectedOnly: the selected ones). The number of
    // elements written.
    int WriteElementsByPolygon(std::FILE* file, int layer, int side, PolyElement_c* const* objects,
                               int count, int selectedOnly);
    // A family's block of such a group: the family's keyword line, the lines of `head`, the group
    // and "  return"; nothing when the group has no element to write. The elements written go
    // into the script's report under the line.
    void WriteElementBlock(std::FILE* file, std::string_view keyword, std::string_view head,
                           ReportLine line, int layer, int side,
                           const std::vector<PolyElement_c*>& listed, bool selectedOnly);
    std::string MakeUniquePolygonKey();
    bool IsPolygonKeyUnique(const char* key) const;
    bool ValidatePolygonKey(const char* key, const Polygon_c* polygon, int showMessage,
                            std::string* message);
    bool FixDuplicatePolygonKey(Polygon_c* polygon);
    // Snaps the point to a node of a highlighted polygon, else a side of one, else a node of any
    // polygon, else a side, else an end of an element of the current layer (of a selected one
    // first: SnapPass::SelectedElementEnds, ElementEnds); 1 when it snapped.
    int SnapToPolygonGeometry(std::complex<double>* point, double tolerance);
    // Highlight and attachment.
    void HighlightPolygonAt(std::complex<double> point);
    int DrawHighlightedPolygonShapes();
    int DrawHighlightedPolygons();
    bool FindPolygonForNewElement(Polygon_c** out, std::complex<double> point, int mustBeInside,
                                  int showMessages);
    // Whether a polygon containing z carries an element of that display name, layer and side.
    int HasElementOfKindAt(const char* kindName, std::complex<double> z, int layer,
                           int isTop) override;
    // The area elements of the kinds (display names) as the engine keeps them, summed over every
    // polygon (PolygonBase_c::CountLevelsForKind): the levels that carry them, one engine polygon
    // each, the sides of those levels and the sides of all the polygons' levels.
    void CountLevelsOfKinds(std::span<const char* const> kinds, int* levels, int* levelSides,
                            int* allSides) const;
    // After a node was added to a polygon: 1 when the families whose elements lie in polygons
    // stay in their and the engine's limits (FamilyHost::PolygonNodesFit, every polygon, then
    // what the families hold).
    int CheckAreaElementPolygonNodes();

    // What the ground asks of the polygons (PolygonLookup).
    Polygon_c* FindPolygonByKey(const std::string& key) const override;
    std::string KeyOf(const Polygon_c* polygon) const override;
    void DetachAreaElement(Polygon_c* polygon, PolyElement_c* element) override;
    AEMObject_c* AsObject(Polygon_c* polygon) const override;
    bool IsPointInside(PolygonBase_c* polygon, std::complex<double> z) const override;
    bool IsSegmentInside(PolygonBase_c* polygon, const Segment_c& segment) const override;
    bool IsSegmentPartlyInside(PolygonBase_c* polygon, const Segment_c& segment) const override;

    // The bounding polygon.
    BoundingPolygon_c* GetBoundingPolygon() const { return m_boundingPolygon.get(); }
    void ReadBoundingPolygon(const std::complex<double>* points, int count, const int* key,
                             int keyLength, int flag);
    void GetBoundingPolygonData(std::complex<double>* points, int* count, int* key, int* keyLength,
                                int* flag) const;
    void DrawBoundingPolygon();
    void DeleteBoundingPolygon();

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
    // The bounding polygon's hook.
    void WriteBoundingPolygonBlock(std::FILE* file, ScriptBlock block, int layer,
                                   bool selectedOnly);

  private:
    void RemoveHighlightEntry(int i);
    // The polygon leaves the slots, the highlight and the engine's numbers, handed over; null
    // when it is not counted.
    std::unique_ptr<Polygon_c> ReleasePolygon(Polygon_c* polygon);
    // Every polygon of the slots, the spare one among them, handed over in slot order.
    std::vector<std::unique_ptr<Polygon_c>> TakeAllPolygons();

    FamilyHost& m_host;
    int m_numPolygons = 0;
    std::array<std::unique_ptr<Polygon_c>, kPolygonSlots> m_polygons;
    int m_numHighlightedPolygons = 0;
    Polygon_c* m_highlightedPolygons[kPolygonSlots]{};
    InfArray<Polygon_c*> m_enginePolygons{100, nullptr};  // engine number k at k - 1
    std::unique_ptr<BoundingPolygon_c> m_boundingPolygon;
};

// The polygons' and the bounding polygon's entries in the container's family table.
extern const ContainerFamily kPolygonContainerFamily;
// The passes that catch a point on the polygons: the highlighted ones' nodes and sides first,
// the nodes and sides of all after the elements' ends.
inline constexpr SnapRow kPolygonSnap[] = {{SnapPass::HighlightedNodes, false},
                                           {SnapPass::HighlightedSides, false},
                                           {SnapPass::Nodes, false},
                                           {SnapPass::Sides, false}};
// The polygons' places in the container's walks.
inline constexpr FamilyWalks kPolygonWalks{.push = 10,
                                           .draw = 10,
                                           .drawSelection = 10,
                                           .clearSelection = 10,
                                           .deleteSelected = 70,
                                           .selectContents = 10,
                                           .resetDialogs = 20,
                                           .readBack = 60,
                                           .snap = kPolygonSnap};
extern const ContainerFamily kBoundingPolygonContainerFamily;
// The bounding polygon's places in the container's walks.
inline constexpr FamilyWalks kBoundingPolygonWalks{.draw = 20};

}  // namespace aem
