#include "engine/lines/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

namespace engine {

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
    points_.push_back({p, now});
}

}  // namespace engine
