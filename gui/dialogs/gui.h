// The view's parts as the application, the shell and the dialogs reach them (gui/model/
// window_parts.h says what each is). The view sets them when it opens and clears them when it
// closes; the console sets and clears itself. The code below the dialogs cannot include this
// header: it is handed what it uses. The view hands copies of the set to the model container
// (ArrayContainer_c::AttachWindow), which hands them on to its families' parts, and to its tool
// palettes; a part hands its host to the objects and tools it makes, and the message helpers
// serve the view installed with InstallMessageView. Code that can run without a window (a
// destructor after the view closed) tests them for null. A test may install a container of its
// own.
#pragma once

#include "gui/model/window_parts.h"

namespace aem {

inline WindowParts& gui() {
    static WindowParts instance;
    return instance;
}

}  // namespace aem
