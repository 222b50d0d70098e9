// The edit tool "E": a left click opens the property dialog of the object under the cursor.
// Selected objects win over all others and the first one found ends the search; otherwise every
// object of the current layer that is hit opens its dialog, so overlapping objects open one
// dialog each.
#pragma once

#include "gui/Tool.h"

namespace aem {

class EditTool_c : public Tool_c {
  public:
    explicit EditTool_c(Toolkit_c* toolkit);
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float, float) override { return true; }
};

}  // namespace aem
