// The model's settings as the model objects, the tools and the dialogs reach them (gui().values):
// the engine's current layer, layer count and leakage boundary (always asked of the engine), the
// defaults that new elements get, and the change flags that tell the frame update which groups of
// model objects must be pushed to the engine. The view's ModelValues implements it. The numbering
// of layers, boundaries and separating beds and the change kinds, which hold no state, are here.
//
// Numbering: layers 1..n; boundary n is the top of layer n, n + 1 its bottom; separating bed n
// lies between layers n and n + 1, so the top of layer n is bed n - 1 and its bottom bed n.
#pragma once

#include <string>

namespace aem {

// The change kinds that model objects report.
namespace kind {
inline constexpr int kPolygon = 2;
inline constexpr int kWell = 3;
inline constexpr int kVarel = 4;
inline constexpr int kAquitard = 5;
inline constexpr int kCurvilinear = 6;
inline constexpr int kDoublet = 7;
inline constexpr int kAquifer = 8;
inline constexpr int kDensity = 9;
inline constexpr int kWellArea = 10;
inline constexpr int kReference = 12;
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

    virtual int BnChanged() const = 0;
    virtual int WlChanged() const = 0;
    virtual int QvChanged() const = 0;
    virtual int AtChanged() const = 0;
    virtual int CuChanged() const = 0;
    virtual int DbChanged() const = 0;
    virtual int AqChanged() const = 0;
    virtual int VqChanged() const = 0;
    virtual int WaChanged() const = 0;
    virtual int RpChanged() const = 0;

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
