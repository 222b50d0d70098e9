#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "sre/Light.h"

namespace sre {

// The lights of a scene: an ambient colour and an ordered, unbounded list of lights. Shaders
// upload at most the renderer's maximum number of scene lights.
class WorldLights {
  public:
    WorldLights() = default;

    // Appends a copy; returns its index.
    int addLight(const Light& light);
    void removeLight(int index);
    // Null when the index is out of range; valid until the list changes.
    Light* getLight(int index);
    int lightCount() const { return static_cast<int>(lights.size()); }
    // Removes every light; the ambient colour stays.
    void clear() { lights.clear(); }

    void setAmbientLight(const glm::vec3& light) { ambientLight = glm::vec4(light, 0.0f); }
    glm::vec3 getAmbientLight() const { return glm::vec3(ambientLight); }

  private:
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 0.0f};
    std::vector<Light> lights;

    friend class RenderPass;
    friend class Shader;
};

// The two values a shader receives for one light slot. positionType: (position, 1) for a point
// light, (normalised direction, 0) for a directional light, (0, 0, 0, 2) for no light (null or
// LightType::None); colorRange: (colour, range), zero for no light.
void lightUniformValues(const Light* light, glm::vec4& positionType, glm::vec4& colorRange);

}  // namespace sre
