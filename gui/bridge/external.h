// The window's side of the engine's calls: the front end the shared bridge callbacks forward to
// (frontend/front_end.h), reaching the view, the console, the canvas and the model container
// through their global pointers; and the front-end functions of the same road.
#pragma once

#include <string_view>

namespace aem {

// Installs the window as the engine's front end.
void InstallGuiFrontEnd();

// The canvas line-style code of an engine line type: 1..7 give 3..9, -1 gives 1, -2 gives 0, any
// other value 2.
int eLineTypeCode(int lineType);

// The program's fatal path: the text to standard output, exit code 1, and the assertion path,
// which stops an event recording and ends the program.
[[noreturn]] void eDumpModelAndStop(std::string_view text);

}  // namespace aem
