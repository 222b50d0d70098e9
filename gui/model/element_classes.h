// The model objects' class tree: every object the user places and edits on the map is an
// AEMObject_c. Element_c adds the layer, the label and the selection, Point_c a position and
// PolyElement_c the polygon an area element belongs to. The virtual operations are declared in
// one fixed order, the contract every family implements; the kind table below gives each class
// its display name, kind code, family name, engine type, change kind and class name.
//
// Every edit sets the object's modified flag and reports its change kind to ModelValues, so the
// next frame pushes the object's family to the engine; the push or a read-back clears the flag.
#pragma once

#include <complex>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace aem {

class Polygon_c;
class PolygonBase_c;
class PolyElementStorage_c;

// One class of the kind table.
struct KindInfo {
    const char* className;  // the C++ class
    const char* name;       // GetName: display name, also the kind's identifier
    int kind;               // GetKind
    const char* groupName;  // GetGroupName: family name
    int zyfonType;          // GetZYFONType: engine type code
    int changeKind;         // GetChangeKind: what ModelValues::SetChanged is told
    const char* baseName;   // GetClassName
};

// The kind table; a family's class answers its slots from its row.
namespace kinds {
// Curvilinear String Data.
inline constexpr KindInfo kCuLeaky{"CULeaky_c", "Leaky CU", 1, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuImperm{"CUImperm_c", "imperm CU", 2, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuCrack{"CUCrack_c", "crack CU", 3, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuDrain{"CUDrain_c", "drain CU", 4, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuQDrain{"CUQDrain_c", "qdrain CU", 5, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuHead{"CUHead_c", "Head CU", 6, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuGiven{"CUGiven_c", "given CU", 7, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuLDis{"CULDis_c", "ldis CU", 8, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuRes{"CURes_c", "res CU", 9, "CU", 0, 6, "CU_c"};
inline constexpr KindInfo kCuMRes{"CUMRes_c", "mres CU", 10, "CU", 0, 6, "CU_c"};
// Wells.
inline constexpr KindInfo kGivenWell{"GivenWell_c", "Given Well", 11, "Well", 0, 3, "Well_c"};
inline constexpr KindInfo kHeadWell{"HeadWell_c", "Head Well", 12, "Well", 0, 3, "Well_c"};
inline constexpr KindInfo kMultiWell{"MWell_c", "Multi Aquifer Well", 30, "Well", 0, 3, "Well_c"};
inline constexpr KindInfo kTheissWell{"TheissWell_c", "Theiss Well", 38, "Well", 0, 3, "Well_c"};
// Variable-strength area elements; a given one alone on its polygon and level is "constant".
inline constexpr KindInfo kQvRes{"QVRes_c", "Resistance VA", 13, "QV", 2, 4, "QV_c"};
inline constexpr KindInfo kQvLeaky{"QVLeaky_c", "Leaky VA", 14, "QV", 4, 4, "QV_c"};
inline constexpr KindInfo kQvGiven{"QVGiven_c", "Given VA", 15, "QV", 1, 4, "QV_c"};
inline constexpr KindInfo kQvGivenConst{"QVGiven_c", "Given Const VA", 16, "QV", -1, 4, "QV_c"};
inline constexpr KindInfo kQvMRes{"QVMRes_c", "M-Resistance VA", 17, "QV", 3, 4, "QV_c"};
inline constexpr KindInfo kQvPhreatic{"QVPhreaticStorage_c", "Phreatic VA", 18, "QV", 0, 4, "QV_c"};
// Aquitard points.
inline constexpr KindInfo kAtRes{"ATRes_c", "Resistance AT", 19, "AT", 0, 5, "AT_c"};
inline constexpr KindInfo kAtLeaky{"ATLeaky_c", "Leaky AT", 20, "AT", 0, 5, "AT_c"};
inline constexpr KindInfo kAtHead{"ATHead_c", "Head AT", 21, "AT", 0, 5, "AT_c"};
inline constexpr KindInfo kAtMRes{"ATMRes_c", "Multi-Resistance AT", 22, "AT", 0, 5, "AT_c"};
inline constexpr KindInfo kAtMHead{"ATMHead_c", "Multi-Head AT", 23, "AT", 0, 5, "AT_c"};
// The other families.
inline constexpr KindInfo kDoublet{"Doublet_c", "doublet", 24, "doublet", 0, 7, "Doublet_c"};
inline constexpr KindInfo kReferencePoint{
    "ReferencePoint", "Reference Point", 25, "Reference Point", 0, 12, "ReferencePoint"};
inline constexpr KindInfo kInfAquifer{"InfAquifer_c", "Global AQ", 26, "Global AQ", 0, 8,
                                      "InfAquifer_c"};
inline constexpr KindInfo kPolyAquifer{
    "PolyAquifer_c", "AQ Inhomogeneity", 27, "AQ Inhomogeneity", 0, 8, "PolyAquifer_c"};
inline constexpr KindInfo kCurviString{"CurviString_c", "string", 28, "string", 0, 6,
                                       "CurviString_c"};
inline constexpr KindInfo kCurviElement{"CurviElement_c", "curel", 29, "curel", 0, 6,
                                        "CurviElement_c"};
inline constexpr KindInfo kDensity{"Density_c", "Density", 31, "Density", 0, 9, "Density_c"};
inline constexpr KindInfo kWarel{"Warel_c", "Well Area-Element", 32, "Well Area-Element", 0, 10,
                                 "Warel_c"};
inline constexpr KindInfo kPolygon{"Polygon_c", "polygon", 33, "polygon", 0, 2, "Polygon_c"};
inline constexpr KindInfo kBoundingPolygon{
    "BoundingPolygon_c", "BoundingPolygon", 34, "BoundingPolygon", 0, 1, "BoundingPolygon_c"};

// Every row, for look-ups by display name or kind code.
inline constexpr const KindInfo* kAll[] = {
    &kCuLeaky,      &kCuImperm,   &kCuCrack,        &kCuDrain,    &kCuQDrain,       &kCuHead,
    &kCuGiven,      &kCuLDis,     &kCuRes,          &kCuMRes,     &kGivenWell,      &kHeadWell,
    &kMultiWell,    &kTheissWell, &kQvRes,          &kQvLeaky,    &kQvGiven,        &kQvGivenConst,
    &kQvMRes,       &kQvPhreatic, &kAtRes,          &kAtLeaky,    &kAtHead,         &kAtMRes,
    &kAtMHead,      &kDoublet,    &kReferencePoint, &kInfAquifer, &kPolyAquifer,    &kCurviString,
    &kCurviElement, &kDensity,    &kWarel,          &kPolygon,    &kBoundingPolygon};

// The row of a display name; null for a name no class has.
const KindInfo* FindByName(std::string_view name);
}  // namespace kinds

// Engine colour codes of the pens objects draw with.
namespace pen {
inline constexpr int kDefault = 1;
inline constexpr int kSelected = 5;
inline constexpr int kError = 12;
}  // namespace pen

// The root of every model object.
class AEMObject_c {
  public:
    AEMObject_c() = default;
    AEMObject_c(const AEMObject_c&) = default;
    AEMObject_c& operator=(const AEMObject_c&) = default;
    // Leaves the view's dialog queue, so that no dialog outlives its object.
    virtual ~AEMObject_c();

    // Slots 1-22, in the contract's order.
    virtual void WriteInput(std::FILE* file) = 0;
    virtual void DrawShape() = 0;
    virtual void Draw() = 0;
    virtual void DrawStatus() = 0;
    virtual void DrawWithStatusPen() = 0;
    virtual const char* GetName() const = 0;
    virtual int GetKind() const = 0;
    virtual const char* GetGroupName() const = 0;
    virtual int GetZYFONType() const { return 0; }
    virtual int GetChangeKind() const = 0;
    virtual const char* GetClassName() const = 0;
    // Regions are part of the contract but none is ever built: an object is in none.
    virtual void UpdateRegion() = 0;
    virtual void LeaveRegion() = 0;
    virtual void* GetRegion() const = 0;
    virtual int IsInside(PolygonBase_c* polygon) = 0;
    virtual int IsPartlyInside(PolygonBase_c* polygon) = 0;
    virtual int IsSelected() const = 0;
    virtual void ToggleSelected() = 0;
    virtual int IsOnLayer(int layer, int isTop) const = 0;
    virtual void MarkError();
    virtual void ClearError();
    virtual void PopupModal() {}

    // m_modified = 1 and the change kind to ModelValues.
    void SetChanged();
    // The change kind to ModelValues only when the object is modified (after edits that set the
    // flag themselves).
    void NotifyIfChanged();
    int IsModified() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }
    bool HasError();
    // Queues the object's dialog on the view; PopupModal then runs every frame until it closes.
    void OpenDialog();

    bool IsDialogOpen() const { return m_dialogOpen; }
    void SetDialogOpen(bool open) { m_dialogOpen = open; }
    bool IsPopupToOpen() const { return m_openPopup; }
    void SetPopupToOpen(bool open) { m_openPopup = open; }

  protected:
    int m_modified = 1;         // differs from what the engine holds
    bool m_dialogOpen = false;  // the dialog queue keeps the object while its dialog is open
    bool m_openPopup = false;   // PopupModal still has to open the popup window
};

// The label's sizes: the shown label is "[" + at most 14 characters + "]", the engine's copy 16
// integer characters padded with blanks.
inline constexpr int kLabelTextLength = 14;
inline constexpr int kLabelLength = 16;

class Element_c : public AEMObject_c {
  public:
    Element_c();

    void UpdateRegion() override {}
    void LeaveRegion() override {}
    void* GetRegion() const override { return nullptr; }
    int IsSelected() const override { return m_selected; }
    void ToggleSelected() override { m_selected = m_selected != 0 ? 0 : 1; }

    // Slots 23-29.
    virtual void PutInZYFON() = 0;
    virtual void RefreshOnLayer(int layer, int isTop) = 0;
    virtual int IsNear(std::complex<double> z, double tolerance) = 0;
    virtual int GetLayer() const { return m_layer; }
    virtual void SetLayer(int layer);
    virtual std::string GetSideName(int isTop) const;
    virtual int GetLayerPlacement() const = 0;

    // The label of the text's first 14 characters as the engine reads it ("_" is a blank).
    void SetLabel(const char* text);
    void SetLabelFromZYFON(const int* chars, int n);
    // "#" + n, n capped at 99999999.
    void SetLabelNumber(const int* n);
    // The label without its brackets.
    void CopyLabelToBuffer(std::string* out) const;
    const char* GetLabel() const { return m_label; }
    // The label as a model script carries it: the engine reads a blank as the end of a word and
    // an underscore as a blank, so each blank is written as an underscore.
    std::string GetScriptLabel() const;
    const int* GetZYFONLabel() const { return m_zyfonLabel; }
    // Removes the first "[" and cuts at the first "]" of a label buffer of 17 characters.
    static void StripLabelBrackets(char* label);
    static int IsPointWithin(std::complex<double> a, std::complex<double> b, double tolerance);

  protected:
    int m_selected = 0;                // highlighted
    int m_layer = 1;                   // layer (1-based); the current layer at construction
    char m_label[kLabelLength + 1]{};  // "[text]" as shown
    int m_zyfonLabel[kLabelLength]{};  // the engine's copy, blank-padded
};

class Point_c : public Element_c {
  public:
    int IsInside(PolygonBase_c* polygon) override;
    int IsPartlyInside(PolygonBase_c* polygon) override { return IsInside(polygon); }
    int IsNear(std::complex<double> z, double tolerance) override {
        return IsPointWithin(z, m_position, tolerance);
    }

    // Slots 30-31.
    virtual void Move(std::complex<double> z);
    virtual const char* GetKeyword() const = 0;

    std::complex<double> GetPosition() const { return m_position; }
    int IsPositionSet() const { return m_positionSet; }

  protected:
    std::complex<double> m_position{0.0, 0.0};  // x + iy in model units
    int m_positionSet = 0;                      // placed
};

class PolyElement_c : public Point_c {
  public:
    int IsInside(PolygonBase_c* polygon) override;
    int IsPartlyInside(PolygonBase_c* polygon) override;
    void MarkError() override;
    void ClearError() override;

    // Slots 32-35.
    virtual PolyElementStorage_c* NewStorage() { return nullptr; }
    virtual void PutPolygon(Polygon_c* polygon) = 0;
    virtual int PutPolygonInZYFON(int layer, int polygonNumber, int isTop, int type) = 0;
    virtual int IsTop() const = 0;
    // A resistance or leaky VAREL that takes its values from the aquitard data, and a given
    // VAREL: what a polygon asks of its varels.
    virtual bool UsesAquitardData() const { return false; }
    virtual bool IsGivenVarel() const { return false; }

    Polygon_c* GetPolygon() const { return m_polygon; }
    int GetZYFONPolygonIndex() const { return m_zyfonPolygonIndex; }
    void SetZYFONPolygonIndex(int index) { m_zyfonPolygonIndex = index; }
    int GetOverspecification() const { return m_overspecification; }
    void SetOverspecification(int overspecification);
    // The layer at the top of the layer, else the layer below.
    int GetBoundary() const { return IsTop() != 0 ? m_layer : m_layer + 1; }

  protected:
    int m_overspecification = 0;
    Polygon_c* m_polygon = nullptr;  // the polygon the element belongs to
    int m_zyfonPolygonIndex = 0;     // the engine's index of the polygon's registration
};

// The slots every class answers from its row of the kind table.
template <typename Base, const KindInfo& Info>
class Kind : public Base {
  public:
    using Base::Base;
    const char* GetName() const override { return Info.name; }
    int GetKind() const override { return Info.kind; }
    const char* GetGroupName() const override { return Info.groupName; }
    int GetZYFONType() const override { return Info.zyfonType; }
    int GetChangeKind() const override { return Info.changeKind; }
    const char* GetClassName() const override { return Info.baseName; }
};

// The view's queue of object dialogs, served last in, first out: the object queued last has its
// PopupModal run every frame, and leaves the queue once its dialog has closed.
using ModalDialogQueue = std::deque<AEMObject_c*>;

// Raises the object's dialog-open and open-popup flags and appends it to the queue.
void SetupStandardModalDialog(ModalDialogQueue& queue, AEMObject_c* object);
// The last object's PopupModal; the object leaves the queue when its dialog-open flag is clear.
void ShowFrontModalDialog(ModalDialogQueue& queue);

}  // namespace aem
