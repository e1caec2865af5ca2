#pragma once
// A scroll view: dragging the pointer moves `content` inside the viewport (this object's
// rectangle unless `viewport` is set), clamped so the content never leaves a gap at its top
// or bottom. There is no inertia: the content stops when the pointer does.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollRect : public PointerTarget {
  public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    UiEvent<glm::vec2> onValueChanged;  // normalized position

    // How far one notch of the mouse wheel moves the content, in the viewport's units.
    float wheelStep = 80.0f;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    // Wheel away from the player shows what lies above (or to the left).
    void OnScroll(float notches) override;

    // 1 shows the top of the content, 0 its bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // 0 shows the left edge, 1 the right.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    // Moves the content back inside its limits; true when it moved.
    bool ClampContent();

    // The viewport's rectangle (its own local space) as of the last layout pass.
    Rect ViewRect() const;

  private:
    RectTransform* View() const;
    // Content bounds in the viewport's local space, from the content's current fields.
    Rect ContentInView() const;
    void Notify();
};

}  // namespace engine::ui
