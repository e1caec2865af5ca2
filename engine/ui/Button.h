/*
 * A selectable control that handles pointer clicks itself and offers a click event to listeners.
 */
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable {
  public:
    Button() = default;
    Button(const Button&) = default;

    UiEvent<> onClick;

    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace engine::ui
