/*
 * Keeps a scene's lights in an indexed list and packs a light into two vectors for shader
 * uniforms.
 */
#include "sre/WorldLights.h"

#include "sre/Log.h"

namespace sre {

int WorldLights::addLight(const Light& light) {
    lights.push_back(light);
    return static_cast<int>(lights.size()) - 1;
}

void WorldLights::removeLight(int lightIndex) {
    // Compared unsigned, so that a negative index fails too.
    const std::size_t index = static_cast<std::size_t>(lightIndex);
    SRE_LOG_ASSERT(index < lights.size());
    // Later lights move down by one, so indices handed out for them earlier no longer fit.
    lights.erase(lights.begin() + lightIndex);
}

Light* WorldLights::getLight(int index) {
    if (index < 0 || index >= lightCount()) return nullptr;
    return &lights[static_cast<std::size_t>(index)];
}

void lightUniformValues(const Light* light, glm::vec4& positionType, glm::vec4& colorRange) {
    if (light == nullptr || light->lightType == LightType::None) {
        // The w component tells the kind: 2 for no light, 1 for a point light, 0 for a directional
        // one.
        positionType = glm::vec4(0, 0, 0, 2);
        colorRange = glm::vec4(0);
        return;
    }
    positionType = glm::vec4(0);
    if (light->lightType == LightType::Point) {
        positionType = glm::vec4(light->position, 1);
    } else if (light->lightType == LightType::Directional) {
        positionType = glm::vec4(glm::normalize(light->direction), 0);
    }
    colorRange = glm::vec4(light->color, light->range);
}

}  // namespace sre
