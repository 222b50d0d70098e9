// The window's side of the engine's calls: the front end the shared bridge callbacks forward to
// (frontend/front_end.h), reaching the view through its narrow interfaces (the view port, the
// shell host, the dialog host and the front end host), the console, the canvas and the model
// container.
#pragma once

namespace aem {

// Installs the window as the engine's front end, and the view's part of the fatal path.
void InstallGuiFrontEnd();

// The canvas line-style code of an engine line type: 1..7 give 3..9, -1 gives 1, -2 gives 0, any
// other value 2.
int eLineTypeCode(int lineType);

}  // namespace aem
