/*
 * Answers geometry questions from the corners and matrix of the last layout pass, so field changes
 * made since then don't show yet.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Layout.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine::ui {

Rect RectTransform::screenRect() const {
    glm::vec2 lo = corners_[0], hi = corners_[0];
    for (const glm::vec2& c : corners_) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo, hi - lo};
}

glm::vec2 RectTransform::screenCenter() const {
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even when the
    // rectangle is rotated.
    return (corners_[0] + corners_[2]) * 0.5f;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
    return QuadContains(corners_, p);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 p) const {
    const glm::vec4 local = glm::inverse(localToScreen_) * glm::vec4(p, 0.0f, 1.0f);
    return {local.x, local.y};
}

}  // namespace engine::ui
