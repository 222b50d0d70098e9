/*
 * Converts colours between sRGB and linear light through GLM, both ways with an exponent of 2.4,
 * and passes alpha through unchanged.
 */
#include "sre/Color.h"

#include <glm/gtc/color_space.hpp>

namespace sre {

glm::vec4 Color::toLinear() const {
    const glm::vec3 linear = glm::convertSRGBToLinear(glm::vec3(r, g, b), 2.4f);
    return glm::vec4(linear, a);
}

Color Color::fromLinear(const glm::vec4& linear) {
    const glm::vec3 encoded = glm::convertLinearToSRGB(glm::vec3(linear));
    return Color(encoded.r, encoded.g, encoded.b, linear.a);
}

}  // namespace sre
