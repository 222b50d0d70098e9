// The model objects' class tree: every object the user places and edits on the map is an
// AEMObject_c. Element_c adds the layer, the label and the selection, Point_c a position and
// PolyElement_c the polygon an area element belongs to. The virtual operations are declared in
// one fixed order, the contract every family implements; the kind table below gives each class
// its display name, kind code, family name, engine type, family (whose number is the change
// kind) and class name.
//
// Every edit sets the object's modified flag and reports its change kind to ModelValues, so the
// next frame pushes the object's family to the engine; the push or a read-back clears the flag.
#pragma once

#include <complex>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "gui/model/family_id.h"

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
    FamilyId family;        // whose change GetChangeKind reports to ModelValues::SetChanged
    const char* baseName;   // GetClassName

    constexpr int ChangeKind() const { return aem::ChangeKind(family); }
};

// The kind table; a family's class answers its slots from its row.
namespace kinds {
// Curvilinear String Data.
inline constexpr KindInfo kCuLeaky{.className = "CULeaky_c",
                                   .name = "Leaky CU",
                                   .kind = 1,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuImperm{.className = "CUImperm_c",
                                    .name = "imperm CU",
                                    .kind = 2,
                                    .groupName = "CU",
                                    .zyfonType = 0,
                                    .family = FamilyId::Curvilinear,
                                    .baseName = "CU_c"};
inline constexpr KindInfo kCuCrack{.className = "CUCrack_c",
                                   .name = "crack CU",
                                   .kind = 3,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuDrain{.className = "CUDrain_c",
                                   .name = "drain CU",
                                   .kind = 4,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuQDrain{.className = "CUQDrain_c",
                                    .name = "qdrain CU",
                                    .kind = 5,
                                    .groupName = "CU",
                                    .zyfonType = 0,
                                    .family = FamilyId::Curvilinear,
                                    .baseName = "CU_c"};
inline constexpr KindInfo kCuHead{.className = "CUHead_c",
                                  .name = "Head CU",
                                  .kind = 6,
                                  .groupName = "CU",
                                  .zyfonType = 0,
                                  .family = FamilyId::Curvilinear,
                                  .baseName = "CU_c"};
inline constexpr KindInfo kCuGiven{.className = "CUGiven_c",
                                   .name = "given CU",
                                   .kind = 7,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuLDis{.className = "CULDis_c",
                                  .name = "ldis CU",
                                  .kind = 8,
                                  .groupName = "CU",
                                  .zyfonType = 0,
                                  .family = FamilyId::Curvilinear,
                                  .baseName = "CU_c"};
inline constexpr KindInfo kCuRes{.className = "CURes_c",
                                 .name = "res CU",
                                 .kind = 9,
                                 .groupName = "CU",
                                 .zyfonType = 0,
                                 .family = FamilyId::Curvilinear,
                                 .baseName = "CU_c"};
inline constexpr KindInfo kCuMRes{.className = "CUMRes_c",
                                  .name = "mres CU",
                                  .kind = 10,
                                  .groupName = "CU",
                                  .zyfonType = 0,
                                  .family = FamilyId::Curvilinear,
                                  .baseName = "CU_c"};
// Wells.
inline constexpr KindInfo kGivenWell{.className = "GivenWell_c",
                                     .name = "Given Well",
                                     .kind = 11,
                                     .groupName = "Well",
                                     .zyfonType = 0,
                                     .family = FamilyId::Wells,
                                     .baseName = "Well_c"};
inline constexpr KindInfo kHeadWell{.className = "HeadWell_c",
                                    .name = "Head Well",
                                    .kind = 12,
                                    .groupName = "Well",
                                    .zyfonType = 0,
                                    .family = FamilyId::Wells,
                                    .baseName = "Well_c"};
inline constexpr KindInfo kMultiWell{.className = "MWell_c",
                                     .name = "Multi Aquifer Well",
                                     .kind = 30,
                                     .groupName = "Well",
                                     .zyfonType = 0,
                                     .family = FamilyId::Wells,
                                     .baseName = "Well_c"};
inline constexpr KindInfo kTheissWell{.className = "TheissWell_c",
                                      .name = "Theiss Well",
                                      .kind = 38,
                                      .groupName = "Well",
                                      .zyfonType = 0,
                                      .family = FamilyId::Wells,
                                      .baseName = "Well_c"};
// Variable-strength area elements; a given one alone on its polygon and level is "constant".
inline constexpr KindInfo kQvRes{.className = "QVRes_c",
                                 .name = "Resistance VA",
                                 .kind = 13,
                                 .groupName = "QV",
                                 .zyfonType = 2,
                                 .family = FamilyId::Varels,
                                 .baseName = "QV_c"};
inline constexpr KindInfo kQvLeaky{.className = "QVLeaky_c",
                                   .name = "Leaky VA",
                                   .kind = 14,
                                   .groupName = "QV",
                                   .zyfonType = 4,
                                   .family = FamilyId::Varels,
                                   .baseName = "QV_c"};
inline constexpr KindInfo kQvGiven{.className = "QVGiven_c",
                                   .name = "Given VA",
                                   .kind = 15,
                                   .groupName = "QV",
                                   .zyfonType = 1,
                                   .family = FamilyId::Varels,
                                   .baseName = "QV_c"};
inline constexpr KindInfo kQvGivenConst{.className = "QVGiven_c",
                                        .name = "Given Const VA",
                                        .kind = 16,
                                        .groupName = "QV",
                                        .zyfonType = -1,
                                        .family = FamilyId::Varels,
                                        .baseName = "QV_c"};
inline constexpr KindInfo kQvMRes{.className = "QVMRes_c",
                                  .name = "M-Resistance VA",
                                  .kind = 17,
                                  .groupName = "QV",
                                  .zyfonType = 3,
                                  .family = FamilyId::Varels,
                                  .baseName = "QV_c"};
inline constexpr KindInfo kQvPhreatic{.className = "QVPhreaticStorage_c",
                                      .name = "Phreatic VA",
                                      .kind = 18,
                                      .groupName = "QV",
                                      .zyfonType = 0,
                                      .family = FamilyId::Varels,
                                      .baseName = "QV_c"};
// Aquitard points.
inline constexpr KindInfo kAtRes{.className = "ATRes_c",
                                 .name = "Resistance AT",
                                 .kind = 19,
                                 .groupName = "AT",
                                 .zyfonType = 0,
                                 .family = FamilyId::Aquitards,
                                 .baseName = "AT_c"};
inline constexpr KindInfo kAtLeaky{.className = "ATLeaky_c",
                                   .name = "Leaky AT",
                                   .kind = 20,
                                   .groupName = "AT",
                                   .zyfonType = 0,
                                   .family = FamilyId::Aquitards,
                                   .baseName = "AT_c"};
inline constexpr KindInfo kAtHead{.className = "ATHead_c",
                                  .name = "Head AT",
                                  .kind = 21,
                                  .groupName = "AT",
                                  .zyfonType = 0,
                                  .family = FamilyId::Aquitards,
                                  .baseName = "AT_c"};
inline constexpr KindInfo kAtMRes{.className = "ATMRes_c",
                                  .name = "Multi-Resistance AT",
                                  .kind = 22,
                                  .groupName = "AT",
                                  .zyfonType = 0,
                                  .family = FamilyId::Aquitards,
                                  .baseName = "AT_c"};
inline constexpr KindInfo kAtMHead{.className = "ATMHead_c",
                                   .name = "Multi-Head AT",
                                   .kind = 23,
                                   .groupName = "AT",
                                   .zyfonType = 0,
                                   .family = FamilyId::Aquitards,
                                   .baseName = "AT_c"};
// The other families.
inline constexpr KindInfo kDoublet{.className = "Doublet_c",
                                   .name = "doublet",
                                   .kind = 24,
                                   .groupName = "doublet",
                                   .zyfonType = 0,
                                   .family = FamilyId::Doublets,
                                   .baseName = "Doublet_c"};
inline constexpr KindInfo kReferencePoint{.className = "ReferencePoint",
                                          .name = "Reference Point",
                                          .kind = 25,
                                          .groupName = "Reference Point",
                                          .zyfonType = 0,
                                          .family = FamilyId::ReferencePoints,
                                          .baseName = "ReferencePoint"};
inline constexpr KindInfo kInfAquifer{.className = "InfAquifer_c",
                                      .name = "Global AQ",
                                      .kind = 26,
                                      .groupName = "Global AQ",
                                      .zyfonType = 0,
                                      .family = FamilyId::Aquifers,
                                      .baseName = "InfAquifer_c"};
inline constexpr KindInfo kPolyAquifer{.className = "PolyAquifer_c",
                                       .name = "AQ Inhomogeneity",
                                       .kind = 27,
                                       .groupName = "AQ Inhomogeneity",
                                       .zyfonType = 0,
                                       .family = FamilyId::Aquifers,
                                       .baseName = "PolyAquifer_c"};
inline constexpr KindInfo kCurviString{.className = "CurviString_c",
                                       .name = "string",
                                       .kind = 28,
                                       .groupName = "string",
                                       .zyfonType = 0,
                                       .family = FamilyId::Curvilinear,
                                       .baseName = "CurviString_c"};
inline constexpr KindInfo kCurviElement{.className = "CurviElement_c",
                                        .name = "curel",
                                        .kind = 29,
                                        .groupName = "curel",
                                        .zyfonType = 0,
                                        .family = FamilyId::Curvilinear,
                                        .baseName = "CurviElement_c"};
inline constexpr KindInfo kDensity{.className = "Density_c",
                                   .name = "Density",
                                   .kind = 31,
                                   .groupName = "Density",
                                   .zyfonType = 0,
                                   .family = FamilyId::Density,
                                   .baseName = "Density_c"};
inline constexpr KindInfo kWarel{.className = "Warel_c",
                                 .name = "Well Area-Element",
                                 .kind = 32,
                                 .groupName = "Well Area-Element",
                                 .zyfonType = 0,
                                 .family = FamilyId::WellAreas,
                                 .baseName = "Warel_c"};
inline constexpr KindInfo kPolygon{.className = "Polygon_c",
                                   .name = "polygon",
                                   .kind = 33,
                                   .groupName = "polygon",
                                   .zyfonType = 0,
                                   .family = FamilyId::Polygons,
                                   .baseName = "Polygon_c"};
inline constexpr KindInfo kBoundingPolygon{.className = "BoundingPolygon_c",
                                           .name = "BoundingPolygon",
                                           .kind = 34,
                                           .groupName = "BoundingPolygon",
                                           .zyfonType = 0,
                                           .family = FamilyId::BoundingPolygon,
                                           .baseName = "BoundingPolygon_c"};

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
    int GetChangeKind() const override { return Info.ChangeKind(); }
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
