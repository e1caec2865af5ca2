#pragma once
// A short reward tip: a title, an icon from the "Sprites" atlas and a line of text; it goes
// away by itself 3 s after it is shown.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace engine::ui {
class Image;
class Text;
class SpriteAtlas;
}  // namespace engine::ui

namespace vantrel {

// What a copy of TipsSprite1 carries.
struct TipsSprite1Settings {
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> num;
};

// What TipsSprite1 gathers while it runs; a copy starts from these values.
struct TipsSprite1State {
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesAtlas;
};

class TipsSprite1 : public engine::Component,
                    public TipsSprite1Settings,
                    public engine::FreshOnCopy<TipsSprite1State> {
  public:
    TipsSprite1() = default;

    void Awake() override;
    void Show(const std::string& titleText, const std::string& spriteName,
              const std::string& content);
};

}  // namespace vantrel
