#pragma once
// A trail behind a moving object: each frame (after LateUpdate of earlier components) the
// object's position is recorded while emitting, and points older than `time` seconds of
// scaled time are dropped. The renderer draws the points, newest last, from endWidth at the
// oldest to startWidth at the object. The trail is cleared when the object is deactivated
// (pooled projectiles must not draw a streak from their last life).
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

struct TrailPoint {
    glm::vec3 position{0.0f};
    double time = 0.0;  // scaled world time when recorded
};

// What a copy of TrailRenderer carries.
struct TrailRendererSettings {
    bool emitting = true;
    float time = 0.5f;  // seconds a point lives
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
};

// TrailRenderer's own run-time bookkeeping; a copy starts from these values.
// Points before head_ have expired; they are dropped in one go once they are half the list,
// so a flying shot's trail keeps its room and allocates nothing once warm.
struct TrailRendererOwnState {
    std::vector<TrailPoint> points_;
    size_t head_ = 0;
};

class TrailRenderer : public Component,
                      public TrailRendererSettings,
                      private engine::FreshOnCopy<TrailRendererOwnState> {
  public:
    // Seconds a point lives, not Component::time().
    using TrailRendererSettings::time;

    TrailRenderer() = default;
    // The copy starts without history.

    // Oldest first.
    std::span<const TrailPoint> points() const {
        return {points_.data() + head_, points_.size() - head_};
    }
    void Clear() {
        points_.clear();
        head_ = 0;
    }

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override { Clear(); }
};

}  // namespace engine
