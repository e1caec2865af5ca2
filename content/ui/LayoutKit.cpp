/*
 * Builds UI objects in small layers: Widget places an object on the UI layer, Picture and Label
 * put something visible on it, and Press, Window and CloseButton combine those into ready
 * controls. The functions return plain pointers to objects or components made under a parent, and
 * nothing here keeps them. Offsets are measured from the centre of the parent with y growing
 * upwards, except where Pinned moves the anchor.
 */
#include "content/ui/LayoutKit.h"

#include "content/ui/Atlases.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameLayer.h"
#include "game/services/ScreenAdaptation.h"

#include <utility>

namespace vantrel::content::kit {

using engine::GameObject;
namespace eui = engine::ui;

GameObject* Widget(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos) {
    GameObject* obj = eui::CreateWidget(parent.world(), name, &parent, size, pos);
    obj->SetLayer(GameLayer::UI);
    return obj;
}

GameObject* Stretched(GameObject& parent, const std::string& name) {
    GameObject* obj = eui::CreateWidget(parent.world(), name, &parent);
    obj->GetComponent<eui::RectTransform>()->StretchToParent();
    obj->SetLayer(GameLayer::UI);
    return obj;
}

GameObject* Pinned(GameObject& parent, const std::string& name, glm::vec2 size, Pin pin,
                   glm::vec2 offset) {
    GameObject* obj = Widget(parent, name, size, offset);
    // Both anchors get the same point, so the offset is measured from there: y is 0 at the bottom
    // edge, 0.5 in the middle and 1 at the top. Pin::Top with offset.y = -60 puts the centre 60
    // units below the top edge.
    const float y = pin == Pin::Bottom ? 0.0f : pin == Pin::Middle ? 0.5f : 1.0f;
    obj->GetComponent<eui::RectTransform>()->SetAnchors({0.5f, y}, {0.5f, y});
    return obj;
}

GameObject* AdaptedCanvas(engine::World& world, const std::string& name, int order,
                          GameObject** top) {
    GameObject* root = eui::CreateCanvas(world, name, order);
    root->AddComponent<AdaptiveCanvas>();
    // With a null top no container is made. Its zero size does not matter, because the stretch
    // sets its extent.
    if (top) {
        *top = Widget(*root, "top", {0.0f, 0.0f});
        (*top)->GetComponent<eui::RectTransform>()->StretchToParent();
        (*top)->AddComponent<BannerInset>();
    }
    return root;
}

eui::Image* Picture(GameObject& obj, const eui::SpriteAtlas* atlas, const std::string& sprite,
                    bool hit) {
    auto* image = obj.AddComponent<eui::Image>();
    // DimRoot relies on a null atlas being accepted here.
    if (atlas && !sprite.empty()) image->SetSprite(*atlas, sprite);
    image->SetRaycastTarget(hit);
    return image;
}

eui::Text* Label(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                 std::string text, int fontSize) {
    GameObject* obj = Widget(parent, name, size, pos);
    auto* label = obj->AddComponent<eui::Text>(std::move(text));
    label->SetFontSize(fontSize);
    // A caption lies over its button's picture and would otherwise take the tap.
    label->SetRaycastTarget(false);
    return label;
}

eui::Button* Press(GameObject& parent, const std::string& name, const eui::SpriteAtlas* atlas,
                   const std::string& sprite, glm::vec2 size, glm::vec2 pos,
                   const std::string& caption, int captionSize) {
    GameObject* obj = Widget(parent, name, size, pos);
    // The picture must be a raycast target, since the button on the same object is pressed through
    // it.
    Picture(*obj, atlas, sprite, true);
    if (!caption.empty()) Label(*obj, "Text", size, {0, 0}, caption, captionSize);
    return obj->AddComponent<eui::Button>();
}

void VideoMark(eui::Button& button, const eui::SpriteAtlas* atlas) {
    GameObject& obj = button.gameObject();
    // On a 200 x 80 button the mark's centre is at (-86, 32), so it sticks out past the corner by
    // 10 units on the left and 12 at the top.
    const glm::vec2 size = obj.GetComponent<eui::RectTransform>()->sizeDelta;
    GameObject* mark =
        Widget(obj, "video", {48, 40}, {-size.x * 0.5f + 14.0f, size.y * 0.5f - 8.0f});
    Picture(*mark, atlas, "video");
}

GameObject* CurrencyIcon(GameObject& parent, const eui::SpriteAtlas* atlas,
                         const std::string& sprite, glm::vec2 pos, float size) {
    GameObject* icon = Widget(parent, "icon_" + sprite, {size, size}, pos);
    Picture(*icon, atlas, sprite);
    return icon;
}

void DimRoot(GameObject& root) {
    root.SetLayer(GameLayer::UI);
    root.AddComponent<eui::RectTransform>()->StretchToParent();
    Picture(root, nullptr, "", true)->SetColor(kDim);
}

GameObject* Window(GameObject& root, const std::string& name, const eui::SpriteAtlas* atlas,
                   glm::vec2 size, const std::string& title, float titleInset, int titleSize) {
    GameObject* window = Widget(root, name, size, {0, 0});
    Picture(*window, atlas, "panel", true);
    // In a 600 x 800 window the title's centre is at y = 350, 50 units below the top edge.
    Label(*window, "title", {size.x - titleInset, 60}, {0, size.y * 0.5f - 50.0f}, title,
          titleSize);
    return window;
}

eui::Button* CloseButton(GameObject& window, const eui::SpriteAtlas* atlas, glm::vec2 windowSize,
                         float inset, int captionSize) {
    // windowSize must be the size given to Window. For 600 x 800 and inset 45 the centre is at
    // (255, 355), which leaves 10 units between the button and each edge.
    return Press(window, "close", atlas, "button4", {70, 70},
                 {windowSize.x * 0.5f - inset, windowSize.y * 0.5f - inset}, "X", captionSize);
}

std::shared_ptr<eui::SpriteAtlas> LoadAtlas(engine::World& world, const std::string& name) {
    RegisterAtlases(world);
    return world.resources().Load<eui::SpriteAtlas>(name);
}

}  // namespace vantrel::content::kit
