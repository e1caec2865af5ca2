/*
 * Holds a label's string, font size and alignment as plain state. The setters only store values,
 * so no layout or drawing happens when they are called.
 */
#pragma once
// A text label. The desktop renderer lays it out inside the widget's rectangle.
#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}
    Text(const Text&) = default;

    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }
    int fontSize() const { return fontSize_; }
    // Raises anything below 1 to 1, so a computed size of 0 is stored as 1 and fontSize() can
    // differ from what was passed.
    void SetFontSize(int size);
    TextAlign alignment() const { return alignment_; }
    void SetAlignment(TextAlign a) { alignment_ = a; }

  private:
    std::string text_;
    int fontSize_ = 28;
    TextAlign alignment_ = TextAlign::MiddleCenter;
};

}  // namespace engine::ui
