#pragma once

#include <cstdint>

namespace sre {

// The primitive kind of an index set; the values are the OpenGL primitive modes.
enum class MeshTopology : uint32_t { Points = 0, Lines = 1, Triangles = 4 };

}  // namespace sre
