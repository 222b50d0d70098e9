// The LINE-SINK menu: line sinks entered as command text, including the several-line form of the
// model-script block.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The main menu's LINE command: runs the menu until RETURN.
MenuStep lsinput(MainContext& context);

}  // namespace zyfon
