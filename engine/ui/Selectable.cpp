/*
 * Keeps a control's tint in step with its own flag, its pressed state and the canvas groups around
 * it. Each state change ends in ApplyTint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Otherwise the control would show the pressed colour when switched on again.
    if (!on) pressed_ = false;
    ApplyTint(GroupsAllowInteraction());
}

bool Selectable::GroupsAllowInteraction() const {
    // The walk starts at the control's own object, and one enabled group that forbids interaction
    // is enough to refuse it.
    for (const GameObject* o = &gameObject(); o; o = o->transform().parent()) {
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (g && g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction();
}

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    ApplyTint(GroupsAllowInteraction());
}

void Selectable::ApplyTint(bool groupInteractable) {
    Graphic* g = targetGraphic.Get();
    if (!g) g = gameObject().GetComponent<Graphic>();
    if (!g) return;
    // Disabled is tested first, so it hides a press.
    if (!interactable_ || !groupInteractable)
        g->SetTint(disabledColor);
    else if (pressed_)
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

}  // namespace engine::ui
