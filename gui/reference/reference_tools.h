// The reference-point tools of the Input palette: "+RF" places the current layer's reference point
// and opens its dialog, "RF" drags a reference point of the current layer.
#pragma once

#include <complex>

#include "gui/reference/reference_container.h"
#include "gui/tools/family_tools.h"
#include "gui/tools/tool.h"

namespace aem {

class AddRPTool_c : public AddTool_c {
  public:
    AddRPTool_c(Toolkit_c* toolkit, ReferenceContainer_c& points);

  private:
    bool Add(std::complex<double> point) override;

    ReferenceContainer_c& m_points;
};

class MoveRPTool_c : public DragTool_c {
  public:
    MoveRPTool_c(Toolkit_c* toolkit, ReferenceContainer_c& points);

  private:
    void Pick(std::complex<double> point) override;
    bool Drag(std::complex<double> point) override;

    ReferenceContainer_c& m_points;
};

// The edit tool's press on the reference points: the current layer's point near the point opens
// its dialog.
bool EditReferencePointsAt(ReferenceContainer_c& points, const EditPress& press);

// The reference-point tools: "+RF" and "RF" after the aquifers' "AQ"; the reference points after
// the curvilinear elements in the edit tool's pass over the current layer.
inline constexpr MakeTool kReferenceToolList[] = {makeTool<ReferenceContainer_c, AddRPTool_c>,
                                                  makeTool<ReferenceContainer_c, MoveRPTool_c>};
inline constexpr FamilyTools kReferenceTools{.paletteRank = 20,
                                             .tools = kReferenceToolList,
                                             .editAt = {50, editHook<EditReferencePointsAt>}};

}  // namespace aem
