// The WELL menu: wells entered as command text (console, model scripts, command files).
#pragma once

#include <string>
#include <vector>

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The main menu's WELL command: runs the menu until RETURN.
MenuStep wlinput(MainContext& context);

// The WELL block of a model script that gives the discharge factor; no lines while it is 1. The
// wells of the script follow it with their discharges as entered.
std::vector<std::string> wlsettings();

}  // namespace zyfon
