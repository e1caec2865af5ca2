#pragma once
// Base of every drawn widget: a colour with alpha and whether the pointer can hit it.
#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace engine::ui {

class Graphic : public engine::Component {
  public:
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // A raycast target catches the pointer: it counts for "pointer over UI" and stops a click
    // from reaching anything beneath it.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // The look a control puts on its target graphic (normal, pressed, disabled); multiplies
    // into color() when drawn, so a caller's own colour survives a press.
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 t) { tint_ = t; }

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

  private:
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 tint_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
