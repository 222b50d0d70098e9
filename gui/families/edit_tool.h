// The edit tool "E": a left click opens the property dialog of the object under the cursor.
// Selected objects win over all others and the first one found ends the search; otherwise every
// object of the current layer that is hit opens its dialog, so overlapping objects open one
// dialog each. A click that hits nothing shows, while the button is held, the well-area element
// and its polygon of a given well under the cursor in the error colour.
#pragma once

#include <vector>

#include "gui/tools/tool.h"

namespace aem {

class AEMObject_c;
class ArrayContainer_c;

class EditTool_c : public Tool_c {
  public:
    // The tool walks the families of the model container, each with its part.
    EditTool_c(Toolkit_c* toolkit, ArrayContainer_c& container);
    bool MouseDown(float x, float y) override;
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float x, float y) override;

  private:
    ArrayContainer_c& m_container;
    // The objects the current press put into the error set, taken out again on release.
    std::vector<AEMObject_c*> m_tempRedObjects;
};

}  // namespace aem
