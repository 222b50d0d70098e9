// The VAREL ELEMENT menu (main-menu keywords QVAR and VARE) and its point input.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The menu, until RETURN; on RETURN the set-up runs when the number of points and constant
// elements changed since the entry or a setting that the set-up reads changed.
MenuStep qvinput(MainContext& context);

}  // namespace zyfon
