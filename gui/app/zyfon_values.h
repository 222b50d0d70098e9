// Values_c: the front end's view of the engine's current layer, layer count and leakage boundary
// (always asked of the engine), the conversions between layers, boundaries and separating beds,
// the defaults that new elements get, and the ten change flags that tell the frame update which
// groups of model objects must be pushed to the engine.
//
// Numbering: layers 1..n; boundary n is the top of layer n, n + 1 its bottom; separating bed n
// lies between layers n and n + 1, so the top of layer n is bed n - 1 and its bottom bed n.
#pragma once

#include <string>
#include <vector>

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

class Values_c {
  public:
    virtual ~Values_c() = default;

    int Layer() const;
    int INumOfLayers() const;
    int IMaxNumOfLayers() const;
    void PutILayer(int iLayerIn);
    int Boundary() const;
    bool LBoundaryTop() const;
    void PutLTop(bool top);
    void PutBoundary(int newBoundary);
    int CurrentSBed();
    static int SBed(bool top, int layer);
    static bool LTop(int sbed, int layer);
    static int BoundaryToSBed(const int& boundary) { return boundary - 1; }
    static std::string ATop(const int& layer, const int& boundary);
    std::string ATopCurrent() const { return TopBottomName(LBoundaryTop()); }
    static std::string TopBottomName(bool top) { return top ? "top" : "bottom"; }

    // Marks the kind's groups for the next push. While an engine run is in progress, a change the
    // user makes (in a frame drawn meanwhile) is held back until the run has ended, and one that
    // the engine's own work makes on the model objects is dropped.
    void SetChanged(int kind);
    void ClearChanged(int kind);
    bool Changed() const;
    bool HasHeldChanges() const { return !m_heldKinds.empty(); }
    // Outside a run: the held changes are marked for the next push.
    void ReleaseHeldChanges();

    int BnChanged() const { return m_bnChanged; }
    int WlChanged() const { return m_wlChanged; }
    int QvChanged() const { return m_qvChanged; }
    int AtChanged() const { return m_atChanged; }
    int CuChanged() const { return m_cuChanged; }
    int DbChanged() const { return m_dbChanged; }
    int AqChanged() const { return m_aqChanged; }
    int VqChanged() const { return m_vqChanged; }
    int WaChanged() const { return m_waChanged; }
    int RpChanged() const { return m_rpChanged; }

    double GivenVarelStrength() const { return m_dGivenVarelStrength; }
    double ResVarelThickness() const { return m_dResVarelThickness; }
    double ResVarelResistance() const { return m_dResVarelResistance; }
    double ResVarelHead() const { return m_dResVarelHead; }
    double LeakyVarelResistance() const { return m_dLeakyVarelResistance; }
    double LeakyVarelPorosity() const { return m_dLeakyVarelPorosity; }
    int DoubletOrder() const { return m_iDoubletOrder; }
    double DoubletFactor() const { return m_dDoubletFactor; }
    int CurviDOF() const { return m_iCurviDOF; }
    double CurviFactor() const { return m_dCurviFactor; }
    int CurviJoinMessages() const { return m_iCurviJoinMessages; }
    int CurviDrawExtra() const { return m_iCurviDrawExtra; }
    // Nothing in the program turns the arc marker on; a developer's build or a test does.
    void SetCurviDrawExtra(int on) { m_iCurviDrawExtra = on != 0 ? 1 : 0; }
    // Whether complete curvilinear elements draw their handle with their shape.
    int ShowCurviHandles() const { return m_iShowCurviHandles; }
    void SetShowCurviHandles(int show) { m_iShowCurviHandles = show; }

  private:
    // The flag of a kind's own group, or null for a kind without one.
    int* OwnFlag(int kind);

    int m_iSBed = 1;
    double m_dGivenVarelStrength = 0.001;
    double m_dResVarelThickness = 5.0;
    double m_dResVarelResistance = 1000.0;
    double m_dResVarelHead = 20.0;
    double m_dLeakyVarelResistance = 1000.0;
    double m_dLeakyVarelPorosity = 0.3;
    int m_bnChanged = 0;
    int m_wlChanged = 0;
    int m_qvChanged = 0;
    int m_atChanged = 0;
    int m_cuChanged = 0;
    int m_dbChanged = 0;
    int m_aqChanged = 0;
    int m_vqChanged = 0;
    int m_waChanged = 0;
    int m_rpChanged = 0;
    int m_iDoubletOrder = 6;
    double m_dDoubletFactor = 4.0;
    int m_iCurviDOF = 6;
    double m_dCurviFactor = 4.0;
    int m_iCurviJoinMessages = 0;
    int m_iCurviDrawExtra = 0;
    int m_iShowCurviHandles = 0;
    // The kinds of the user's changes held back during an engine run, each once.
    std::vector<int> m_heldKinds;
};

}  // namespace aem
