/*
 * Computes where widgets sit on screen and caches the result per canvas. LayoutCache::Refresh
 * matches cached layouts to the active canvases, then reruns LayoutPass where watched transforms,
 * recorded inputs, the screen size or shared ancestors changed. A pass starts at the canvas and
 * walks down depth first, handing each child a copy of its parent's state (alpha, clip,
 * interactability) and appending one node per visible object. The passes write back into Transform
 * and RectTransform, so change counters are read after them. The stretches per canvas are joined
 * into the flat list that Nodes returns.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine::ui {

namespace {

// Corners go round the edge (bottom-left, top-left, top-right, bottom-right before rotation);
// QuadContains relies on neighbours in the array sharing an edge.
std::array<glm::vec2, 4> Corners(const glm::mat4& m, const Rect& r) {
    const glm::vec2 lo = r.min, hi = r.max();
    const glm::vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 w = m * glm::vec4(local[i], 0.0f, 1.0f);
        out[i] = {w.x, w.y};
    }
    return out;
}

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

Rect Bounds(const std::array<glm::vec2, 4>& c) {
    glm::vec2 lo = c[0], hi = c[0];
    for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min);
    // Raising hi to at least lo gives rectangles that do not meet an empty result, not a negative
    // size: 0..10 with 20..30 yields 20..20.
    const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return {lo, hi - lo};
}

// Exact type by the component's type record (one per class, the one its name lives in): a
// pointer compare, where typeid's compares mangled names.
template <class T>
bool Is(const Component& c) {
    return &c.TypeName() == &ComponentTypeOf<T>().name;
}

// One pass over the components: the rectangle, groups, masks, the drawn graphic and the
// controls.
RectTransform* Scan(const GameObject& obj, UiNode& state, bool& masks, LayoutInputs* inputs) {
    // state arrives holding what the parent passed down; groups multiply or narrow it in place,
    // while graphic is reset since it belongs to this object alone.
    RectTransform* rt = nullptr;
    state.graphic = nullptr;
    masks = false;
    // tints is shared by the whole canvas, so this marks where this object's controls begin; the
    // last loop sets only those.
    const size_t firstTint = inputs ? inputs->tints.size() : 0;
    for (const auto& c : obj.components()) {
        Component* comp = c.get();
        // Exact type checks first: this runs for every widget on every hit test, and a
        // dynamic_cast per component per kind dominated its cost.
        if (Is<RectTransform>(*comp)) {
            if (!rt) rt = static_cast<RectTransform*>(comp);
        } else if (Is<CanvasGroup>(*comp)) {
            const auto* g = static_cast<const CanvasGroup*>(comp);
            if (!g->enabled()) continue;
            if (inputs) inputs->groups.push_back({g, g->alpha, g->interactable, g->blocksRaycasts});
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        } else if (Is<RectMask>(*comp)) {
            masks = masks || comp->enabled();
        } else if (Is<Image>(*comp) || Is<Text>(*comp)) {
            auto* gr = static_cast<Graphic*>(comp);
            if (!state.graphic && gr->enabled()) state.graphic = gr;
        } else if (auto* gr = dynamic_cast<Graphic*>(comp)) {
            if (!state.graphic && gr->enabled()) state.graphic = gr;
        } else if (inputs) {
            if (auto* sel = dynamic_cast<Selectable*>(comp)) inputs->tints.push_back({sel, true});
        }
    }
    // A group later in the list still counts for the controls before it.
    if (inputs)
        for (size_t i = firstTint; i < inputs->tints.size(); ++i)
            inputs->tints[i].interactable = state.interactable;
    return rt;
}

void Record(LayoutInputs* inputs, const RectTransform* rt) {
    if (!inputs || !rt) return;
    inputs->rects.push_back(
        {rt, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta});
}

void ApplyMask(bool masks, UiNode& state) {
    if (!masks) return;
    // The clip is an upright rectangle, so a rotated mask clips to its bounds. Nested masks shrink
    // it: 0..100 inside 50..200 leaves 50..100.
    const Rect own = Bounds(state.corners);
    state.clipRect = state.clipped ? Intersect(state.clipRect, own) : own;
    state.clipped = true;
}

}  // namespace

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. With a
// parent of -50..50, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the size is 80, the position 0
// and the rect -40..40, measured from the pivot.
void PlaceInParent(const RectTransform& rt, const Rect& parentRect, glm::vec2& localPos,
                   Rect& rect) {
    const glm::vec2 aMin = parentRect.min + rt.anchorMin * parentRect.size;
    const glm::vec2 aMax = parentRect.min + rt.anchorMax * parentRect.size;
    const glm::vec2 size = aMax - aMin + rt.sizeDelta;
    localPos = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
    rect = {-rt.pivot * size, size};
}

// The point is inside when it lies on the same side of the four edges. Comparing signs instead of
// expecting one works for either winding, so mirrored widgets are hit too. A point on an edge
// counts as inside, and a quad with no area contains nothing, since sign stays zero or flips.
bool QuadContains(const std::array<glm::vec2, 4>& corners, glm::vec2 p) {
    float sign = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0.0f) continue;
        if (sign == 0.0f)
            sign = cross;
        else if ((cross > 0.0f) != (sign > 0.0f))
            return false;
    }
    return sign != 0.0f;
}

void LayoutInputs::Clear() {
    rects.clear();
    groups.clear();
    roots.clear();
    tints.clear();
}

// Catches public fields that callers set directly, with no transform change to count. It reads
// through stored pointers, so it may run only while the recorded objects exist.
bool LayoutInputs::Unchanged() const {
    for (const Rt& r : rects) {
        const RectTransform& rt = *r.rt;
        if (rt.anchorMin != r.anchorMin || rt.anchorMax != r.anchorMax || rt.pivot != r.pivot ||
            rt.anchoredPosition != r.anchoredPosition || rt.sizeDelta != r.sizeDelta)
            return false;
    }
    for (const Group& g : groups)
        if (g.group->alpha != g.alpha || g.group->interactable != g.interactable ||
            g.group->blocksRaycasts != g.blocksRaycasts)
            return false;
    for (const Root& r : roots) {
        if (r.canvas->sortOrder != r.sortOrder) return false;
        if (r.scaler && (r.scaler->referenceResolution != r.referenceResolution ||
                         r.scaler->matchWidthOrHeight != r.match))
            return false;
    }
    return true;
}

void LayoutPass::RunCanvas(World& world, Canvas& canvas, int canvasIndex, uint32_t slot,
                           std::vector<UiNode>& out, LayoutInputs* inputs) {
    out.clear();
    if (inputs) inputs->Clear();
    const glm::vec2 screen(world.screenSize());
    GameObject& obj = canvas.gameObject();
    obj.transform().Watch(slot);
    // Up the chain too: whatever the canvas hangs under moving means re-placing its root.
    // Other canvases may hang under the same objects.
    for (GameObject* o = obj.transform().parent(); o; o = o->transform().parent())
        o->transform().Watch(Transform::kSharedWatch);
    float scale = 1.0f;
    auto* scaler = obj.GetComponent<CanvasScaler>();
    if (scaler && scaler->enabled()) scale = scaler->ScaleFactorFor(screen);
    if (inputs)
        inputs->roots.push_back({&canvas, canvas.sortOrder, scaler,
                                 scaler ? scaler->referenceResolution : glm::vec2(0.0f),
                                 scaler ? scaler->matchWidthOrHeight : 0.0f});
    canvas.scaleFactor_ = scale;
    canvas.size_ = screen / scale;

    // The overlay ignores whatever the canvas object hangs under; its Transform is set so
    // that world positions below it are screen pixels.
    Transform& t = obj.transform();
    const glm::vec3 centre(screen * 0.5f, 0.0f);
    if (t.parent())
        t.SetPosition(centre);
    else
        t.SetLocalPosition(centre);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale({scale, scale, 1.0f});
    const glm::mat4 toScreen =
        glm::scale(glm::translate(glm::mat4(1.0f), centre), {scale, scale, 1.0f});
    const Rect rect{-canvas.size_ * 0.5f, canvas.size_};

    UiNode node;
    node.object = &obj;
    node.canvas = &canvas;
    node.canvasIndex = canvasIndex;
    node.scaleFactor = scale;
    node.rect = rect;
    node.corners = Corners(toScreen, rect);
    bool masks = false;
    if (auto* rt = Scan(obj, node, masks, inputs)) {
        // The canvas's own rectangle is driven by the screen, so values set by callers are
        // overwritten here, before Record stores them.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = glm::vec2(0.0f);
        rt->sizeDelta = canvas.size_;
        rt->rect_ = rect;
        rt->corners_ = node.corners;
        rt->localToScreen_ = toScreen;
        // Forgets an earlier placement by Walk, so if this object is later laid out as a child,
        // its old offset is not taken for a move.
        rt->written_ = false;
        node.rectTransform = rt;
        Record(inputs, rt);
    }
    ApplyMask(masks, node);
    out.push_back(node);
    for (GameObject* child : t.children()) Walk(*child, toScreen, rect, node, slot, out, inputs);
}

void LayoutPass::Walk(GameObject& obj, const glm::mat4& parentToScreen, const Rect& parentRect,
                      UiNode state, uint32_t slot, std::vector<UiNode>& out, LayoutInputs* inputs) {
    Transform& t = obj.transform();
    t.Watch(slot);  // also while hidden: showing it is a change the layout must see
    if (!obj.activeSelf() || obj.destroyRequested()) return;
    bool masks = false;
    RectTransform* rt = Scan(obj, state, masks, inputs);
    Rect rect;
    if (rt) {
        const glm::vec3 lp = t.localPosition();
        const glm::vec2 current(lp.x, lp.y);
        // A local position that differs from the last one written here was set by other code, and
        // is folded into anchoredPosition. If 10 was written and 15 is found, the offset grows by
        // 5 and, with the parent unchanged, placement gives 15 instead of snapping back. On the
        // first pass there is nothing to compare, and the local position is replaced.
        if (rt->written_ && current != rt->writtenLocal_)
            rt->anchoredPosition += current - rt->writtenLocal_;
        glm::vec2 pos;
        PlaceInParent(*rt, parentRect, pos, rect);
        t.SetLocalPosition({pos, lp.z});
        rt->writtenLocal_ = pos;
        rt->written_ = true;
        // Recorded after the fold above; otherwise Unchanged would see a different
        // anchoredPosition and rerun the pass.
        Record(inputs, rt);
    } else {
        // Without a RectTransform the object takes its parent's size, centred on its own origin,
        // so children still have a rectangle to anchor to.
        rect = {-parentRect.size * 0.5f, parentRect.size};
    }
    const glm::mat4 toScreen = parentToScreen * LocalMatrix(t);
    state.object = &obj;
    state.rectTransform = rt;
    state.rect = rect;
    state.corners = Corners(toScreen, rect);
    if (rt) {
        rt->rect_ = rect;
        rt->corners_ = state.corners;
        rt->localToScreen_ = toScreen;
    }
    ApplyMask(masks, state);
    // Added before its children, which puts them above it in the drawing order and in hit tests.
    out.push_back(state);
    for (GameObject* child : t.children()) Walk(*child, toScreen, rect, state, slot, out, inputs);
}

LayoutCache& LayoutCache::Of(World& world) {
    if (auto* cache = world.GetSystem<LayoutCache>()) return *cache;
    return world.AddSystem<LayoutCache>(world);
}

LayoutCache::~LayoutCache() {
    for (const CanvasLayout& l : layouts_) world_.transformChanges().ReleaseWatchSlot(l.slot);
}

void LayoutCache::Refresh() {
    const glm::ivec2 screen = world_.screenSize();
    const bool everything =
        screen != screen_ ||
        sharedAt_ != world_.transformChanges().SlotChangeCount(Transform::kSharedWatch);
    Canvas::Active(world_, active_);
    bool reordered = active_.size() != layouts_.size();
    // Kept layouts move to their canvas's place in the new order; canvases gone give their
    // slot back, new ones take one. A canvas gone is never read again (its inputs point into
    // what it held).
    for (size_t i = 0; i < active_.size(); ++i) {
        // The serial is compared as well as the pointer, so a canvas whose serial has changed
        // counts as new and gets a fresh layout and slot.
        Canvas* canvas = active_[i];
        size_t at = i;
        while (at < layouts_.size() &&
               (layouts_[at].canvas != canvas || layouts_[at].serial != canvas->enableSerial_))
            ++at;
        if (at == layouts_.size()) {
            CanvasLayout fresh;
            fresh.canvas = canvas;
            fresh.serial = canvas->enableSerial_;
            fresh.slot = world_.transformChanges().NewWatchSlot();
            layouts_.insert(layouts_.begin() + static_cast<std::ptrdiff_t>(i), std::move(fresh));
            reordered = true;
        } else if (at != i) {
            // Moves the found layout to place i and shifts those in between back by one, keeping
            // their order. From A, B, C with A and C active, C moves forward and B ends in the
            // tail that is cut off below.
            std::rotate(layouts_.begin() + static_cast<std::ptrdiff_t>(i),
                        layouts_.begin() + static_cast<std::ptrdiff_t>(at),
                        layouts_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
            reordered = true;
        }
    }
    for (size_t i = active_.size(); i < layouts_.size(); ++i)
        world_.transformChanges().ReleaseWatchSlot(layouts_[i].slot);
    layouts_.resize(active_.size());

    // A canvas laid out again with as many nodes as before is copied over its own stretch of
    // the flat list; anything else rebuilds the list.
    bool rebuild = reordered;
    for (size_t i = 0; i < layouts_.size(); ++i) {
        CanvasLayout& l = layouts_[i];
        if (!everything && l.valid &&
            l.changesAt == world_.transformChanges().SlotChangeCount(l.slot) &&
            l.inputs.Unchanged())
            continue;
        const size_t before = l.nodes.size();
        LayoutPass::RunCanvas(world_, *l.canvas, static_cast<int>(i), l.slot, l.nodes, &l.inputs);
        for (const LayoutInputs::Tint& t : l.inputs.tints) t.selectable->ApplyTint(t.interactable);
        // Taken after the pass: its own writes are what it computed.
        l.changesAt = world_.transformChanges().SlotChangeCount(l.slot);
        ++l.passes;
        // A changed node count moves the stretches after it, so their first is out of date; once
        // one canvas forces a rebuild, later ones need no copying either.
        if (!l.valid || before != l.nodes.size() || rebuild) {
            rebuild = true;
        } else {
            std::copy(l.nodes.begin(), l.nodes.end(),
                      nodes_.begin() + static_cast<std::ptrdiff_t>(l.first));
        }
        l.valid = true;
    }
    // Read after the loop, so movements the passes made themselves do not force another full run.
    sharedAt_ = world_.transformChanges().SlotChangeCount(Transform::kSharedWatch);
    screen_ = screen;
    if (rebuild) Flatten();
}

void LayoutCache::Flatten() {
    nodes_.clear();
    for (size_t i = 0; i < layouts_.size(); ++i) {
        CanvasLayout& l = layouts_[i];
        // A kept layout may have moved in the draw order since its pass.
        for (UiNode& n : l.nodes) n.canvasIndex = static_cast<int>(i);
        l.first = nodes_.size();
        nodes_.insert(nodes_.end(), l.nodes.begin(), l.nodes.end());
    }
}

const std::vector<UiNode>& LayoutCache::Nodes() {
    Refresh();
    // The same vector is returned each time, and a later call may overwrite or regrow it.
    return nodes_;
}

uint64_t LayoutCache::PassesOf(const Canvas& canvas) const {
    // Counts passes since this layout was created; it does not refresh, and gives 0 for a canvas
    // that has no matching layout.
    for (const CanvasLayout& l : layouts_)
        if (l.canvas == &canvas && l.serial == canvas.enableSerial_) return l.passes;
    return 0;
}

void UpdateLayout(World& world) {
    // Called for its side effects: rectangles, transforms and tints are brought up to date and the
    // list is ignored.
    LayoutCache::Of(world).Nodes();
}

}  // namespace engine::ui
