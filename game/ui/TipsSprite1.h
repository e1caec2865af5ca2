#pragma once
// A short reward tip: a title, an icon from the "Sprites" atlas and a line of text; it goes
// away by itself 3 s after it is shown.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace engine::ui {
class Image;
class Text;
class SpriteAtlas;
}  // namespace engine::ui

namespace vantrel {

class TipsSprite1 : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> num;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesAtlas;

    TipsSprite1() = default;
    TipsSprite1(const TipsSprite1& other);

    void Awake() override;
    void Show(const std::string& titleText, const std::string& spriteName,
              const std::string& content);
};

}  // namespace vantrel
