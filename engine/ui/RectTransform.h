#pragma once
// The rectangle of a UI object, relative to its parent's rectangle.
//
// Canvas space is screen pixels: a canvas root sits at the screen centre, scaled by its
// canvas scale factor, so a widget's Transform world position is its position on screen
// (origin bottom-left, like pointer input). The layout pass (LayoutCanvases) writes the
// Transform's local x/y from the anchors; z, rotation and scale stay the caller's. A local
// position set directly on the Transform (by a tween, say) is taken into anchoredPosition.
#include "engine/core/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>

namespace engine::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform final : public engine::Component {
  public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Shorthands for common anchor setups.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors 0..1 with no margin: the same rectangle as the parent.
    void StretchToParent() {
        SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        sizeDelta = glm::vec2(0.0f);
        anchoredPosition = glm::vec2(0.0f);
    }

    // Results of the last layout pass.
    // The rectangle in its own local space (pivot at the origin).
    const Rect& rect() const { return rect_; }
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    const std::array<glm::vec2, 4>& screenCorners() const { return corners_; }
    // Axis-aligned bounds of the corners.
    Rect screenRect() const;
    glm::vec2 screenCenter() const;
    // Whether a screen point lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(glm::vec2 p) const;
    // Screen point to this rectangle's local space (pivot at the origin).
    glm::vec2 ScreenToLocal(glm::vec2 p) const;

  private:
    friend class LayoutPass;
    Rect rect_;
    std::array<glm::vec2, 4> corners_{};
    glm::mat4 localToScreen_{1.0f};
    glm::vec2 writtenLocal_{0.0f};
    bool written_ = false;
};

}  // namespace engine::ui
