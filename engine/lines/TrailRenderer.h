#pragma once
// A trail behind a moving object: each frame (after LateUpdate of earlier components) the
// object's position is recorded while emitting, and points older than `time` seconds of
// scaled time are dropped. The renderer draws the points, newest last, from endWidth at the
// oldest to startWidth at the object. The trail is cleared when the object is deactivated
// (pooled projectiles must not draw a streak from their last life).
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <deque>

namespace engine {

struct TrailPoint {
    glm::vec3 position{0.0f};
    double time = 0.0;  // scaled world time when recorded
};

class TrailRenderer : public Component {
  public:
    TrailRenderer() = default;
    // The copy starts without history.
    TrailRenderer(const TrailRenderer& other)
        : Component(other),
          emitting(other.emitting),
          time(other.time),
          startWidth(other.startWidth),
          endWidth(other.endWidth),
          widthMultiplier(other.widthMultiplier),
          startColor(other.startColor),
          endColor(other.endColor),
          minVertexDistance(other.minVertexDistance) {}

    bool emitting = true;
    float time = 0.5f;  // seconds a point lives
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;

    const std::deque<TrailPoint>& points() const { return points_; }
    void Clear() { points_.clear(); }

    void LateUpdate() override;
    void OnDisable() override { Clear(); }

  private:
    std::deque<TrailPoint> points_;
};

}  // namespace engine
