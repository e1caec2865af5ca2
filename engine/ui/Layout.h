#pragma once
// The layout pass: walks every active canvas in draw order and computes each UI object's
// rectangle on screen, with what it inherits from canvas groups above it. The event system
// and the draw list run it; call UpdateLayout to read fresh positions in between.
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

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

class LayoutPass {
  public:
    // Nodes in draw order: canvases by sort order, within a canvas parents before children
    // and earlier siblings before later ones. Inactive subtrees are left out.
    static void Run(World& world, std::vector<UiNode>& out);

  private:
    static void Walk(GameObject& obj, const glm::mat4& parentToScreen, const Rect& parentRect,
                     UiNode state, std::vector<UiNode>& out);
};

void UpdateLayout(World& world);

// Convex quad test (corners in order); false for a degenerate quad.
bool QuadContains(const std::array<glm::vec2, 4>& corners, glm::vec2 p);

}  // namespace engine::ui
