// The density points' part in the window's tools: they have no buttons of their own, and the edit
// tool's press counts a density point near the point as hit (a density point has no dialog).
#pragma once

#include "gui/density/density_container.h"
#include "gui/tools/family_tools.h"

namespace aem {

// Whether a selected density point of the current layer lies near the point; a hit ends the press.
bool EditSelectedDensityPoints(DensityContainer_c& points, const EditPress& press);
// Whether a density point of the current layer lies near the point.
bool EditDensityPointsAt(DensityContainer_c& points, const EditPress& press);

// The density points after the inhomogeneities in the edit tool's passes.
inline constexpr FamilyTools kDensityTools{
    .editSelected = {60, editHook<EditSelectedDensityPoints>},
    .editAt = {70, editHook<EditDensityPointsAt>}};

}  // namespace aem
