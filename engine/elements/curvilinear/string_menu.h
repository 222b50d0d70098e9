// The STRING menu: string geometries entered as command text (a key, then TIP and CU records with
// their points, ended by RETURN), the straight-line tolerance, drawing and reset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The main menu's STRING command: runs the menu until RETURN.
MenuStep stinput(MainContext& context);

// The key word of a STRING INPUT or SD/CUREL STRING command, as matchstring left it: cut to the
// length of a key, with the message "+++MAXIMUM LENGTH OF KEY IS 32 CHARACTERS; ENTRY
// TRUNCATED+++" when it is longer.
std::string_view stkeyword();

// The STRING block of a model script that gives the straight-line tolerance where it differs
// from that of a new session; no lines otherwise.
std::vector<std::string> stsettings();

}  // namespace zyfon
