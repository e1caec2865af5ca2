#include "engine/lines/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

namespace engine {

void TrailRenderer::LateUpdate() {
    const double now = world().time().time;
    while (!points_.empty() && now - points_.front().time >= static_cast<double>(time))
        points_.pop_front();
    if (!emitting) return;
    const glm::vec3 p = transform().position();
    if (!points_.empty() && glm::distance(points_.back().position, p) < minVertexDistance) return;
    points_.push_back({p, now});
}

}  // namespace engine
