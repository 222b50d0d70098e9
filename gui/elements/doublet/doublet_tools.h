// The doublets' part in the window's tools: they have no buttons of their own, and the edit tool's
// press counts a doublet near the point as hit (a doublet has no dialog).
#pragma once

#include "gui/elements/doublet/doublet_container.h"
#include "gui/tools/family_tools.h"

namespace aem {

// Whether a selected doublet of the current layer lies near the point; a hit ends the press.
bool EditSelectedDoublets(DoubletContainer_c& doublets, const EditPress& press);
// Whether a doublet of the current layer lies near the point.
bool EditDoubletsAt(DoubletContainer_c& doublets, const EditPress& press);

// The doublets after the density points in the edit tool's passes.
inline constexpr FamilyTools kDoubletTools{.editSelected = {70, editHook<EditSelectedDoublets>},
                                           .editAt = {80, editHook<EditDoubletsAt>}};

}  // namespace aem
