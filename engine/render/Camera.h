#pragma once
// The view into the world. The camera looks down its object's +Z (forward) with +Y up and +X
// to the right of the screen; screen points are pixels of the world's screen with the origin
// at the bottom-left, as the input uses them.
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera : public Component {
  public:
    Camera() = default;
    Camera(const Camera&) = default;

    // The first enabled camera on an object tagged "MainCamera", else the first enabled
    // camera; null when there is none.
    static Camera* Main(World& world);

    float fieldOfView() const { return fieldOfViewDeg_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfViewDeg_ = degrees; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearDist, float farDist) {
        near_ = nearDist;
        far_ = farDist;
    }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    float orthographicSize() const { return orthoSize_; }  // half the view's height, world units
    void SetOrthographicSize(float halfHeight) { orthoSize_ = halfHeight; }
    glm::vec4 backgroundColor() const { return background_; }
    void SetBackgroundColor(glm::vec4 c) { background_ = c; }

    float aspect() const;  // the world's screen width / height
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // x, y: screen pixels (origin bottom-left); z: distance in front of the camera along its
    // forward axis (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;

  private:
    float fieldOfViewDeg_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthoSize_ = 5.0f;
    glm::vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace engine
