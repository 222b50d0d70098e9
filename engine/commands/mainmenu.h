// The main menu: the 64 commands of the engine's top level.
//
// The main menu matches the first word of a line against its keywords; commands of other
// subsystems go through the module table (engine/command/modules.h). Its prompt,
//     \\\ Main Menu; Layer=   1 Level=0  Type <COMMAND> for Command Summary///
// is not shown on the first pass of a call, nor while a path is fed or a file is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/command/main_context.h"
#include "engine/command/menu.h"

namespace zyfon {

// The main menu's table.
const Menu& mnmainmenu();

// Runs the command loop of one call (modes 0 and 2).
void mnrunmainmenu();

// Matches word 1 of the current line against the 64 main keywords (flags cleared first):
// the keyword number, or 0 with LERROR set when none matches.
std::int32_t mnmatchmain();

// Sets up the main loop's values and prints the model limits (the set-up pass).
void mnsetupmain();

// Back to the main loop's start values (the engine reset for tests).
void mnmainreset();

// The main-menu lines of a model script that give the model time and the check of coinciding
// control points where they differ from those of a new session: "time T", "coincide off" and
// "coincide D" (a distance other than the one the window gives).
std::vector<std::string> mnsettings();

}  // namespace zyfon
