// Polygons: PolygonBase_c holds what the model's polygons and the bounding polygon share (the
// nodes, the closed flag, the engine's node buffer, the attached elements, the point, side and
// segment tests, node editing and drawing); Polygon_c is the model's polygon, kind 33, which
// keeps the per-side storages of its elements and has the "Polygon Key" dialog.
//
// Sides: side i runs from node i to node i + 1, the closing side (n - 1) from the last node back
// to node 0. Node editing keeps a polygon valid (no crossing sides, at most 100 nodes, every area
// element inside) or restores it exactly; the Try forms always restore it.
#pragma once

#include <complex>
#include <cstdio>
#include <string>

#include "gui/model/element_classes.h"
#include "gui/model/element_storage.h"
#include "gui/model/family_id.h"
#include "gui/model/geometry.h"
#include "gui/model/inf_array.h"
#include "gui/model/line_kind.h"
#include "gui/model/object_lists.h"

namespace aem {

// The kind row of the polygons.
namespace kinds {
inline constexpr KindInfo kPolygon{.className = "Polygon_c",
                                   .name = "polygon",
                                   .kind = 33,
                                   .groupName = "polygon",
                                   .zyfonType = 0,
                                   .family = FamilyId::Polygons,
                                   .baseName = "Polygon_c"};
}  // namespace kinds
// Its row in the list of every kind row.
inline constexpr KindRow kPolygonKinds[] = {{&kinds::kPolygon, 340}};

// The line of a polygon's node in the "polygon" block.
namespace lines {
inline constexpr LineKind kPolygonNode{
    .name = "polygon's node",
    .lead = "  ",
    .fields = {{{"X", "%.15le", kDouble}, {"Y", "%.15le", kDouble}}}};
}  // namespace lines
inline constexpr const LineKind* kPolygonLineKinds[] = {&lines::kPolygonNode};

class PolygonContainer_c;
class Segment_c;

// The engine takes polygons of at most this many nodes.
inline constexpr int kMaxPolygonNodes = 100;
// Room for attached elements, and for area elements among them, per polygon.
inline constexpr int kMaxPolygonElements = 2000;

// One corner of a polygon: its position and the storages of the side that starts there, per
// level (element layer - 1). A node refers to its storages without owning them (a copy of a node
// refers to the same ones): its polygon owns them.
class PolygonNode_c : public std::complex<double> {
  public:
    PolygonNode_c();
    PolygonNode_c(double x, double y);
    PolygonNode_c(const PolygonNode_c& other);
    PolygonNode_c& operator=(const PolygonNode_c& other);
    virtual ~PolygonNode_c() = default;

    PolygonNode_c& SetPosition(std::complex<double> z);
    // The node's flag and the needs-update flag of every storage.
    void SetModified(int value);
    int IsModified() const { return m_modified; }

    int GetNumLevels() const { return m_storages.GetCount(); }
    int GetNumStorages(int level) { return m_storages[level].GetCount(); }
    PolyElementStorage_c* GetStorage(int level, int i) { return m_storages[level][i]; }
    void AddStorage(PolyElementStorage_c* storage);
    int HasStorage(const PolyElement_c* element) const;
    // The node no longer refers to the element's storages, or to any.
    void RemoveStorage(const PolyElement_c* element);
    void ClearStorages();
    // Brings the storages of the side from this node to next up to date.
    void UpdateStorages(std::complex<double> next);

  private:
    int m_modified = 1;
    InfArray<InfArray<PolyElementStorage_c*>> m_storages{
        6, InfArray<PolyElementStorage_c*>(10, nullptr)};
};

class PolygonBase_c : public Geometry_c {
  public:
    PolygonBase_c();
    PolygonBase_c(const std::complex<double>* nodes, int count, const char* key);
    // A closed polygon of these nodes, its key from the engine's characters.
    PolygonBase_c(const std::complex<double>* nodes, int count, const int* key, int keyLength);
    // Leaves the error set with its elements; each attached element, last first, goes with it
    // through its family, which deletes it (FamilyHost::DeleteElement); an element no family
    // holds (a test's) is only let go.
    ~PolygonBase_c() override;
    PolygonBase_c(const PolygonBase_c&) = delete;
    PolygonBase_c& operator=(const PolygonBase_c&) = delete;

