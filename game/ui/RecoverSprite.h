#pragma once
// The sale panel: sells the weapon of one slot for a tenth of its base price.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/core/GoldCount.h"
#include "game/data/ConfigRows.h"

#include <map>
#include <memory>

namespace engine::ui {
class Button;
class Image;
class SpriteAtlas;
class Text;
}  // namespace engine::ui

namespace vantrel {

class WeaponsPlatform;

// What a copy of RecoverSprite carries.
struct RecoverSpriteSettings {
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> number;
    engine::Ref<engine::ui::Button> sellButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::ObjectRef window;  // the part that pops in
};

// What RecoverSprite gathers while it runs; a copy starts from these values.
struct RecoverSpriteState {
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesAtlas;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesWuqi;
    GoldCount goldCount;                           // what the sale pays
    engine::Ref<WeaponsPlatform> selectTransform;  // the slot whose weapon is sold
};

class RecoverSprite : public engine::Component,
                      public RecoverSpriteSettings,
                      public engine::FreshOnCopy<RecoverSpriteState> {
  public:
    RecoverSprite() = default;

    void Awake() override;
    void Start() override;

    void InitData(WeaponsPlatform& _selectTransform);
    void DeestoryWeapon();
    void CloseWindows();
};

}  // namespace vantrel
