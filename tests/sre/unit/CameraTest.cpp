/*
 * Checks the cameras' projection and view matrices against matrices built directly with glm, or
 * against positions and directions worked out by hand. The helpers compare matrices and vectors
 * entry by entry within an absolute tolerance, and read the view direction out of a view matrix.
 * Each test builds its own camera, so no state passes between tests, but within a test the calls
 * build on one another: zooms, moves and pitches accumulate on the same camera. Where the changed
 * flag matters it is reset first, so that the expectation sees only the call under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "LogCapture.h"
#include "sre/Camera.h"

namespace {

// glm indexes a matrix by column and then row, so a failure names the entry in that order. A
// tolerance of 0 demands exact equality.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
        }
    }
}

void expectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The view direction in world space: the negative z axis of the camera.
glm::vec3 viewDirection(const sre::Camera& camera) {
    const glm::mat4 view = camera.getViewTransform();
    // The rows of a view matrix's rotation part are the camera's axes in world space. Row 2 is
    // read across the first three columns, and its sign turned because a camera looks along its
    // negative z axis.
    return -glm::vec3(view[0][2], view[1][2], view[2][2]);
}

// With the view along -z and y up, the camera's axes coincide with the world's, so a move to the
// right is simply +x. The near and far planes are left to the builder; the tests expect 0.1 and
// 100.
std::shared_ptr<sre::FPS_Camera> mapCamera(float halfHeight) {
    return sre::FPS_Camera::create()
        .withPosition({5, 7, 10})
        .withDirection({0, 0, -1})
        .withUpDirection({0, 1, 0})
        .withWorldHalfHeight(halfHeight)
        .build();
}

TEST(CameraTest, ADefaultCameraIsOrthographicOverTheUnitHeight) {
    sre::Camera camera;
    EXPECT_TRUE(camera.isChanged());
    expectMatrixNear(camera.getProjectionTransform({800, 600}),
                     glm::ortho(-800.0f / 600, 800.0f / 600, -1.0f, 1.0f, -1.0f, 1.0f), 1e-6f);
    camera.resetChangedFlag();
    EXPECT_FALSE(camera.isChanged());
}

TEST(CameraTest, ProjectionsFollowTheirKind) {
    sre::Camera camera;
    camera.setWindowCoordinates();
    // One unit is one pixel, with the origin at the lower left. Near 1 and far -1 keep the sign of
    // z, which the usual order would turn.
    expectMatrixNear(camera.getProjectionTransform({640, 480}),
                     glm::ortho(0.0f, 640.0f, 0.0f, 480.0f, 1.0f, -1.0f), 1e-6f);
    camera.setPerspectiveProjection(60, 0.5f, 50);
    expectMatrixNear(camera.getProjectionTransform({640, 480}),
                     glm::perspectiveFov(glm::radians(60.0f), 640.0f, 480.0f, 0.5f, 50.0f), 1e-5f);
    expectMatrixNear(
        camera.getInfiniteProjectionTransform({640, 480}),
        glm::tweakedInfinitePerspective(glm::radians(60.0f), 640.0f / 480.0f, 0.5f, 1.1920929e-7f),
        1e-5f);
    const glm::mat4 custom = glm::translate(glm::mat4(1.0f), {1, 2, 3});
    camera.setProjectionTransform(custom);
    expectMatrixNear(camera.getProjectionTransform({10, 10}), custom, 0);
    camera.setOrthographicProjection(2, -3, 3);
    // An orthographic camera gives its ordinary matrix here too. The half width follows from the
    // viewport: 2 * 100 / 50 = 4.
    expectMatrixNear(camera.getInfiniteProjectionTransform({100, 50}),
                     glm::ortho(-4.0f, 4.0f, -2.0f, 2.0f, -3.0f, 3.0f), 1e-6f);
}

TEST(CameraTest, TheMapCameraIsOrthographicAndMovesAlongItsAxes) {
    auto camera = mapCamera(3.5f);
    expectMatrixNear(camera->getProjectionTransform({400, 200}),
                     glm::ortho(-7.0f, 7.0f, -3.5f, 3.5f, 0.1f, 100.0f), 1e-6f);
    expectVecNear(camera->getPosition(), {5, 7, 10}, 1e-5f);
    const struct {
        sre::FPS_Camera::Direction direction;
        glm::vec3 shift;
    } moves[] = {
        {sre::FPS_Camera::Direction::Left, {-2, 0, 0}},
        {sre::FPS_Camera::Direction::Right, {2, 0, 0}},
        {sre::FPS_Camera::Direction::Up, {0, 2, 0}},
        {sre::FPS_Camera::Direction::Down, {0, -2, 0}},
        {sre::FPS_Camera::Direction::Forward, {0, 0, -2}},
        {sre::FPS_Camera::Direction::Backward, {0, 0, 2}},
    };
    for (const auto& move : moves) {
        const glm::vec3 before = camera->getPosition();
        // The previous move left the flag set, so without this reset the check below would pass
        // even if a move did not set it.
        camera->resetChangedFlag();
        camera->move(2, move.direction);
        EXPECT_TRUE(camera->isChanged());
        expectVecNear(camera->getPosition() - before, move.shift, 1e-4f);
    }
    camera->setPosition({-1, -2, 3});
    expectVecNear(camera->getPosition(), {-1, -2, 3}, 1e-5f);
}

TEST(CameraTest, OrthographicZoomScalesTheHalfHeight) {
    // The amount is a fraction of the current half height: 3.5 * (1 + 0.06) = 3.71 and 3.5 * (1 -
    // 0.06) = 3.29. A positive amount therefore shows more of the world.
    const struct {
        float amount;
        float halfHeight;
    } cases[] = {{0.06f, 3.71f}, {-0.06f, 3.29f}};
    for (const auto& c : cases) {
        auto camera = mapCamera(3.5f);
        camera->zoom(c.amount);
        expectMatrixNear(
            camera->getProjectionTransform({100, 100}),
            glm::ortho(-c.halfHeight, c.halfHeight, -c.halfHeight, c.halfHeight, 0.1f, 100.0f),
            1e-5f);
    }
    auto camera = mapCamera(2);
    camera->setWorldHalfHeight(8);
    expectMatrixNear(camera->getProjectionTransform({100, 100}),
                     glm::ortho(-8.0f, 8.0f, -8.0f, 8.0f, 0.1f, 100.0f), 1e-6f);
}

TEST(CameraTest, AMovableCameraWithoutHalfHeightIsPerspective) {
    auto camera = sre::FPS_Camera::create().build();
    expectMatrixNear(camera->getProjectionTransform({300, 200}),
                     glm::perspectiveFov(glm::radians(45.0f), 300.0f, 200.0f, 0.1f, 100.0f), 1e-5f);
    // For a perspective camera the amount is in degrees and is subtracted from the field of view,
    // 45 - 10 = 35, so a positive amount narrows the view.
    camera->zoom(10);
    expectMatrixNear(camera->getProjectionTransform({300, 200}),
                     glm::perspectiveFov(glm::radians(35.0f), 300.0f, 200.0f, 0.1f, 100.0f), 1e-5f);
    // 35 + 30 would give 65, but the field of view is held at its upper limit of 45.
    camera->zoom(-30);
    expectMatrixNear(camera->getProjectionTransform({300, 200}),
                     glm::perspectiveFov(glm::radians(45.0f), 300.0f, 200.0f, 0.1f, 100.0f), 1e-5f);
}

TEST(CameraTest, LookAtWithEyeOnTargetWarnsAndStillStoresTheView) {
    // Must exist before the call that warns. Warnings are only recorded, not thrown, so the test
    // runs on after the bad call.
    LogCapture capture;
    sre::Camera camera;
    camera.lookAt({1, 2, 3}, {1, 2, 3}, {0, 1, 0});
    EXPECT_TRUE(
        capture.contains(sre::LogType::Warning,
                         "Camera::lookAt() invalid parameters. eye (vec3(1.000000, 2.000000, "
                         "3.000000)) must be different from at (vec3(1.000000, 2.000000, "
                         "3.000000))"));
    // The same camera must still accept a valid view after the rejected parameters.
    camera.lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    expectVecNear(camera.getPosition(), {0, 0, 5}, 1e-5f);
}

TEST(CameraTest, PositionAndRotationComeBackFromTheViewTransform) {
    sre::Camera camera;
    camera.setPositionAndRotation({4, 5, 6}, {0, 30, 0});
    expectVecNear(camera.getPosition(), {4, 5, 6}, 1e-4f);
    // The angle is read from the view transform and comes back with the opposite sign: 30 about y
    // in, -30 out.
    expectVecNear(camera.getRotationEuler(), {0, -30, 0}, 1e-3f);
}

TEST(CameraTest, PitchNeverReachesTheWorldUpDirection) {
    auto camera = sre::FPS_Camera::create().withDirection({0, 0, -1}).build();
    camera->pitchAndYaw(89, 0);
    // Together the two pitches ask for 149 degrees, which would carry the view over the vertical;
    // it has to stop just short of 90.
    camera->pitchAndYaw(60, 0);
    const glm::vec3 direction = viewDirection(*camera);
    // Rounding can push the y component slightly past 1, where asin would return NaN.
    const float elevation = glm::degrees(std::asin(glm::clamp(direction.y, -1.0f, 1.0f)));
    EXPECT_GT(elevation, 89.8f);
    EXPECT_LT(elevation, 89.95f);
}

TEST(CameraTest, YawTurnsAboutTheWorldUpDirection) {
    auto camera = sre::FPS_Camera::create().withDirection({0, 0, -1}).build();
    camera->pitchAndYaw(0, 45);
    // A positive yaw turns the view from -z towards +x.
    expectVecNear(viewDirection(*camera), glm::normalize(glm::vec3(1, 0, -1)), 1e-5f);
}

TEST(CameraTest, SettingTheSpeedMarksTheCameraChanged) {
    auto camera = mapCamera(1);
    camera->resetChangedFlag();
    camera->setSpeed(3);
    EXPECT_TRUE(camera->isChanged());
    EXPECT_FLOAT_EQ(camera->getSpeed(), 3);
}

TEST(CameraTest, AFlightCameraMovesAlongItsViewAndRollsAboutIt) {
    auto camera = sre::FlightCamera::create().withPosition({0, 0, 0}).build();
    camera->move(3);
    expectVecNear(camera->getPosition(), {0, 0, -3}, 1e-5f);
    camera->roll(45);
    const glm::mat4 view = camera->getViewTransform();
    // Row 1 of the view matrix is the camera's up axis in world space. A roll of 45 tilts it from
    // +y halfway towards +x.
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    expectVecNear(up, glm::normalize(glm::vec3(1, 1, 0)), 1e-5f);
}

}  // namespace
