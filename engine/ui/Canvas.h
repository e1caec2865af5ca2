#pragma once
// Canvases, their scaler and canvas groups.
//
// A Canvas is drawn as a screen-space overlay: it covers the whole screen whatever its
// object's parent is, and a Canvas inside another canvas's tree is part of that tree (no
// nested sorting). Canvases draw in sortOrder, equal orders in the order they were enabled.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

// What a copy of Canvas carries.
struct CanvasSettings {
    int sortOrder = 0;
};

// Canvas's own run-time bookkeeping; a copy starts from these values.
struct CanvasOwnState {
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{0.0f};
    uint64_t enableSerial_ = 0;
};

class Canvas : public engine::Component,
               public CanvasSettings,
               private engine::FreshOnCopy<CanvasOwnState> {
  public:
    Canvas() = default;
    explicit Canvas(int order) { sortOrder = order; }

    // Screen pixels per canvas unit, and the canvas size in canvas units, as of the last
    // layout pass.
    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 size() const { return size_; }

    void OnEnable() override;
    void OnDisable() override;

    // Top-level canvases of a world in draw order (lowest sortOrder first), into out.
    static void Active(const World& world, std::vector<Canvas*>& out);

  private:
    friend class LayoutPass;
    friend class LayoutCache;
};

// Scales a canvas so its reference resolution fits the screen. match 0 follows the width,
// 1 the height, values between blend the two in log space (so 0.5 on a screen twice as wide
// as the reference and equally tall scales by sqrt 2, not 1.5).
class CanvasScaler : public engine::Component {
  public:
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    glm::vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;

    float ScaleFactorFor(glm::vec2 screenSize) const;
};

// Fades and locks a subtree: alpha multiplies into every graphic below, interactable false
// disables every control below, blocksRaycasts false makes the subtree invisible to the
// pointer. Nested groups combine (alphas multiply; any false wins).
class CanvasGroup final : public engine::Component {
  public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips everything below to this object's rectangle: outside it nothing is drawn or hit
// (a scroll view's viewport).
class RectMask final : public engine::Component {
  public:
    RectMask() = default;
    RectMask(const RectMask&) = default;
};

}  // namespace engine::ui
