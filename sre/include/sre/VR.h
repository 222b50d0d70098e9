#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "sre/Camera.h"

namespace sre {

class Framebuffer;
class Texture;

// The interface of a head-mounted display back end. No headset support is built in: the
// headset kind yields nothing and rendering only reports that it is not implemented.
class VR {
  public:
    // Kind 0 (the headset) logs that support is missing and returns an empty pointer.
    static std::shared_ptr<VR> create(int kind);

    std::function<void(std::shared_ptr<Framebuffer> framebuffer, Camera camera, bool leftEye)>
        renderVR;

    void setInitialTransform(glm::vec3 eyePosition, glm::vec3 target, glm::vec3 up);
    void setBaseViewTransform(glm::mat4 transform) { baseViewTransform = transform; }
    VR& setNearFarPlanes(float nearPlane, float farPlane);
    void debugGUI();
    // The per-frame step; without a headset it has no effect.
    void vrFrame() {}

  private:
    explicit VR(int kind);

    int vrKind;
    glm::mat4 baseViewTransform{1.0f};
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
    Camera leftCamera;
    Camera rightCamera;
    std::shared_ptr<Framebuffer> leftEyeFramebuffer;
    std::shared_ptr<Texture> leftEyeTexture;
    std::shared_ptr<Framebuffer> rightEyeFramebuffer;
    std::shared_ptr<Texture> rightEyeTexture;
};

}  // namespace sre
