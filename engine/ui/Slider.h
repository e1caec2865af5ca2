#pragma once
// A value between minValue and maxValue, shown by stretching fillRect (anchorMax.x, or .y
// bottom-to-top) and placing handleRect; the pointer sets it by pressing or dragging.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, BottomToTop };

    Slider() = default;
    Slider(const Slider&) = default;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float minValue, float maxValue);
    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);

    bool WantsClick() const override { return false; }
    bool WantsDrag() const override { return true; }
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

  private:
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals();
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine::ui
