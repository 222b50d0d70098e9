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
    lights.erase(lights.begin() + lightIndex);
}

Light* WorldLights::getLight(int index) {
    if (index < 0 || index >= lightCount()) return nullptr;
    return &lights[static_cast<std::size_t>(index)];
}

}  // namespace sre
