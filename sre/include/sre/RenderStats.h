#pragma once

#include <cstdint>

namespace sre {

// Resource counts and per-frame work. The per-frame counters are set to 0 at every swap.
struct RenderStats {
    uint32_t frame = 0;
    uint32_t meshCount = 0;
    uint32_t meshBytes = 0;
    uint32_t meshBytesAllocated = 0;    // per frame
    uint32_t meshBytesDeallocated = 0;  // per frame
    uint32_t textureCount = 0;
    uint32_t textureBytes = 0;
    uint32_t textureBytesAllocated = 0;    // per frame
    uint32_t textureBytesDeallocated = 0;  // per frame
    uint32_t shaderCount = 0;
    uint32_t drawCalls = 0;             // per frame
    uint32_t stateChangesShader = 0;    // per frame
    uint32_t stateChangesMaterial = 0;  // per frame
    uint32_t stateChangesMesh = 0;      // per frame
};

}  // namespace sre
