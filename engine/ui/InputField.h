#pragma once
// A one-line text entry. A click focuses it; typed keys (single characters, "Backspace")
// edit it, "Return" or a press elsewhere ends the edit and calls onEndEdit.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine::ui {

class InputField : public Selectable {
  public:
    InputField() = default;
    InputField(const InputField& other)
        : Selectable(other),
          textComponent(other.textComponent),
          characterLimit(other.characterLimit),
          onValueChanged(other.onValueChanged),
          onEndEdit(other.onEndEdit),
          text_(other.text_) {}

    Ref<Text> textComponent;
    size_t characterLimit = 0;  // 0: no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool focused() const { return focused_; }

    bool TakesFocus() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
    void OnKey(const std::string& key) override;
    void OnFocusLost() override;

  private:
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine::ui
