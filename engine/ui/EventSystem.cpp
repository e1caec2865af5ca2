/*
 * Routes the frame's input events to widgets by hit-testing the laid-out node list. Relayout
 * points nodes_ at the current layout and must come before TopHit or FindTarget, which work with
 * indices into it. A press records the pressed control, the drag target and the start point; Move
 * turns it into a drag once it has gone far enough; Release ends the drag or delivers the click.
 * Keys go to the focused control, which gains focus by a click and loses it by a press elsewhere.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <glm/geometric.hpp>

namespace engine::ui {

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::Relayout() {
    // The list belongs to the cache and may be rebuilt by the next layout, so an index or node
    // reference must not be kept across one.
    nodes_ = &LayoutCache::Of(world_).Nodes();
}

int EventSystem::TopHit(glm::vec2 p) const {
    // Nodes are stored back to front, so the first match from the end is the top-most.
    for (int i = static_cast<int>(nodes_->size()) - 1; i >= 0; --i) {
        const UiNode& n = (*nodes_)[i];
        if (!n.graphic || !n.graphic->raycastTarget() || !n.blocksRaycasts) continue;
        if (n.clipped && !n.clipRect.Contains(p)) continue;
        if (QuadContains(n.corners, p)) return i;
    }
    return -1;
}

PointerTarget* EventSystem::FindTarget(int node, bool drag) const {
    if (node < 0) return nullptr;
    // Stop at the canvas: a control outside it never receives this canvas's pointer.
    const GameObject* stop = (*nodes_)[node].canvas->gameObject().transform().parent();
    for (const GameObject* o = (*nodes_)[node].object; o && o != stop;
         o = o->transform().parent()) {
        for (const auto& c : o->components()) {
            auto* t = dynamic_cast<PointerTarget*>(c.get());
            if (!t || !t->isActiveAndEnabled()) continue;
            // Interactability is not asked here: a button that is not interactable still ends the
            // climb, so the press does not pass to a control above it in the hierarchy.
            if (drag ? t->WantsDrag() : (t->WantsClick() || t->WantsDrag())) return t;
        }
    }
    return nullptr;
}

bool EventSystem::IsOverUI(glm::vec2 screen) {
    Relayout();
    return TopHit(screen) >= 0;
}

GameObject* EventSystem::FirstHitAt(glm::vec2 screen) {
    Relayout();
    const int i = TopHit(screen);
    return i >= 0 ? (*nodes_)[i].object : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    return IsOverUI(world_.input().PointerPosition());
}
GameObject* EventSystem::FirstHit() {
    return FirstHitAt(world_.input().PointerPosition());
}

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<GameObject*>& out) {
    out.clear();
    Relayout();
    for (int i = static_cast<int>(nodes_->size()) - 1; i >= 0; --i) {
        const UiNode& n = (*nodes_)[i];
        if (!n.graphic || !n.graphic->raycastTarget() || !n.blocksRaycasts) continue;
        if (n.clipped && !n.clipRect.Contains(screen)) continue;
        if (QuadContains(n.corners, screen)) out.push_back(n.object);
    }
}

bool EventSystem::Click(GameObject& widget) {
    if (!widget.activeInHierarchy()) return false;
    // Inside a frame a destroyed panel lingers until the frame ends; the pointer no longer
    // finds it (the layout leaves it out), and neither may a scripted click.
    for (const GameObject* o = &widget; o; o = o->transform().parent())
        if (o->destroyRequested()) return false;
    for (const auto& c : widget.components()) {
        auto* s = dynamic_cast<Selectable*>(c.get());
        if (!s || !s->WantsClick() || !s->IsInteractable()) continue;
        const glm::vec2 at = widget.GetComponent<RectTransform>()
                                 ? widget.GetComponent<RectTransform>()->screenCenter()
                                 : glm::vec2(0.0f);
        // Sent straight to the control with no hit test and no press or release, so a panel
        // covering the widget does not stop it.
        world_.SafeCall(*s, "OnPointerClick", [&] { s->OnPointerClick({at, at, {}}); });
        return true;
    }
    return false;
}

void EventSystem::BeginFrame() {
    Relayout();
    for (const Input::Event& e : world_.input().FrameEvents()) {
        switch (e.kind) {
            case Input::EventKind::Press:
                Press(e.position);
                break;
            case Input::EventKind::Move:
                Move(e.position);
                break;
            case Input::EventKind::Release:
                Release(e.position);
                break;
            case Input::EventKind::KeyDown:
                if (PointerTarget* f = focused_.Get())
                    world_.SafeCall(*f, "OnKey", [&] { f->OnKey(e.key); });
                break;
            case Input::EventKind::KeyUp:
                break;
            case Input::EventKind::Scroll:
                // The wheel goes to the nearest control that takes drags, at or above the hit
                // object, and needs no press.
                if (PointerTarget* t = FindTarget(TopHit(e.position), true))
                    world_.SafeCall(*t, "OnScroll", [&] { t->OnScroll(e.wheel); });
                break;
        }
    }
}

void EventSystem::Press(glm::vec2 p) {
    pointerDown_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = p;
    const int hit = TopHit(p);
    PointerTarget* target = FindTarget(hit, false);
    PointerTarget* drag = FindTarget(hit, true);
    dragTarget_ = Ref<PointerTarget>(drag);

    PointerTarget* focused = focused_.Get();
    // A press on the focused control keeps its focus; one on anything else, or on empty space,
    // ends it before the new control hears of the press.
    if (focused && focused != target) {
        focused_.Reset();
        world_.SafeCall(*focused, "OnFocusLost", [&] { focused->OnFocusLost(); });
    }
    const PointerEvent ev{p, p, {}};
    auto* sel = dynamic_cast<Selectable*>(target);
    pressed_ = Ref<Selectable>(sel && sel->IsInteractable() ? sel : nullptr);
    if (Selectable* s = pressed_.Get()) {
        s->SetPressed(true);
        world_.SafeCall(*s, "OnPointerDown", [&] { s->OnPointerDown(ev); });
    }
}

void EventSystem::Move(glm::vec2 p) {
    if (!pointerDown_) {
        lastPosition_ = p;
        return;
    }
    const PointerEvent ev{p, pressPosition_, p - lastPosition_};
    lastPosition_ = p;
    PointerTarget* drag = dragTarget_.Get();
    if (!drag) return;
    if (!dragging_) {
        // Measured from the press, not the last event, so slow moves add up: with a threshold of
        // 10, two steps of 6 in one direction start a drag at 12.
        if (glm::distance(p, pressPosition_) < dragThreshold) return;
        dragging_ = true;
        // A drag that began on a button inside a scroll view belongs to the view now.
        Selectable* s = pressed_.Get();
        if (s && static_cast<PointerTarget*>(s) != drag) {
            s->SetPressed(false);
            pressed_.Reset();
        }
        // The first drag event carries the whole distance from the press, so the pixels used up by
        // the threshold are not lost.
        const PointerEvent begin{p, pressPosition_, p - pressPosition_};
        world_.SafeCall(*drag, "OnBeginDrag", [&] { drag->OnBeginDrag(begin); });
        world_.SafeCall(*drag, "OnDrag", [&] { drag->OnDrag(begin); });
        return;
    }
    world_.SafeCall(*drag, "OnDrag", [&] { drag->OnDrag(ev); });
}

void EventSystem::Release(glm::vec2 p) {
    if (!pointerDown_) return;
    // A release away from the last position counts as a move first, so a jump past the threshold
    // can still start a drag and cancel the click.
    if (p != lastPosition_) Move(p);
    pointerDown_ = false;
    const PointerEvent ev{p, pressPosition_, {}};
    if (dragging_) {
        if (PointerTarget* drag = dragTarget_.Get())
            world_.SafeCall(*drag, "OnEndDrag", [&] { drag->OnEndDrag(ev); });
    }
    Selectable* s = pressed_.Get();
    pressed_.Reset();
    dragTarget_.Reset();
    if (!s) return;
    s->SetPressed(false);
    world_.SafeCall(*s, "OnPointerUp", [&] { s->OnPointerUp(ev); });
    // The same control must still be the one under the pointer, and still interactable
    // (the press may have disabled it or opened a panel over it).
    if (dragging_ || !s->WantsClick()) return;
    Relayout();
    if (FindTarget(TopHit(p), false) != s || !s->IsInteractable()) return;
    // Set before the click handler runs and kept after the release, so KeyDown events later in
    // this frame already reach the control.
    if (s->TakesFocus()) focused_ = Ref<PointerTarget>(s);
    world_.SafeCall(*s, "OnPointerClick", [&] { s->OnPointerClick(ev); });
    // The click may have opened or closed panels; events left in this frame are tested against the
    // new layout.
    Relayout();
}

}  // namespace engine::ui
