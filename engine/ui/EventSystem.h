#pragma once
// Casts the pointer into the UI and delivers presses, drags, clicks and keys to widgets.
// Add it once per world: world.AddSystem<engine::ui::EventSystem>(world).
//
// Hit order: later canvases (higher sortOrder) above earlier ones; inside a canvas, children
// above their parent and later siblings above earlier ones. Only active, enabled graphics
// with raycastTarget set count, outside any canvas group with blocksRaycasts off and inside
// every RectMask above them. The top-most hit decides: a click goes to the first control at
// or above it in the hierarchy, so a panel's background stops taps to what lies beneath.
// It reads world.input(), so scripted input behaves exactly as the mouse.
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine::ui {

class EventSystem : public WorldSystem {
  public:
    explicit EventSystem(World& world) : world_(world) {}

    // The one of the current world, or null.
    static EventSystem* Current();

    void BeginFrame() override;

    // Hit tests at the current pointer position, against the UI as it is now.
    bool IsPointerOverUI();
    GameObject* FirstHit();
    bool IsOverUI(glm::vec2 screen);
    GameObject* FirstHitAt(glm::vec2 screen);
    // Every hit object at a point, top-most first.
    void RaycastAll(glm::vec2 screen, std::vector<GameObject*>& out);

    // Clicks a control by script: false (and nothing happens) when the object has no
    // control, is inactive, or the control is not interactable.
    bool Click(GameObject& widget);

    // Movement (screen pixels) after which a press turns into a drag and no longer clicks.
    float dragThreshold = 10.0f;

  private:
    void Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release(glm::vec2 p);
    void Relayout();
    // Index of the top-most hit node in nodes_, or -1.
    int TopHit(glm::vec2 p) const;
    PointerTarget* FindTarget(int node, bool drag) const;

    World& world_;
    const std::vector<UiNode>* nodes_ = nullptr;  // the world's LayoutCache, after Relayout
    Ref<Selectable> pressed_;
    Ref<PointerTarget> dragTarget_;
    Ref<PointerTarget> focused_;
    bool pointerDown_ = false;
    bool dragging_ = false;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
};

}  // namespace engine::ui
