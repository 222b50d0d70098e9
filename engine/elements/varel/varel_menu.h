// The VAREL ELEMENT menu (main-menu keywords QVAR and VARE) and its point input.
#pragma once

#include <string>
#include <vector>

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The menu, until RETURN; on RETURN the set-up runs when the number of points and constant
// elements changed since the entry or a setting that the set-up reads changed.
MenuStep qvinput(MainContext& context);

// The VAREL block of a model script that gives the settings the set-up and the evaluation of the
// varels read where they differ from those of a new session; no lines otherwise.
std::vector<std::string> qvsettings();

}  // namespace zyfon
