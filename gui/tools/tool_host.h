// What the tools need of the view beyond the view port: the camera they pan and zoom and the
// palette whose tool is current. The view implements it and gives it to each palette it makes
// (WindowParts::toolHost); the tools reach it through their palette.
#pragma once

#include <glm/glm.hpp>

namespace aem {

class Toolkit_c;

class ToolHost {
  public:
    virtual ~ToolHost() = default;

    virtual void PanCamera(glm::vec2 world) = 0;
    virtual void ZoomCamera(float clicks) = 0;
    // The palette shown for the current mode.
    virtual Toolkit_c* GetToolkit() const = 0;
};

}  // namespace aem
