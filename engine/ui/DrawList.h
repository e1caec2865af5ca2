#pragma once
// What a renderer needs to draw the UI, in draw order (back to front).
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    int canvasIndex = 0;                 // position of its canvas in draw order
    int sortOrder = 0;                   // of its canvas
    std::array<glm::vec2, 4> corners{};  // screen pixels, origin bottom-left: BL, TL, TR, BR
    Rect screenRect;                     // bounds of the corners
    // Graphic colour times the control tint, alpha times every canvas group above.
    glm::vec4 color{1.0f};
    bool clipped = false;
    Rect clipRect;  // screen pixels, when clipped

    // Image
    std::shared_ptr<const Sprite> sprite;  // null: a plain rectangle of `color`
    Image::Type imageType = Image::Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // Text
    std::string text;
    int fontSize = 0;            // canvas units
    float pixelFontSize = 0.0f;  // screen pixels (font size times the canvas scale)
    TextAlign alignment = TextAlign::MiddleCenter;
};

// Lays the UI out and lists every visible graphic. Fully transparent items are left out.
void CollectDrawList(World& world, std::vector<UiDrawItem>& out);

}  // namespace engine::ui
