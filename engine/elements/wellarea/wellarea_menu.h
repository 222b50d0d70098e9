// The WELL-AREL module (main-menu keyword WARE): the settings all well areas share, the polygon
// of the next wells, the wells with their boundary level, drawing switches, reset.
#pragma once

#include <string>
#include <vector>

#include "engine/command/main_context.h"
#include "engine/command/menu.h"

namespace zyfon {

MenuStep wainput(MainContext& context);
// The set-up of the side terms on the engine's work storage; the solution is no longer current.
void wasetupwork();
// The menu run as a nested menu (AUTO of the manual Bessel-well level).
void waautomatic();
// The WAREL block of a model script that gives the settings all well areas share where they
// differ from those of a new session; no lines otherwise.
std::vector<std::string> wasettings();

}  // namespace zyfon
