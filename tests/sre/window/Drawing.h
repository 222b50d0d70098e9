#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "KitWindow.h"
#include "sre/RenderPass.h"
#include "sre/Renderer.h"

// Draws one frame into the window through `draw` and returns the statistics of that frame.
inline sre::RenderStats drawOneFrame(KitWindow& window, std::function<void()> draw) {
    window->renderHandler = std::move(draw);
    window->drawFrame();
    return sre::Renderer::instance->getRenderStats();
}

// A camera whose world units are window pixels, origin at the lower left corner.
inline sre::Camera pixelCamera() {
    sre::Camera camera;
    camera.setWindowCoordinates();
    return camera;
}

inline glm::ivec4 screenPixel(sre::RenderPass& pass, unsigned x, unsigned y) {
    const glm::u8vec4 p = pass.readRawPixels(x, y, 1, 1, true)[0];
    return {p.r, p.g, p.b, p.a};
}
