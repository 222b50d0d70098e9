// The AREL menu ("AREA ELEMENT"): entry of the four kinds of area sinks, their placement, the
// thickness and porosity defaults, the drawing switches and the tolerances.
#pragma once

#include <string>
#include <vector>

#include "engine/command/main_context.h"
#include "engine/command/modules.h"

namespace zyfon {

MenuStep arinput(MainContext& context);

// The AREL block of a model script that gives the corner tolerance and the far-form radius where
// they differ from those of a new session; no lines otherwise.
std::vector<std::string> arsettings();

}  // namespace zyfon
