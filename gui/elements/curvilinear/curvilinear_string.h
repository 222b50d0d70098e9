// A curvilinear string: a keyed chain of curvilinear elements laid end to end (element i ends
// where element i + 1 starts; a closed string's last element ends where its first starts). In the
// engine it is a string geometry and, on every layer where its elements carry String Data, one
// curvilinear string of that kind. The string owns its elements; the tools build strings through
// AddElement, join them through Merge and cut them through DetachElement.
#pragma once

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/elements/curvilinear/curvilinear_kinds.h"
#include "gui/model/geometry.h"
#include "gui/model/object_lists.h"

namespace aem {

class CU_c;
class CurviElement_c;
class CurvilinearContainer_c;

class CurviString_c : public Geometry_c {
  public:
    using Point = std::complex<double>;

    CurviString_c() = default;
    CurviString_c(const CurviString_c&) = delete;
    CurviString_c& operator=(const CurviString_c&) = delete;
    // Leaves the error set, reports the change and deletes its elements.
    ~CurviString_c() override;

    // Slots 1-24.
    // The string's entry of the "string" block.
    void WriteInput(std::FILE* file) override;
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    void DrawWithStatusPen() override;
    const char* GetName() const override { return kinds::kCurviString.name; }
    int GetKind() const override { return kinds::kCurviString.kind; }
    const char* GetGroupName() const override { return kinds::kCurviString.groupName; }
    int GetChangeKind() const override { return kinds::kCurviString.ChangeKind(); }
    const char* GetClassName() const override { return kinds::kCurviString.baseName; }
    void UpdateRegion() override {}
    void LeaveRegion() override {}
    void* GetRegion() const override { return nullptr; }
    int IsInside(PolygonBase_c* polygon) override;
    int IsPartlyInside(PolygonBase_c* polygon) override;
    int IsSelected() const override;
    void ToggleSelected() override;
    int IsOnLayer(int, int) const override { return 1; }
    void MarkError() override;
    void ClearError() override;
    // The "String Key" dialog.
    void PopupModal() override;
    void DrawNodes() override;
    void Reset() override {}

    // Elements.
    int NumElements() const { return m_elements.GetCount(); }
    CurviElement_c* GetElement(int i) const { return m_elements.At(i); }
    int IndexOf(const CurviElement_c* e) const;
    int IsClosed() const { return m_closed; }
    void AppendElement(CurviElement_c* e);
    void InsertElement(CurviElement_c* e, int index);
    int AddElement(CurviElement_c* e, double tol);
    int Merge(CurviString_c* other, double tol);
    CurviString_c* DetachElement(CurviElement_c* e);
    int RemoveElement(CurviElement_c* e);
    int DeleteSelectedElements();
    int DeleteSelectedStringData();
    int DeselectAllElements();
    void ChangeKey(const std::string& key);
    void SetStringValue(double q, int layer);
    double GetStringValue(int layer) const { return m_values[layer]; }

    // Types and counts.
    int GetType(int layer) const;
    static const char* GetTypeKeyword(int type);
    int IsTypeCompatible(int kind, int layer) const;
    int IsCompatibleWith(const CurviString_c* other) const;
    int NumNodes() const { return NumElements() + 1; }
    int NumStringData() const;
    int NumStringData(int kind, int layer) const;
    int NumSelectedElements() const;

    // Queries of the tools.
    int IsNear(Point point, Point* nearest, double tol);
    int FindElementNear(CurviElement_c** found, Point point, double tol);
    int IsNearEndNode(Point point, double tol);
    int IsStringEnd(Point point);
    int SnapToOpenEnd(Point point, Point* node, Point* anchor, double tol);
    int SnapOntoString(Point point, Point* node, double tol);
    int CanConnectElement(CurviElement_c* e, double tol);
    int CanConnectPoint(Point point, double tol);
    int FindNode(Point point, Point* node, double tol);
    int FindNodeNeighbours(Point point, Point* node, double tol, CurviElement_c** before,
                           CurviElement_c** after);
    int FindElementByHandle(Point point, double tol, CurviElement_c** before,
                            CurviElement_c** element, CurviElement_c** after);
    int ToggleElementAt(Point point, double tol);
    int ToggleStringDataAt(Point point, double tol);
    int IsStringDataSelectedOnLayer(int layer) const;
    CU_c* FindStringDataAt(Point point, double tol);
    // The String Data of the current layer at the point on the elements near it (all, or only the
    // selected ones), in order.
    std::vector<CU_c*> CollectStringDataAt(Point point, double tol);
    std::vector<CU_c*> CollectSelectedStringDataAt(Point point, double tol);
    int OpenSelectedStringDataDialogsAt(Point point, double tol);
    int TouchElementsAt(Point point, double tol);

    // Engine and files.
    // The string's geometry as the engine's next string geometry; false when the engine refused
    // a segment (the geometry it holds is then incomplete).
    bool PutGeometryInZYFON();
    // The String Data of each layer, on the engine's string geometry of the number; false when
    // the engine refused some of it.
    bool PutStringDataInZYFON(int geometry);
    void GeometryFromZYFON(int geometry);
    void StringDataFromZYFON(int curviString, int geometry);
    void WriteStringData(std::FILE* file, int layer);

    // What the "String Key" dialog's field and "OK" do; false (the key kept, the reason in
    // "String Error") when the key is refused.
    void EditKeyField(const char* key);
    bool PressKeyOk();
    const std::string& KeyError() const { return s_keyError; }
    static void RecentreDialog() { s_recentreKeyDialog = true; }
    // The strings' part hands itself to the strings it makes: their keys, merges and cuts are
    // its.
    void SetPart(CurvilinearContainer_c* part) { m_part = part; }

  private:
    // The two neighbours of element i (the wrap only when closed).
    CurviElement_c* Before(int i) const;
    CurviElement_c* After(int i) const;
    // Whether e's node may join this string: not owned by another string, or at its end.
    bool NodeUsable(const CurviElement_c* e, Point node) const;
    // The join at the end and at the start of AddElement; -1 when AddElement goes on.
    int JoinAtEnd(CurviElement_c* e, double tol, int* joined);
    int JoinAtStart(CurviElement_c* e, double tol, int joined);
    void SnapElementOnto(CurviElement_c* e, double tol);
    void TakeRestOf(CurviString_c* other, bool fromEnd, double tol);
    // What the string asks of the part that made it, defined with the part: after a merge, the
    // merged key of this string and other, and the strings left empty go; a new string of the
    // part, for the elements after a cut; and whether the part takes a typed key for this string
    // (upper-cased in place; else the reason in s_keyError).
    void TakeMergedKey(const CurviString_c* other);
    CurviString_c* NewStringOfPart();
    bool IsKeyAccepted(std::string* key);

    CurvilinearContainer_c* m_part = nullptr;  // the part that made the string

    int m_closed = 0;
    OwnedArray<CurviElement_c> m_elements;  // in order
    double m_values[kMaxCurviLayers]{};     // per layer: the qdrain total discharge

    static std::string s_keyText;
    static std::string s_keyError;
    static bool s_openKeyErrorPopup;
    static bool s_recentreKeyDialog;
};

}  // namespace aem
