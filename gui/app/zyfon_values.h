// Values_c: the view's model settings (ModelValues, as the code below the view reaches them), and
// the change kinds the user made during an engine run, held back until it has ended.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "gui/model/model_values.h"

namespace aem {

class Values_c : public ModelValues {
  public:
    int Layer() const override;
    int INumOfLayers() const override;
    int IMaxNumOfLayers() const override;
    void PutILayer(int iLayerIn) override;
    int Boundary() const override;
    bool LBoundaryTop() const override;
    void PutLTop(bool top);
    void PutBoundary(int newBoundary) override;
    int CurrentSBed() override;

    // Marks the kind's groups for the next push. While an engine run is in progress, a change the
    // user makes (in a frame drawn meanwhile) is held back until the run has ended, and one that
    // the engine's own work makes on the model objects is dropped.
    void SetChanged(int kind) override;
    void ClearChanged(int kind) override;
    bool Changed() const;
    bool HasHeldChanges() const { return !m_heldKinds.empty(); }
    // Outside a run: the held changes are marked for the next push.
    void ReleaseHeldChanges();

    int FlagOf(FamilyId family) const override { return m_changed[Index(family)]; }

    double GivenVarelStrength() const override { return m_dGivenVarelStrength; }
    double ResVarelThickness() const override { return m_dResVarelThickness; }
    double ResVarelResistance() const override { return m_dResVarelResistance; }
    double ResVarelHead() const override { return m_dResVarelHead; }
    double LeakyVarelResistance() const override { return m_dLeakyVarelResistance; }
    double LeakyVarelPorosity() const override { return m_dLeakyVarelPorosity; }
    int DoubletOrder() const override { return m_iDoubletOrder; }
    double DoubletFactor() const override { return m_dDoubletFactor; }
    int CurviDOF() const override { return m_iCurviDOF; }
    double CurviFactor() const override { return m_dCurviFactor; }
    int CurviDrawExtra() const override { return m_iCurviDrawExtra; }
    // Nothing in the program turns the arc marker on; a developer's build or a test does.
    void SetCurviDrawExtra(int on) { m_iCurviDrawExtra = on != 0 ? 1 : 0; }
    // Whether complete curvilinear elements draw their handle with their shape.
    int ShowCurviHandles() const override { return m_iShowCurviHandles; }
    void SetShowCurviHandles(int show) override { m_iShowCurviHandles = show; }

  private:
    static std::size_t Index(FamilyId family) { return static_cast<std::size_t>(family); }

    int m_iSBed = 1;
    double m_dGivenVarelStrength = 0.001;
    double m_dResVarelThickness = 5.0;
    double m_dResVarelResistance = 1000.0;
    double m_dResVarelHead = 20.0;
    double m_dLeakyVarelResistance = 1000.0;
    double m_dLeakyVarelPorosity = 0.3;
    // The change flags by family; the bounding polygon and the line sinks have none and stay 0.
    std::array<int, kFamilyIdLimit> m_changed{};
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
