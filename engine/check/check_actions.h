// Actions the check menus share: LAYOUT draws the family's elements of the menu's layer and waits
// for the user's go-ahead; PAGE starts a new plot page.
#pragma once

#include "engine/command/menu.h"
#include "engine/model/registry.h"

namespace zyfon {

// LAYOUT: with elements of the family in the model, the plot is opened, the family's elements of
// the layer drawn, one input line read (the go-ahead) and the pens reset; without any, only a new
// page is started.
MenuStep checklayout(FamilyId family, int layer, bool anyElement);
// PAGE: a new plot page.
MenuStep checkpage();

}  // namespace zyfon
