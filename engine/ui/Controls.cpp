/*
 * Turns pointer and key events into the state of buttons, toggles, sliders and text fields. The
 * pointer and key handlers check that the control is interactable; value changes then go through
 * one setter (SetIsOn, SetValue, SetText) that stores the value, refreshes the linked graphics and
 * only then invokes the change event, so a listener reads the new value. Setters called from code
 * skip the interactable check.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Button::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // Runs even when nothing changed, so a graphic linked later still comes to match.
    ShowGraphic();
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

// ---- Slider

void Slider::SetRange(float minValue, float maxValue) {
    min_ = std::min(minValue, maxValue);
    max_ = std::max(minValue, maxValue);
    // Re-clamps the current value silently: narrowing 0..10 to 0..5 turns 8 into 5 with no event.
    SetValue(value_, false);
}

void Slider::SetValue(float v, bool notify) {
    // std::clamp passes NaN through, and a stored NaN would make the next call look like a change
    // whatever its value.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), notify);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(glm::vec2 screen) {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect& r = rt->rect();
    const glm::vec2 local = rt->ScreenToLocal(screen);
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    if (r.size[axis] <= 0.0f) return;
    // A bar starting at -100 with size 200 turns local 50 into 0.75; points past either end are
    // clamped.
    SetNormalizedValue((local[axis] - r.min[axis]) / r.size[axis]);
}

void Slider::UpdateVisuals() {
    const int axis = direction == Direction::LeftToRight ? 0 : 1;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = 0.0f;
        fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Equal anchors move the handle without stretching it: along this axis its size stays
        // sizeDelta.
        handle->anchorMin[axis] = t;
        handle->anchorMax[axis] = t;
    }
}

// ---- InputField

void InputField::SetText(std::string text) {
    // Typing at the limit is cut back to the same text, so no change event follows.
    if (characterLimit > 0 && text.size() > characterLimit) text.resize(characterLimit);
    const bool changed = text != text_;
    text_ = std::move(text);
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (changed) onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnKey(const std::string& key) {
    if (!focused_ || !IsInteractable()) return;
    if (key == "Return" || key == "Enter") {
        OnFocusLost();
    } else if (key == "Backspace") {
        if (!text_.empty()) SetText(text_.substr(0, text_.size() - 1));
    } else if (key.size() == 1) {
        SetText(text_ + key);
    }
}

void InputField::OnFocusLost() {
    if (!focused_) return;
    // Cleared first: after Return ends the edit, a press elsewhere returns early and onEndEdit is
    // not repeated.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

}  // namespace engine::ui
