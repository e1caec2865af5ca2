#pragma once
// A polyline for the renderer: points (world space unless told), width and colour from the
// start of the line to its end. Drawn while the component is enabled.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class LineRenderer : public Component {
  public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int n) { points_.resize(n > 0 ? static_cast<size_t>(n) : 0u); }
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int i, glm::vec3 p) {
        if (i >= 0 && i < positionCount()) points_[static_cast<size_t>(i)] = p;
    }
    glm::vec3 GetPosition(int i) const {
        return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)] : glm::vec3(0.0f);
    }
    void SetPositions(std::vector<glm::vec3> points) { points_ = std::move(points); }
    const std::vector<glm::vec3>& positions() const { return points_; }

    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;

    // Width at t in [0, 1] along the line, multiplier included.
    float WidthAt(float t) const {
        return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
    }

  private:
    std::vector<glm::vec3> points_;
};

}  // namespace engine
