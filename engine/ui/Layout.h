#pragma once
// The layout pass: walks every active canvas in draw order and computes each UI object's
// rectangle on screen, with what it inherits from canvas groups above it. The event system
// and the draw list run it; call UpdateLayout to read fresh positions in between.
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace engine::ui {

class Canvas;
class Graphic;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // null: the object fills its parent's rectangle
    Canvas* canvas = nullptr;
    int canvasIndex = 0;                 // position of the canvas in draw order
    Rect rect;                           // local, pivot at the origin
    std::array<glm::vec2, 4> corners{};  // screen pixels: BL, TL, TR, BR
    float alpha = 1.0f;                  // product of the canvas groups above
    bool interactable = true;
    bool blocksRaycasts = true;
    float scaleFactor = 1.0f;    // of the canvas
    Graphic* graphic = nullptr;  // first enabled graphic of the object
    bool clipped = false;        // a RectMask above limits it to clipRect
    Rect clipRect;               // screen pixels
};

// Where a RectTransform sits in its parent's rectangle: its local position (x, y) and its
// own rectangle (pivot at the origin).
void PlaceInParent(const RectTransform& rt, const Rect& parentRect, glm::vec2& localPos,
                   Rect& rect);

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Selectable;

// What a layout pass read that no change counter sees (plain fields of the layout
// components), kept to tell whether the pass would come out the same.
struct LayoutInputs {
    struct Rt {
        const RectTransform* rt;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct Group {
        const CanvasGroup* group;
        float alpha;
        bool interactable, blocksRaycasts;
    };
    struct Root {
        const Canvas* canvas;
        int sortOrder;
        const CanvasScaler* scaler;
        glm::vec2 referenceResolution;
        float match;
    };
    struct Tint {
        Selectable* selectable;
        bool interactable;
    };
    std::vector<Rt> rects;
    std::vector<Group> groups;
    std::vector<Root> roots;
    std::vector<Tint> tints;  // every control laid out, with what its groups allow

    void Clear();
    bool Unchanged() const;
};

class LayoutPass {
  public:
    // The nodes of one top-level canvas in draw order: the canvas, then parents before
    // children and earlier siblings before later ones. Inactive subtrees are left out. Every
    // object visited is watched with `slot` (the objects the canvas hangs under with the
    // shared slot), and inputs, if given, records the fields read.
    static void RunCanvas(World& world, Canvas& canvas, int canvasIndex, uint32_t slot,
                          std::vector<UiNode>& out, LayoutInputs* inputs = nullptr);

  private:
    static void Walk(GameObject& obj, const glm::mat4& parentToScreen, const Rect& parentRect,
                     UiNode state, uint32_t slot, std::vector<UiNode>& out, LayoutInputs* inputs);
};

// A world's last layout, kept per canvas and run again for a canvas only when something it
// depends on changed: an object of its tree (placement, parent, children, activity,
// components), what it hangs under, the screen size or a field of a layout component. A
// label rising on one canvas leaves the others as they were. Tints are put on the controls
// of a canvas each time it is laid out.
class LayoutCache : public WorldSystem {
  public:
    explicit LayoutCache(World& world) : world_(world) {}
    ~LayoutCache() override;
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;
    // The one of this world, added on first use.
    static LayoutCache& Of(World& world);

    // Every canvas's nodes, canvases in draw order.
    const std::vector<UiNode>& Nodes();
    // How often a canvas's tree has been laid out by this cache (0 for one it never saw).
    uint64_t PassesOf(const Canvas& canvas) const;

  private:
    struct CanvasLayout {
        Canvas* canvas = nullptr;
        uint64_t serial = 0;  // of the canvas's enabling: a new canvas at the same address differs
        uint32_t slot = 0;
        bool valid = false;
        uint64_t changesAt = 0;
        uint64_t passes = 0;
        size_t first = 0;  // of its nodes in the flat list
        std::vector<UiNode> nodes;
        LayoutInputs inputs;
    };
    void Refresh();
    void Flatten();
    World& world_;
    std::vector<CanvasLayout> layouts_;  // in draw order
    std::vector<Canvas*> active_;
    std::vector<UiNode> nodes_;
    uint64_t sharedAt_ = 0;
    glm::ivec2 screen_{0};
};

// Lays the world's UI out now if anything changed since the last time.
void UpdateLayout(World& world);

// Convex quad test (corners in order); false for a degenerate quad.
bool QuadContains(const std::array<glm::vec2, 4>& corners, glm::vec2 p);

}  // namespace engine::ui
