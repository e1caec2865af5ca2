#include "engine/lines/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

void TrailRenderer::OnEnable() {
    // A point a frame for `time` seconds at 60 frames a second, reserved when the trail wakes:
    // a flying shot's trail does not grow mid-game.
    points_.reserve(static_cast<size_t>(std::max(time, 0.0f) * 60.0f) + 2);
}

void TrailRenderer::LateUpdate() {
    const double now = world().time().time;
    while (head_ < points_.size() && now - points_[head_].time >= static_cast<double>(time))
        ++head_;
    if (head_ == points_.size()) {
        Clear();
    } else if (head_ > 0 && head_ * 2 >= points_.size()) {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    if (!emitting) return;
    const glm::vec3 p = transform().position();
    if (head_ < points_.size() && glm::distance(points_.back().position, p) < minVertexDistance)
        return;
    if (points_.size() == points_.capacity() && head_ > 0) {
        // Full: the expired points make room first.
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    points_.push_back({p, now});
}

}  // namespace engine
