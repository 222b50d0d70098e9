// Actions the check menus share: a report after which the menu is shown again, and drawing:
// LAYOUT draws the family's elements of the menu's layer and waits for the user's go-ahead; PAGE
// starts a new plot page.
#pragma once

#include "engine/command/menu.h"
#include "engine/model/registry.h"

namespace zyfon {

// Runs the report (or submenu) and stays in the menu.
template <void (*Action)()>
MenuStep stay() {
    Action();
    return MenuStep::Stay;
}

// LAYOUT: with elements of the family in the model, the plot is opened, the family's elements of
// the layer drawn, one input line read (the go-ahead) and the pens reset; without any, only a new
// page is started.
MenuStep checklayout(FamilyId family, int layer, bool anyElement);
// PAGE: a new plot page.
MenuStep checkpage();

}  // namespace zyfon
