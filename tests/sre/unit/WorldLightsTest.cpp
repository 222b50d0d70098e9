/*
 * Checks the list of lights kept by WorldLights and the values a light hands to the shaders. The
 * list tests add lights, remove some and look at the indices that remain; the last test calls
 * lightUniformValues for lights of different kinds and for a null pointer.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "LogCapture.h"
#include "sre/WorldLights.h"

namespace {

// The x position serves as a mark by which a test recognises the light after indices have moved.
sre::Light pointLight(float x) {
    sre::Light light;
    light.lightType = sre::LightType::Point;
    light.position = {x, 0, 0};
    return light;
}

TEST(WorldLightsTest, ANewSetHasNoLightsAndADimAmbient) {
    sre::WorldLights lights;
    EXPECT_EQ(lights.lightCount(), 0);
    EXPECT_EQ(lights.getAmbientLight(), glm::vec3(0.2f, 0.2f, 0.2f));
}

TEST(WorldLightsTest, LightsAreIndexedInOrderAndMoveDownOnRemoval) {
    sre::WorldLights lights;
    EXPECT_EQ(lights.addLight(pointLight(0)), 0);
    EXPECT_EQ(lights.addLight(pointLight(1)), 1);
    EXPECT_EQ(lights.addLight(pointLight(2)), 2);
    // Later lights move down by one, so the light added as 1 is now at 0. An index kept from
    // addLight is no longer valid after a removal before it.
    lights.removeLight(0);
    ASSERT_EQ(lights.lightCount(), 2);
    EXPECT_EQ(lights.getLight(0)->position.x, 1);
    EXPECT_EQ(lights.getLight(1)->position.x, 2);
    // An index outside the list gives null on both sides. Index 2 was valid until the removal.
    EXPECT_EQ(lights.getLight(-1), nullptr);
    EXPECT_EQ(lights.getLight(2), nullptr);
    lights.setAmbientLight({0.5f, 0.25f, 1});
    lights.clear();
    EXPECT_EQ(lights.lightCount(), 0);
    // Clearing drops the lights but keeps the ambient colour.
    EXPECT_EQ(lights.getAmbientLight(), glm::vec3(0.5f, 0.25f, 1));
}

TEST(WorldLightsTest, RemovingALightThatIsNotThereFailsTheCheck) {
    // With one light in the list, 1 is just past the end and -1 is before it. Both throw and leave
    // the light in place.
    for (int index : {1, -1}) {
        sre::WorldLights lights;
        lights.addLight(pointLight(0));
        LogCapture capture;
        testing::internal::CaptureStderr();
        EXPECT_THROW(lights.removeLight(index), std::runtime_error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "assertion `index < lights.size()' failed");
        EXPECT_EQ(capture.count(sre::LogType::Assert), 1);
        EXPECT_EQ(lights.lightCount(), 1);
    }
}

TEST(WorldLightsTest, EachLightKindHasItsShaderValues) {
    sre::Light point = pointLight(3);
    point.color = {0.5f, 0.25f, 1};
    point.range = 7;
    sre::Light directional;
    directional.lightType = sre::LightType::Directional;
    directional.direction = {0, 3, 4};
    directional.color = {1, 0, 0};
    sre::Light none;
    none.color = {1, 1, 1};
    none.range = 5;
    struct Case {
        const sre::Light* light;
        glm::vec4 positionType;
        glm::vec4 colorRange;
    };
    // The fourth component of positionType tells the kind: 1 for point, 0 for directional, 2 for
    // no light. A direction is normalised: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). The
    // light without a kind loses its colour and range, so a null pointer and such a light look the
    // same to a shader.
    const Case cases[] = {
        {&point, {3, 0, 0, 1}, {0.5f, 0.25f, 1, 7}},
        {&directional, {0, 0.6f, 0.8f, 0}, {1, 0, 0, 0}},
        {&none, {0, 0, 0, 2}, {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 2}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a component that the function leaves unwritten is noticed.
        glm::vec4 positionType(-1);
        glm::vec4 colorRange(-1);
        sre::lightUniformValues(c.light, positionType, colorRange);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(positionType[k], c.positionType[k]) << k;
            EXPECT_FLOAT_EQ(colorRange[k], c.colorRange[k]) << k;
        }
    }
}

}  // namespace
