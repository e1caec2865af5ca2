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

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

  private:
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
