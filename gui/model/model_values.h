// The model's settings as the model objects, the tools and the dialogs reach them (a part's host):
// the engine's current layer, layer count and leakage boundary (always asked of the engine), the
// defaults that new elements get, and the change flags that tell the frame update which groups of
// model objects must be pushed to the engine. The view's ModelValues implements it. The numbering
// of layers, boundaries and separating beds and the change kinds, which hold no state, are here.
//
// Numbering: layers 1..n; boundary n is the top of layer n, n + 1 its bottom; separating bed n
// lies between layers n and n + 1, so the top of layer n is bed n - 1 and its bottom bed n.
#pragma once

#include <string>

#include "gui/model/family_id.h"

namespace aem {

// The change kinds that model objects report, by the family they name.
namespace kind {
inline constexpr int kPolygon = ChangeKind(FamilyId::Polygons);
inline constexpr int kWell = ChangeKind(FamilyId::Wells);
inline constexpr int kVarel = ChangeKind(FamilyId::Varels);
inline constexpr int kAquitard = ChangeKind(FamilyId::Aquitards);
inline constexpr int kCurvilinear = ChangeKind(FamilyId::Curvilinear);
inline constexpr int kDoublet = ChangeKind(FamilyId::Doublets);
inline constexpr int kAquifer = ChangeKind(FamilyId::Aquifers);
inline constexpr int kDensity = ChangeKind(FamilyId::Density);
inline constexpr int kWellArea = ChangeKind(FamilyId::WellAreas);
inline constexpr int kReference = ChangeKind(FamilyId::ReferencePoints);
}  // namespace kind

class ModelValues {
  public:
    virtual ~ModelValues() = default;

    virtual int Layer() const = 0;
    virtual int INumOfLayers() const = 0;
    virtual int IMaxNumOfLayers() const = 0;
    virtual void PutILayer(int iLayerIn) = 0;
    virtual int Boundary() const = 0;
    virtual bool LBoundaryTop() const = 0;
    virtual void PutBoundary(int newBoundary) = 0;
    virtual int CurrentSBed() = 0;
    std::string ATopCurrent() const { return TopBottomName(LBoundaryTop()); }

    static int SBed(bool top, int layer);
    static bool LTop(int sbed, int layer);
    static int BoundaryToSBed(const int& boundary) { return boundary - 1; }
    static std::string ATop(const int& layer, const int& boundary);
    static std::string TopBottomName(bool top) { return top ? "top" : "bottom"; }

    // Marks the kind's groups for the next push; clears the kind's own group.
    virtual void SetChanged(int kind) = 0;
    virtual void ClearChanged(int kind) = 0;

    // The change flag of the family (0 for a family without one).
    virtual int FlagOf(FamilyId family) const = 0;
    int BnChanged() const { return FlagOf(FamilyId::Polygons); }
    int WlChanged() const { return FlagOf(FamilyId::Wells); }
    int QvChanged() const { return FlagOf(FamilyId::Varels); }
    int AtChanged() const { return FlagOf(FamilyId::Aquitards); }
    int CuChanged() const { return FlagOf(FamilyId::Curvilinear); }
    int DbChanged() const { return FlagOf(FamilyId::Doublets); }
    int AqChanged() const { return FlagOf(FamilyId::Aquifers); }
    int VqChanged() const { return FlagOf(FamilyId::Density); }
    int WaChanged() const { return FlagOf(FamilyId::WellAreas); }
    int RpChanged() const { return FlagOf(FamilyId::ReferencePoints); }

    virtual double GivenVarelStrength() const = 0;
    virtual double ResVarelThickness() const = 0;
    virtual double ResVarelResistance() const = 0;
    virtual double ResVarelHead() const = 0;
    virtual double LeakyVarelResistance() const = 0;
    virtual double LeakyVarelPorosity() const = 0;
    virtual int DoubletOrder() const = 0;
    virtual double DoubletFactor() const = 0;
    virtual int CurviDOF() const = 0;
    virtual double CurviFactor() const = 0;
    virtual int CurviDrawExtra() const = 0;
    // Whether complete curvilinear elements draw their handle with their shape.
    virtual int ShowCurviHandles() const = 0;
    virtual void SetShowCurviHandles(int show) = 0;
};

}  // namespace aem
