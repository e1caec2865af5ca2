#pragma once
// A one-line text entry. A click focuses it; typed keys (single characters, "Backspace")
// edit it, "Return" or a press elsewhere ends the edit and calls onEndEdit.
#include "engine/core/FreshOnCopy.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine::ui {

// What a copy of InputField carries.
struct InputFieldSettings {
    Ref<Text> textComponent;
    size_t characterLimit = 0;  // 0: no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
};

// What a copy of InputField carries, for its own use.
struct InputFieldOwnSettings {
    std::string text_;
};

// InputField's own run-time bookkeeping; a copy starts from these values.
struct InputFieldOwnState {
    bool focused_ = false;
};

class InputField : public Selectable,
                   public InputFieldSettings,
                   private InputFieldOwnSettings,
                   private engine::FreshOnCopy<InputFieldOwnState> {
  public:
    InputField() = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool focused() const { return focused_; }

    bool TakesFocus() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
    void OnKey(const std::string& key) override;
    void OnFocusLost() override;

  private:
};

}  // namespace engine::ui
