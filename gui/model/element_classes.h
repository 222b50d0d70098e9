// The model objects' class tree: every object the user places and edits on the map is an
// AEMObject_c. Element_c adds the layer, the label and the selection, Point_c a position and
// PolyElement_c the polygon an area element belongs to. The virtual operations are declared in
// one fixed order, the contract every family implements; a kind row (KindInfo, kept by each
// family in its own folder) gives each class its display name, kind code, family name, engine
// type, family (whose number is the change kind) and class name.
//
// Every edit sets the object's modified flag and reports its change kind to ModelValues, so the
// next frame pushes the object's family to the engine; the push or a read-back clears the flag.
// An object reaches the model container (its error set, the values, the canvas, the polygons and
// the view's queue of dialogs) through the host its part hands it when it makes or adopts it; an
// object without one (a test's) marks, reports and queues nothing.
#pragma once

#include <complex>
#include <cstdio>
#include <deque>
#include <string>

#include "gui/model/family_id.h"

namespace aem {

class Canvas;
class FamilyHost;
class ModelValues;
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
    // GetSideName: the kind's two sides of a level are "lkup on" and "lkup off", not "top" and
    // "bottom".
    bool leakageSides = false;

    constexpr int ChangeKind() const { return aem::ChangeKind(family); }
};

// One of a family's kind rows, with its place in the list of every row (kinds::kAll, in rising
// rank; the ranks run in tens). Each family keeps its rows, which its classes answer their slots
// from, in its own folder and names them to the family list.
struct KindRow {
    const KindInfo* info;
    int rank;
};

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

    // The host of the part that holds the object, null for none.
    FamilyHost* Host() const { return m_host; }
    void SetHost(FamilyHost* host) { m_host = host; }
    // The host's model values, null without a host or a window.
    ModelValues* Values() const;
    // The canvas the object draws on, its host's: only an object of a model in a window draws.
    Canvas& DrawCanvas() const;
    // Queues the object's dialog on the view; PopupModal then runs every frame until it closes.
    void OpenDialog();

    bool IsDialogOpen() const { return m_dialogOpen; }
    void SetDialogOpen(bool open) { m_dialogOpen = open; }
    bool IsPopupToOpen() const { return m_openPopup; }
    void SetPopupToOpen(bool open) { m_openPopup = open; }

  protected:
    FamilyHost* m_host = nullptr;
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

    // The part's host, and the current layer of its values as the element's layer: for the part
    // that made the element.
    void TakeHost(FamilyHost* host);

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
    int m_layer = 1;                   // layer (1-based); the current layer when made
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
    // A resistance or leaky VAREL that takes its values from the aquitard data, a given VAREL and
    // a multi-resistance VAREL: what a polygon asks of its varels.
    virtual bool UsesAquitardData() const { return false; }
    virtual bool IsGivenVarel() const { return false; }
    virtual bool IsMultiResistanceVarel() const { return false; }

    Polygon_c* GetPolygon() const { return m_polygon; }
    // The polygon went without the element (one no family holds): the link goes.
    void ForgetPolygon() { m_polygon = nullptr; }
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

// The side names of a kind whose row asks for "lkup on" and "lkup off".
template <typename Base, bool LeakageSides>
class KindSides : public Base {
  public:
    using Base::Base;
};
template <typename Base>
class KindSides<Base, true> : public Base {
  public:
    using Base::Base;
    std::string GetSideName(int isTop) const override {
        return isTop != 0 ? "lkup on" : "lkup off";
    }
};

// The slots every class answers from its row of the kind table.
template <typename Base, const KindInfo& Info>
class Kind : public KindSides<Base, Info.leakageSides> {
  public:
    using KindSides<Base, Info.leakageSides>::KindSides;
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
