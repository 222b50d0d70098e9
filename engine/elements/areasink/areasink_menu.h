// The AREL menu ("AREA ELEMENT"): entry of the four kinds of area sinks, their placement, the
// thickness and porosity defaults, the drawing switches and the tolerances.
#pragma once

#include "engine/command/main_context.h"
#include "engine/command/modules.h"

namespace zyfon {

MenuStep arinput(MainContext& context);

}  // namespace zyfon
