/*
 * Holds one light's settings as plain values.
 */
#pragma once

#include <glm/glm.hpp>

namespace sre {

// Zero is Point, so a zeroed value does not mean None.
enum class LightType { Point = 0, Directional = 1, None = 2 };

struct Light {
    LightType lightType = LightType::None;
    glm::vec3 position{0, 0, 0};
    glm::vec3 direction{0, 0, 0};
    glm::vec3 color{1, 1, 1};
    float range = 0;
};

}  // namespace sre
