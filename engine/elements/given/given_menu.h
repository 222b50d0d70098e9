// The GIVEN menu: uniform flow, rain and ponds entered as command text.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The main menu's GIVE command: runs the menu until RETURN.
MenuStep gvinput(MainContext& context);

}  // namespace zyfon
