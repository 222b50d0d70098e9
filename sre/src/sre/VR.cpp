/*
 * Provides a VR object that stores view settings and a render callback which at first just logs a
 * message.
 */
#include "sre/VR.h"

#include <imgui.h>

#include <glm/gtc/matrix_transform.hpp>

#include "sre/Log.h"

namespace sre {

namespace {

constexpr int kHeadsetKind = 0;

}  // namespace

VR::VR(int kind) : vrKind(kind) {
    renderVR = [](std::shared_ptr<Framebuffer>, Camera, bool) {
        SRE_LOG_INFO("VR::renderVR not implemented");
    };
}

std::shared_ptr<VR> VR::create(int kind) {
    std::shared_ptr<VR> vr(new VR(kind));
    // The headset kind yields null, so callers must check the result; other kinds get an object.
    if (kind == kHeadsetKind) {
        SRE_LOG_INFO("SRE not compiled with OpenVR support");
        return nullptr;
    }
    return vr;
}

void VR::setInitialTransform(glm::vec3 eyePosition, glm::vec3 target, glm::vec3 up) {
    // Builds a right-handed view matrix, so the viewer looks along negative Z.
    baseViewTransform = glm::lookAtRH(eyePosition, target, up);
}

VR& VR::setNearFarPlanes(float newNearPlane, float newFarPlane) {
    nearPlane = newNearPlane;
    farPlane = newFarPlane;
    return *this;
}

void VR::debugGUI() {
    if (vrKind == kHeadsetKind) ImGui::Text("VR not enabled");
}

}  // namespace sre
