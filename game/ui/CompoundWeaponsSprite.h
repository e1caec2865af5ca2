#pragma once
// The new-weapon panel: shown when a merge reaches a new best weapon level; its button
// unlocks the next firing position on the levels that bring one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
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

class CompoundWeaponsSprite : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> lastIcon1;  // the two merged weapons
    engine::Ref<engine::ui::Image> lastIcon2;
    engine::Ref<engine::ui::Image> icon;  // the new weapon
    engine::Ref<engine::ui::Image> atkJD;
    engine::Ref<engine::ui::Image> spdJD;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> lv;
    engine::Ref<engine::ui::Button> getButton;
    engine::ObjectRef window;  // the part that pops in
    int lvNumber = 0;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesAtlas;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesWuqi;

    CompoundWeaponsSprite() = default;
    CompoundWeaponsSprite(const CompoundWeaponsSprite&) = default;

    void Awake() override;
    void Start() override;

    void GetWeapon();

    // The firing position a new best weapon level unlocks, 0 for none.
    static int UnlockedPosition(int weaponLevel);
};

}  // namespace vantrel
