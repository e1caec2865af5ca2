#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::Main(World& world) {
    // Asked many times a frame (health bars, floating numbers): no lists built on the way.
    static const std::string kTag = "MainCamera";
    Camera* found = nullptr;
    world.FindWithTag(kTag, [&](GameObject& o) {
        for (const auto& comp : o.components()) {
            auto* c = dynamic_cast<Camera*>(comp.get());
            if (c && c->isActiveAndEnabled()) {
                found = c;
                return true;
            }
        }
        return false;
    });
    if (found) return found;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    const glm::ivec2 size = world().screenSize();
    return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // GL's eye space looks down -Z with +X right; ours looks down +Z with +X right, so the
    // eye-space Z is mirrored. Scale on the camera's object does not distort the view.
    const Transform& t = transform();
    const glm::mat4 eye =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(eye);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float a = aspect();
    if (orthographic_)
        return glm::ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, near_, far_);
    return glm::perspective(glm::radians(fieldOfViewDeg_), a, near_, far_);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    const glm::vec2 size = world().screenSize();
    // w is the eye depth for a perspective view and 1 for an orthographic one.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    const float depth = glm::dot(worldPoint - transform().position(), transform().forward());
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, depth};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const glm::vec2 size = world().screenSize();
    const glm::vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearP /= nearP.w;
    farP /= farP.w;
    return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

}  // namespace engine
