/*
 * Scrolls by writing the content's anchoredPosition. Drag and wheel input add an offset,
 * ClampContent takes back whatever exceeds the limits, and Notify then sends the resulting
 * normalized positions to onValueChanged. Measurements combine the content's current fields with
 * the viewport rectangle of the last layout pass.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

#include <algorithm>

namespace engine::ui {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

Rect ScrollRect::ViewRect() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentInView() const {
    // The content is expected to be a direct, unrotated and unscaled child of the viewport.
    const RectTransform* c = content.Get();
    if (!c) return {};
    glm::vec2 pos;
    Rect r;
    // Computed afresh instead of read from the content's rect(), so a move made a moment ago
    // counts before the next layout pass.
    PlaceInParent(*c, ViewRect(), pos, r);
    return {pos + r.min, r.size};
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    // Pointer movement in the viewport's own units (undoes the canvas scale).
    const glm::vec2 delta = v->ScreenToLocal(e.position) - v->ScreenToLocal(e.position - e.delta);
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y += delta.y;
    ClampContent();
    Notify();
}

void ScrollRect::OnScroll(float notches) {
    RectTransform* c = content.Get();
    if (!c || notches == 0.0f) return;
    // The wheel drives one axis: horizontal scrolling gets it only when vertical is off.
    if (vertical)
        c->anchoredPosition.y -= notches * wheelStep;
    else if (horizontal)
        c->anchoredPosition.x += notches * wheelStep;
    ClampContent();
    Notify();
}

bool ScrollRect::ClampContent() {
    RectTransform* c = content.Get();
    if (!c) return false;
    const Rect view = ViewRect();
    const Rect inView = ContentInView();
    glm::vec2 shift(0.0f);
    // Vertical: the content's top may rise above the viewport's top by at most the part
    // that does not fit; a short content sticks to the top.
    const float spareY = std::max(0.0f, inView.size.y - view.size.y);
    const float topOver = inView.max().y - view.max().y;
    // Content 430 high in a view of 400 has spareY 30. If its top is 50 above the view's, the
    // shift is 30 - 50 = -20, back down to the limit.
    shift.y = std::clamp(topOver, 0.0f, spareY) - topOver;
    const float spareX = std::max(0.0f, inView.size.x - view.size.x);
    const float leftOver = view.min.x - inView.min.x;
    // The sign is reversed because moving right makes leftOver smaller: with spareX 30 and
    // leftOver 50 the content moves right by 20. Both axes are clamped whatever the horizontal and
    // vertical flags say.
    shift.x = leftOver - std::clamp(leftOver, 0.0f, spareX);
    if (shift == glm::vec2(0.0f)) return false;
    c->anchoredPosition += shift;
    return true;
}

float ScrollRect::verticalNormalizedPosition() const {
    const Rect view = ViewRect(), inView = ContentInView();
    const float spare = inView.size.y - view.size.y;
    // Content that fits counts as being at the top, which also avoids dividing by zero.
    if (spare <= 0.0f) return 1.0f;
    return std::clamp(1.0f - (inView.max().y - view.max().y) / spare, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = ViewRect(), inView = ContentInView();
    const float spare = std::max(0.0f, inView.size.y - view.size.y);
    const float wantedTopOver = (1.0f - std::clamp(t, 0.0f, 1.0f)) * spare;
    // Raising y by some amount raises the top by the same, so adding the difference lands on the
    // target. With spare 30, t = 0.25 wants the top 22.5 above the view's.
    c->anchoredPosition.y += wantedTopOver - (inView.max().y - view.max().y);
    Notify();
}

float ScrollRect::horizontalNormalizedPosition() const {
    const Rect view = ViewRect(), inView = ContentInView();
    const float spare = inView.size.x - view.size.x;
    if (spare <= 0.0f) return 0.0f;
    return std::clamp((view.min.x - inView.min.x) / spare, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect view = ViewRect(), inView = ContentInView();
    const float spare = std::max(0.0f, inView.size.x - view.size.x);
    const float wantedLeftOver = std::clamp(t, 0.0f, 1.0f) * spare;
    // Subtracted because the content moves left to hide more of its left side.
    c->anchoredPosition.x -= wantedLeftOver - (view.min.x - inView.min.x);
    Notify();
}

void ScrollRect::Notify() {
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

}  // namespace engine::ui
