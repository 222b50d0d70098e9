// The well areas' part in the window's tools: they have no buttons of their own; a press of the
// edit tool that hit nothing shows the well-area elements of the given wells under the cursor.
#pragma once

#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/tools/family_tools.h"

namespace aem {

// On a press that hit nothing, every given well near the point that has a well-area sequence,
// whatever its layer, counts as hit: its element on the current layer and boundary and that
// element's polygon go into the error set until the button is released (those already there stay
// as they are). Whether there was one; it ends the press.
bool ShowWarelsOfGivenWellsAt(WellAreaContainer_c& wellAreas, const EditPress& press);

// First on a press that hit nothing, before the global aquifer.
inline constexpr FamilyTools kWellAreaTools{
    .editNothingHit = {10, editHook<ShowWarelsOfGivenWellsAt>}};

}  // namespace aem
