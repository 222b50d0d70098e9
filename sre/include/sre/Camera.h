#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>

namespace sre {

enum class ProjectionType { Perspective = 0, Orthographic = 1, OrthographicWindow = 2, Custom = 3 };

// A view of a scene: projection, view transform and viewport (fractions of the render target).
// A plain value type; render passes keep a copy.
class Camera {
  public:
    Camera();

    void lookAt(glm::vec3 eye, glm::vec3 at, glm::vec3 up);
    // Rotation as Euler angles in degrees.
    void setPositionAndRotation(glm::vec3 position, glm::vec3 rotationEulerDegrees);
    glm::vec3 getPosition();
    glm::vec3 getRotationEuler();

    // The ray under a window position in pixels, measured from the lower left corner: origin and
    // unit direction.
    std::array<glm::vec3, 2> screenPointToRay(glm::vec2 position);

    void setPerspectiveProjection(float fieldOfViewY, float nearPlane, float farPlane);
    // orthographicSize: half the visible height in world units.
    void setOrthographicProjection(float orthographicSize, float nearPlane, float farPlane);
    // One unit per pixel, origin at the lower left corner.
    void setWindowCoordinates();

    void setViewTransform(const glm::mat4& viewTransform);
    glm::mat4 getViewTransform() const { return viewTransform; }
    void setProjectionTransform(const glm::mat4& projectionTransform);
    glm::mat4 getProjectionTransform(glm::uvec2 viewportSize);
    glm::mat4 getInfiniteProjectionTransform(glm::uvec2 viewportSize);

    void setViewport(glm::vec2 offset = glm::vec2{0, 0}, glm::vec2 size = glm::vec2{1, 1});

    bool isChanged() const { return changed; }
    void resetChangedFlag() { changed = false; }

  protected:
    void setChangedFlag() { changed = true; }

    ProjectionType projectionType = ProjectionType::Orthographic;
    bool changed = true;
    union ProjectionValue {
        struct {
            float fieldOfViewY;
            float nearPlane;
            float farPlane;
        } perspective;
        struct {
            float orthographicSize;
            float nearPlane;
            float farPlane;
        } orthographic;
        glm::mat4 customProjectionMatrix;
        ProjectionValue() : orthographic{1.0f, -1.0f, 1.0f} {}
    } projectionValue;
    glm::mat4 viewTransform{1.0f};
    glm::vec2 viewportOffset{0, 0};
    glm::vec2 viewportSize{1, 1};

    friend class RenderPass;
};

// A movable camera configured by the builder type T.
template <typename T>
class CustomCamera : public Camera {
  public:
    virtual ~CustomCamera() = default;

    void move(glm::vec3 offset);
    void setPosition(glm::vec3 newPosition);
    float getSpeed() const { return speed; }
    void setSpeed(float newSpeed);
    void setWorldHalfHeight(float halfHeight);
    virtual void zoom(float amount);

  protected:
    CustomCamera() { setChangedFlag(); }
    void init();
    void rebuildView();

    glm::vec3 position{0, 0, 0};
    glm::vec3 direction{0, 0, -1};
    glm::vec3 up{0, 1, 0};
    glm::vec3 right{0, 0, 0};
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
    float worldHalfHeight = 0.0f;
    float fieldOfView = 0.0f;
    float maxFieldOfView = 0.0f;
    float speed = 1.0f;

    template <typename>
    friend class CustomCameraBuilder;
    friend T;
};

template <typename T>
class CustomCameraBuilder {
  public:
    virtual ~CustomCameraBuilder() = default;

    T& withPosition(glm::vec3 position);
    T& withDirection(glm::vec3 direction);
    T& withUpDirection(glm::vec3 up);
    T& withSpeed(float speed);

  protected:
    std::shared_ptr<CustomCamera<T>> camera;
};

class FPS_CameraBuilder;
class FlightCameraBuilder;

// First-person movement relative to a fixed world up direction; the view's orthographic map
// camera is one of these.
class FPS_Camera : public CustomCamera<FPS_CameraBuilder> {
  public:
    enum class Direction { Forward = 0, Backward = 1, Left = 2, Right = 3, Up = 4, Down = 5 };

    static FPS_CameraBuilder create();

    ~FPS_Camera() override = default;
    void zoom(float amount) override { CustomCamera::zoom(amount); }
    virtual void move(float distance, Direction moveDirection);
    virtual void pitchAndYaw(float pitchDegrees, float yawDegrees);

  protected:
    FPS_Camera() = default;
    void init();
    void updateHorizontalDirection();

    // Zero until set; the builder's up direction then serves.
    glm::vec3 worldUpDirection{0, 0, 0};
    glm::vec3 horizontalDirection{0, 0, -1};
    float horizontalLength = 1.0f;

    struct MakeSharedEnabler;
    friend class FPS_CameraBuilder;
};

class FPS_CameraBuilder : public CustomCameraBuilder<FPS_CameraBuilder> {
  public:
    ~FPS_CameraBuilder() override = default;
    FPS_CameraBuilder& withWorldUpDirection(glm::vec3 worldUp);
    FPS_CameraBuilder& withWorldHalfHeight(float halfHeight);
    std::shared_ptr<FPS_Camera> build();

  private:
    FPS_CameraBuilder();
    friend class FPS_Camera;
};

// Free flight: pitch, yaw and roll about the camera's own axes.
class FlightCamera : public CustomCamera<FlightCameraBuilder> {
  public:
    static FlightCameraBuilder create();

    ~FlightCamera() override = default;
    void zoom(float amount) override { CustomCamera::zoom(amount); }
    virtual void move(float distance);
    virtual void pitchAndYaw(float pitchDegrees, float yawDegrees);
    virtual void roll(float rollDegrees);

  protected:
    FlightCamera() = default;

    struct MakeSharedEnabler;
    friend class FlightCameraBuilder;
};

class FlightCameraBuilder : public CustomCameraBuilder<FlightCameraBuilder> {
  public:
    ~FlightCameraBuilder() override = default;
    std::shared_ptr<FlightCamera> build();

  private:
    FlightCameraBuilder();
    friend class FlightCamera;
};

}  // namespace sre