    // "  input " + key, then one line per node.
    void WriteInput(std::FILE* file) override;
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    void DrawWithStatusPen() override;
    void UpdateRegion() override {}
    void LeaveRegion() override {}
    void* GetRegion() const override { return nullptr; }
    // Every side inside the other polygon.
    int IsInside(PolygonBase_c* polygon) override;
    // A node strictly inside, or some side partly inside, the other polygon.
    int IsPartlyInside(PolygonBase_c* polygon) override;
    int IsOnLayer(int, int) const override { return 1; }
    // A 6-pixel bold circle at each node.
    void DrawNodes() override;
    // Empties the polygon; attached elements and storages stay allocated.
    void Reset() override;
    // Slots 25-26.
    virtual void DrawSides();
    virtual void UpdateNodeStorage(int) {}

    // Nodes.
    int GetNumNodes() const { return m_numNodes; }
    int IsClosed() const { return m_closed; }
    // Node i, (0, 0) outside the nodes.
    std::complex<double> GetNode(int i) const;
    void PreviousNodeIndex(int* i) const;
    void NextNodeIndex(int* i) const;

    // Point tests; tolerances in world units.
    bool IsPointInside(std::complex<double> z);
    bool FindNodeNear(std::complex<double> z, std::complex<double>* zNode, int* index,
                      double tolerance) const;
    bool IsNearNode(std::complex<double> z, double tolerance) const;
    bool SnapToNode(std::complex<double>* z, double tolerance) const;
    bool FindSideNear(std::complex<double> z, std::complex<double>* zOnSide, double tolerance,
                      int* side) const;
    bool IsNearSide(std::complex<double> z, double tolerance) const;
    bool SnapToSide(std::complex<double>* z, double tolerance) const;

    // Segment tests.
    // The segment wholly inside the polygon (on its boundary counts), or some of it.
    bool HoldsSegment(const Segment_c& segment);
    bool HoldsSegmentPartly(const Segment_c& segment);
    // A side the segment z1-z2 crosses; index is the node that follows the crossing.
    bool FindCrossedSide(std::complex<double> z1, std::complex<double> z2,
                         std::complex<double>* zCross, int* index) const;
    bool IsSegmentOnBoundary(const Segment_c& segment, double tolerance) const;
    bool TouchesSegment(const Segment_c& segment, double tolerance) const;

    // Relations between polygons.
    bool HasNodeInside(PolygonBase_c* other, double tolerance);
    bool AnyNodeInside(PolygonBase_c* other, double tolerance);
    bool HasSameNodes(const PolygonBase_c* other) const;

    // Node editing.
    int CheckMaxSides(int adding);
    int SidesIntersect() const;
    int CheckArelConcavity(std::complex<double>* z, int showMessage);
    int CheckElementsInside(int showMessage = 0);
    int AddNode(std::complex<double> z, double tolerance);
    int InsertNode(std::complex<double> z, int side);
    int TryInsertNode(std::complex<double> z, int side);
    int JoinNode(double tolerance, int* node, std::complex<double>* z);
    int TryJoinNode(double tolerance, int node, std::complex<double> z);
    void MoveNode(int node, std::complex<double> z);

    // Attached elements.
    int AttachElement(PolyElement_c* element);
    int AttachAreaElement(PolyElement_c* element);
    void DetachElement(PolyElement_c* element);
    void DetachAreaElement(PolyElement_c* element);
    int GetNumElements() const { return m_numElements; }
    PolyElement_c* GetElement(int i) const { return m_elements[i]; }
    int GetNumAreaElements() const { return m_numAreaElements; }
    PolyElement_c* GetAreaElement(int i) const { return m_areaElements[i]; }
    int CountElementsOfKind(const char* kind) const;
    int CountElements(const char* kind, int layer, int isTop) const;
    int CanAddAreaElement(const char* kind, int layer, int isTop) const;
    bool HasSingleGivenVA(int layer, int isTop) const;
    bool IsUnfinishedArel() const;
    void SelectAttachedElements();
    bool CanConvertToAREL(std::string* reason) const;
    bool CanConvertFromAREL(std::string* reason) const;

