// The WELL menu: wells entered as command text (console, model scripts, command files).
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The main menu's WELL command: runs the menu until RETURN.
MenuStep wlinput(MainContext& context);

}  // namespace zyfon
