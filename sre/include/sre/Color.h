#pragma once

#include <glm/glm.hpp>

namespace sre {

// A colour as the caller gives it (sRGB components and alpha). Materials and clears work with
// the linear values.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    Color() = default;
    Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    bool operator==(const Color& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }

    // Red, green and blue through the sRGB decoding function; alpha unchanged.
    glm::vec4 toLinear() const;
    // The inverse, applied to the components clamped to [0, 1]; alpha unchanged.
    static Color fromLinear(const glm::vec4& linear);
};

}  // namespace sre
