#pragma once
// An on/off switch; its graphic (the check mark) is enabled while it is on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle : public Selectable {
  public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Listeners hear only real changes, and only when notify is set.
    void SetIsOn(bool on, bool notify = true);

    void OnEnable() override;
    void OnPointerClick(const PointerEvent&) override;

  private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace engine::ui
