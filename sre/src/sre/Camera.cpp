/*
 * Keeps a view matrix and one projection choice, and turns them into projection matrices and
 * picking rays. The first-person and flight cameras build on this: a builder fills in the start
 * values, build() runs init(), and each later movement changes the position or the direction, up
 * and right vectors and reaches rebuildView(), which writes the view matrix through lookAt().
 * init() has to run before any movement, because it computes right and normalises direction and
 * up.
 */
#include "sre/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <glm/gtx/string_cast.hpp>
#include <limits>

#include "sre/Log.h"
#include "sre/Renderer.h"

namespace sre {

namespace {

constexpr float kFloatEpsilon = std::numeric_limits<float>::epsilon();
// Pi / 180: a field of view of 45 degrees becomes about 0.785 radians.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDefaultFieldOfView = 45.0f;
constexpr double kMaxElevationDegrees = 89.9;

struct Placement {
    glm::vec3 translation;
    glm::quat orientation;
};

// Where the camera stands and how it is turned: the inverse of the view transform taken apart.
Placement worldPlacement(const glm::mat4& viewTransform) {
    glm::vec3 scale;
    Placement placement;
    glm::vec3 skew;
    glm::vec4 perspective;
    glm::decompose(glm::inverse(viewTransform), scale, placement.orientation, placement.translation,
                   skew, perspective);
    return placement;
}

}  // namespace

Camera::Camera() = default;

void Camera::lookAt(glm::vec3 eye, glm::vec3 at, glm::vec3 up) {
    if (glm::length(at - eye) < kFloatEpsilon) {
        const std::string eyeText = glm::to_string(eye);
        const std::string atText = glm::to_string(at);
        SRE_LOG_WARNING(
            "Camera::lookAt() invalid parameters. eye (%s) must be different from at (%s)",
            eyeText.c_str(), atText.c_str());
    }
    setViewTransform(glm::lookAt(eye, at, up));
}

// The angles are in degrees. The matrix built here places the camera in the world, turned about
// its own position, so the view transform is its inverse.
void Camera::setPositionAndRotation(glm::vec3 position, glm::vec3 rotationEulerDegrees) {
    const glm::vec3 radians = glm::radians(rotationEulerDegrees);
    const glm::mat4 transform = glm::translate(glm::mat4(1.0f), position) *
                                glm::eulerAngleXYZ(radians.x, radians.y, radians.z);
    setViewTransform(glm::inverse(transform));
}

glm::vec3 Camera::getPosition() {
    return worldPlacement(viewTransform).translation;
}

glm::vec3 Camera::getRotationEuler() {
    return glm::degrees(-glm::eulerAngles(worldPlacement(viewTransform).orientation));
}

// Returns a point on the near plane and a unit direction. The position is in window pixels; the
// viewport's offset and size are fractions of the window. With an 800x600 window, offset (0.5, 0)
// and size (0.5, 1), the viewport measures 400x600. Position (600, 300) then gives (1.5, 0.5) -
// (1, 0) = (0.5, 0.5), so ndc is (0, 0), the viewport's centre.
std::array<glm::vec3, 2> Camera::screenPointToRay(glm::vec2 position) {
    const glm::vec2 windowSize(Renderer::instance->getWindowSizeInPixels());
    const glm::vec2 scaledWindowsSize = windowSize * viewportSize;
    // No flip of y: the position is measured upwards from the window's lower edge.
    const glm::vec2 ndc =
        (position / scaledWindowsSize - viewportOffset / viewportSize) * 2.0f - glm::vec2(1.0f);
    const glm::mat4 viewProjection =
        getProjectionTransform(glm::uvec2(scaledWindowsSize)) * viewTransform;
    const glm::mat4 invViewProjection = glm::inverse(viewProjection);
    // Depth -1 is the near plane and +1 the far plane. Both points need the divide by w below
    // before they can be subtracted.
    glm::vec4 origin = invViewProjection * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 destination = invViewProjection * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 originPoint = glm::vec3(origin) / origin.w;
    const glm::vec3 destinationPoint = glm::vec3(destination) / destination.w;
    return {originPoint, glm::normalize(destinationPoint - originPoint)};
}

void Camera::setPerspectiveProjection(float fieldOfViewY, float nearPlane, float farPlane) {
    projectionValue.perspective = {fieldOfViewY * kDegreesToRadians, nearPlane, farPlane};
    projectionType = ProjectionType::Perspective;
    setChangedFlag();
}

void Camera::setOrthographicProjection(float orthographicSize, float nearPlane, float farPlane) {
    projectionValue.orthographic = {orthographicSize, nearPlane, farPlane};
    projectionType = ProjectionType::Orthographic;
    setChangedFlag();
}

void Camera::setWindowCoordinates() {
    projectionType = ProjectionType::OrthographicWindow;
    setChangedFlag();
}

void Camera::setViewTransform(const glm::mat4& transform) {
    viewTransform = transform;
    setChangedFlag();
}

void Camera::setProjectionTransform(const glm::mat4& projectionTransform) {
    projectionValue.customProjectionMatrix = projectionTransform;
    projectionType = ProjectionType::Custom;
    setChangedFlag();
}

// projectionType picks which part of projectionValue is read, so the setters change the two
// together. The aspect ratio comes from size, whose parts must be above zero.
glm::mat4 Camera::getProjectionTransform(glm::uvec2 size) {
    const float width = static_cast<float>(size.x);
    const float height = static_cast<float>(size.y);
    switch (projectionType) {
        case ProjectionType::Perspective:
            return glm::perspectiveFov(projectionValue.perspective.fieldOfViewY, width, height,
                                       projectionValue.perspective.nearPlane,
                                       projectionValue.perspective.farPlane);
        case ProjectionType::Orthographic: {
            const float s = projectionValue.orthographic.orthographicSize;
            // Keeps units square: with s = 3 and a size of 800x600, a is 4, so the view spans 8 by
            // 6 units.
            const float a = width / height * s;
            return glm::ortho(-a, a, -s, s, projectionValue.orthographic.nearPlane,
                              projectionValue.orthographic.farPlane);
        }
        case ProjectionType::OrthographicWindow:
            // The origin is the lower left corner. Near 1 and far -1 keep the sign of z, which the
            // usual near < far order would negate.
            return glm::ortho(0.0f, width, 0.0f, height, 1.0f, -1.0f);
        case ProjectionType::Custom:
            return projectionValue.customProjectionMatrix;
        default:
            return glm::mat4(1.0f);
    }
}

// Only the perspective type has an infinite form, which ignores the stored far plane; the other
// types return their ordinary matrix.
glm::mat4 Camera::getInfiniteProjectionTransform(glm::uvec2 size) {
    if (projectionType == ProjectionType::Perspective) {
        return glm::tweakedInfinitePerspective(
            projectionValue.perspective.fieldOfViewY, static_cast<float>(size.x) / size.y,
            projectionValue.perspective.nearPlane, kFloatEpsilon);
    }
    return getProjectionTransform(size);
}

void Camera::setViewport(glm::vec2 offset, glm::vec2 size) {
    viewportOffset = offset;
    viewportSize = size;
    setChangedFlag();
}

template <typename T>
void CustomCamera<T>::rebuildView() {
    lookAt(position, position + direction, up);
    setChangedFlag();
}

template <typename T>
void CustomCamera<T>::move(glm::vec3 offset) {
    position += offset;
    rebuildView();
}

template <typename T>
void CustomCamera<T>::setPosition(glm::vec3 newPosition) {
    position = newPosition;
    rebuildView();
}

template <typename T>
void CustomCamera<T>::setSpeed(float newSpeed) {
    speed = newSpeed;
    setChangedFlag();
}

template <typename T>
void CustomCamera<T>::setWorldHalfHeight(float halfHeight) {
    worldHalfHeight = halfHeight;
    setOrthographicProjection(halfHeight, nearPlane, farPlane);
    setChangedFlag();
}

template <typename T>
void CustomCamera<T>::zoom(float amount) {
    // Perspective zoom subtracts degrees and clamps. With fieldOfView and maxFieldOfView at 45, an
    // amount of 10 gives 35, -20 gives 65 and is cut to 45, and 50 gives -5 and is raised to 1.
    if (fieldOfView > 0) {
        fieldOfView = std::max(std::min(fieldOfView - amount, maxFieldOfView), 1.0f);
        setPerspectiveProjection(fieldOfView, nearPlane, farPlane);
    } else if (worldHalfHeight > 0) {
        worldHalfHeight = worldHalfHeight * (1 + amount);
        setOrthographicProjection(worldHalfHeight, nearPlane, farPlane);
    }
    setChangedFlag();
}

template <typename T>
void CustomCamera<T>::init() {
    direction = glm::normalize(direction);
    up = glm::normalize(up);
    right = glm::cross(direction, up);
    if (worldHalfHeight > 0 && fieldOfView > 0) {
        SRE_LOG_ERROR(
            "Should not set both worldHalfHeight (for Orthographic Projection) and fieldOfView "
            "(for Perspective Projection). Choosing Perspective");
        worldHalfHeight = 0;
    }
    if (worldHalfHeight > 0) {
        setOrthographicProjection(worldHalfHeight, nearPlane, farPlane);
    } else {
        if (!(fieldOfView > 0)) fieldOfView = kDefaultFieldOfView;
        // A perspective zoom widens the view no further than it started.
        maxFieldOfView = fieldOfView;
        setPerspectiveProjection(fieldOfView, nearPlane, farPlane);
    }
    rebuildView();
}

template <typename T>
T& CustomCameraBuilder<T>::withPosition(glm::vec3 position) {
    camera->position = position;
    // Returns the derived builder, so that a call chain can go on with methods only that builder
    // has, such as withWorldUpDirection().
    return dynamic_cast<T&>(*this);
}

template <typename T>
T& CustomCameraBuilder<T>::withDirection(glm::vec3 direction) {
    camera->direction = direction;
    return dynamic_cast<T&>(*this);
}

template <typename T>
T& CustomCameraBuilder<T>::withUpDirection(glm::vec3 up) {
    camera->up = up;
    return dynamic_cast<T&>(*this);
}

template <typename T>
T& CustomCameraBuilder<T>::withSpeed(float speed) {
    camera->speed = speed;
    return dynamic_cast<T&>(*this);
}

// The template bodies live in this .cpp, so other translation units can link only the
// instantiations listed here. A further camera type needs its own pair.
template class CustomCamera<FPS_CameraBuilder>;
template class CustomCamera<FlightCameraBuilder>;
template class CustomCameraBuilder<FPS_CameraBuilder>;
template class CustomCameraBuilder<FlightCameraBuilder>;

// std::make_shared needs a constructor it can reach; this derived struct has an implicit public
// one.
struct FPS_Camera::MakeSharedEnabler : public FPS_Camera {};

FPS_CameraBuilder FPS_Camera::create() {
    return FPS_CameraBuilder();
}

FPS_CameraBuilder::FPS_CameraBuilder() {
    camera = std::make_shared<FPS_Camera::MakeSharedEnabler>();
}

FPS_CameraBuilder& FPS_CameraBuilder::withWorldUpDirection(glm::vec3 worldUp) {
    std::dynamic_pointer_cast<FPS_Camera>(camera)->worldUpDirection = worldUp;
    return *this;
}

FPS_CameraBuilder& FPS_CameraBuilder::withWorldHalfHeight(float halfHeight) {
    camera->worldHalfHeight = halfHeight;
    return *this;
}

// init() derives other vectors from the builder's values, so it runs after they are set. A second
// call returns the same camera, not a new one.
std::shared_ptr<FPS_Camera> FPS_CameraBuilder::build() {
    std::shared_ptr<FPS_Camera> fpsCamera = std::dynamic_pointer_cast<FPS_Camera>(camera);
    fpsCamera->init();
    return fpsCamera;
}

// Removes the part of direction along worldUpDirection, which must have unit length for this to
// work. The length of the rest is the cosine of the elevation: looking 60 degrees up gives a
// horizontalLength of 0.5.
void FPS_Camera::updateHorizontalDirection() {
    const glm::vec3 horizontal =
        direction - glm::dot(direction, worldUpDirection) * worldUpDirection;
    horizontalLength = glm::length(horizontal);
    horizontalDirection = glm::normalize(horizontal);
}

void FPS_Camera::init() {
    direction = glm::normalize(direction);
    up = glm::normalize(up);
    // With a zero world up vector the camera's own up takes its place. This has to precede
    // updateHorizontalDirection(), which reads it.
    worldUpDirection = glm::length(worldUpDirection) > 0 ? glm::normalize(worldUpDirection) : up;
    right = glm::cross(direction, up);
    updateHorizontalDirection();
    CustomCamera::init();
    setChangedFlag();
}

void FPS_Camera::move(float distance, Direction moveDirection) {
    glm::vec3 unit;
    switch (moveDirection) {
        case Direction::Forward:
            // Walking ignores the elevation: looking at the sky does not lift the camera.
            unit = horizontalDirection;
            break;
        case Direction::Backward:
            unit = -horizontalDirection;
            break;
        case Direction::Left:
            unit = -right;
            break;
        case Direction::Right:
            unit = right;
            break;
        case Direction::Up:
            unit = up;
            break;
        default:
            unit = -up;
            break;
    }
    CustomCamera::move(distance * unit);
    setChangedFlag();
}

void FPS_Camera::pitchAndYaw(float pitchDegrees, float yawDegrees) {
    const float pitch = glm::radians(pitchDegrees);
    // A step along right turns the heading more when the view is steep, so yaw is scaled by the
    // horizontal part. At 60 degrees elevation a yaw of 10 degrees becomes 5; tan(5 degrees) =
    // 0.087 against a horizontal length of 0.5 turns the heading by about 9.9 degrees.
    const float yaw = horizontalLength * glm::radians(yawDegrees);
    // Adding tan(pitch) times a perpendicular unit vector and normalising rotates by exactly
    // pitch, for angles under 90 degrees.
    direction = glm::normalize(direction + std::tan(pitch) * up);
    up = glm::cross(right, direction);
    // The view never comes closer than 0.1 degree to the world up or down direction.
    const float limit = static_cast<float>(std::cos(glm::radians(kMaxElevationDegrees)));
    // horizontalDirection is still the heading from before the pitch, so d goes negative when the
    // view swings past the vertical. With d = -0.1 the correction adds about 0.1017 of the
    // heading, which brings the horizontal part back to about 0.0017.
    const float d = glm::dot(horizontalDirection, direction);
    if (d < limit) {
        direction = glm::normalize(direction + (limit - d) * horizontalDirection);
        up = glm::cross(right, direction);
    }
    direction = glm::normalize(direction + std::tan(yaw) * right);
    // Taking right from the world up direction keeps the horizon level. The elevation limit above
    // keeps this cross product from vanishing.
    right = glm::normalize(glm::cross(direction, worldUpDirection));
    up = glm::cross(right, direction);
    updateHorizontalDirection();
    rebuildView();
}

struct FlightCamera::MakeSharedEnabler : public FlightCamera {};

FlightCameraBuilder FlightCamera::create() {
    return FlightCameraBuilder();
}

FlightCameraBuilder::FlightCameraBuilder() {
    camera = std::make_shared<FlightCamera::MakeSharedEnabler>();
}

std::shared_ptr<FlightCamera> FlightCameraBuilder::build() {
    std::shared_ptr<FlightCamera> flightCamera = std::dynamic_pointer_cast<FlightCamera>(camera);
    flightCamera->init();
    return flightCamera;
}

void FlightCamera::move(float distance) {
    CustomCamera::move(distance * direction);
    setChangedFlag();
}

// Turns about the camera's own axes, with no world up direction and no elevation limit, so full
// loops are possible.
void FlightCamera::pitchAndYaw(float pitchDegrees, float yawDegrees) {
    const float pitch = glm::radians(pitchDegrees);
    const float yaw = glm::radians(yawDegrees);
    direction = glm::normalize(direction + std::tan(pitch) * up);
    up = glm::cross(right, direction);
    direction = glm::normalize(direction + std::tan(yaw) * right);
    right = glm::cross(direction, up);
    rebuildView();
}

void FlightCamera::roll(float rollDegrees) {
    // A positive angle tips up towards right; direction stays as it is.
    up = glm::normalize(up + std::tan(glm::radians(rollDegrees)) * right);
    right = glm::cross(direction, up);
    rebuildView();
}

}  // namespace sre
