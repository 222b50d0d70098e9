// The AQUITARD menu: polygons, data points of the five kinds with their tables, placement,
// DELTA, drawing switches, and the fits on leaving.
#pragma once

#include "engine/command/main_context.h"
#include "engine/command/modules.h"

namespace zyfon {

MenuStep atinput(MainContext& context);

}  // namespace zyfon
