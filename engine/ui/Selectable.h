#pragma once
// Pointer-driven widgets. The event system delivers presses, drags and clicks to the first
// PointerTarget found from the hit element up through its parents, so a label on a button
// clicks the button and a button inside a scroll view still lets the view be dragged.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

struct PointerEvent {
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f};  // where the press began
    glm::vec2 delta{0.0f};          // movement since the previous event of this press
};

class PointerTarget : public engine::Component {
  public:
    virtual bool WantsClick() const { return false; }
    virtual bool WantsDrag() const { return false; }
    // Keeps the keyboard focus after a click (an input field).
    virtual bool TakesFocus() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // The mouse wheel over this target (or a child without a drag target of its own).
    virtual void OnScroll(float /*notches*/) {}
    // Keys typed while this target has the focus (an input field).
    virtual void OnKey(const std::string&) {}
    virtual void OnFocusLost() {}

  protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget& other) = default;
};

// What a copy of Selectable carries.
struct SelectableSettings {
    // The graphic that shows the state; when unset, the first graphic on this object.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// What a copy of Selectable carries, for its own use.
struct SelectableOwnSettings {
    bool interactable_ = true;
};

// Selectable's own run-time bookkeeping; a copy starts from these values.
struct SelectableOwnState {
    bool pressed_ = false;
};

// A control with an interactable flag and the looks of its states on a target graphic.
class Selectable : public PointerTarget,
                   public SelectableSettings,
                   private SelectableOwnSettings,
                   private engine::FreshOnCopy<SelectableOwnState> {
  public:
    bool WantsClick() const override { return true; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag, active and enabled, and no canvas group above turning interaction off.
    bool IsInteractable() const;

    bool pressed() const { return pressed_; }
    // Called by the event system.
    void SetPressed(bool pressed);
    // Puts the state's colour on the target graphic; groupInteractable is what canvas
    // groups above allow.
    void ApplyTint(bool groupInteractable);

    void OnEnable() override { ApplyTint(GroupsAllowInteraction()); }
    void OnDisable() override { pressed_ = false; }

  protected:
    Selectable() = default;

    bool GroupsAllowInteraction() const;

  private:
};

}  // namespace engine::ui