    // The engine registration of the elements of one kind; number: the polygon's position among
    // the pushed polygons, from 0.
    int PutElementsInZYFON(const char* kind);
    void RegisterElementsInZYFON(const char* kind, int number);
    void CountLevelsForKind(const char* kind, int* levels, int* levelSides, int* allSides) const;

    // Storages of the elements that keep data per side: the element's prototype (adopted; a second
    // one of an element is deleted), from which every node gets a clone.
    void AddElementStorage(PolyElementStorage_c* storage);
    void RemoveStorage(const PolyElement_c* element);
    int GetNumElementStorages() const { return m_storages.GetCount(); }
    void UpdateStorages();

    // Script lines of the attached elements of a kind, layer and side: the plain ones, then
    // "  extra" and the overspecified ones; the selected form takes the selected ones only. The
    // number of elements written.
    int WriteElementsInput(std::FILE* file, const char* kind, int layer, int isTop);
    int WriteSelectedElementsInput(std::FILE* file, const char* kind, int layer, int isTop);

    // The key from the dialog or the new-polygon tool: set, error mark cleared, change reported.
    void SetKeyAndFinish(const char* key);

    // Engine exchange of the polygon itself.
    void PutInZYFON();
    void FromZYFON(int polygon);

    // The polygons' part hands itself to the polygons it makes: their key rules and limits are
    // the part's. A polygon made elsewhere (a test's) has none and is checked alone.
    void SetPart(PolygonContainer_c* part) { m_part = part; }

  protected:
    // Copies the nodes into the engine's buffer.
    void FillZYFONNodes();
    // Drops the storage pointers of node slots first .. last (copies of other slots' pointers).
    void ClearSlotsFrom(int first, int last);
    // A clone of the prototype for the node, which the polygon holds.
    void AddNodeStorage(int node, const PolyElementStorage_c& prototype);
    // Deletes the storages the node refers to (a node the polygon no longer has).
    void DeleteStoragesOf(PolygonNode_c& node);
    // InsertNode and JoinNode; keep false restores the polygon whatever the answer.
    int Insert(std::complex<double> z, int side, bool keep);
    int Join(double tolerance, int* node, std::complex<double>* z, bool keep);

    int m_closed = 0;  // a side runs from the last node to the first
    InfArray<PolygonNode_c> m_nodes{100, PolygonNode_c(0.0, 0.0)};
    std::complex<double> m_zyfonNodes[kMaxPolygonNodes]{};  // contiguous nodes for the engine
    int m_numNodes = 0;
    int m_numElements = 0;
    PolyElement_c* m_elements[kMaxPolygonElements]{};
    int m_numAreaElements = 0;
    PolyElement_c* m_areaElements[kMaxPolygonElements]{};
    OwnedArray<PolyElementStorage_c> m_storages;      // one prototype per element
    OwnedArray<PolyElementStorage_c> m_sideStorages;  // the nodes' clones of the prototypes
    PolygonContainer_c* m_part = nullptr;             // the part that made the polygon
};

// The model's polygon.
class Polygon_c : public Kind<PolygonBase_c, kinds::kPolygon> {
  public:
    using Kind::Kind;
    // Deletes the storages and reports the change; then the base leaves the error set and lets
    // its elements go.
    ~Polygon_c() override;

    // The polygon and its elements into the error set, or out of it.
    void MarkError() override;
    void ClearError() override;
    // The "Polygon Key" dialog.
    void PopupModal() override;
    void UpdateNodeStorage(int node) override;

    // What the dialog's key field and its "OK" button do; tests drive the dialog through these.
    void EditDialogKey(const char* key);
    // Applies a valid key and closes the dialog; else the reason shows in "Polygon Error".
    bool PressDialogOk();
    const std::string& DialogError() const;
    // The next show of the dialog centres it again.
    static void RecentreDialog();
};

}  // namespace aem
