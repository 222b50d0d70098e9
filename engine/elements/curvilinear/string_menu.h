// The STRING menu: string geometries entered as command text (a key, then TIP and CU records with
// their points, ended by RETURN), the straight-line tolerance, drawing and reset.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The main menu's STRING command: runs the menu until RETURN.
MenuStep stinput(MainContext& context);

}  // namespace zyfon
