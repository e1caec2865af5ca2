#pragma once
// The arsenal: every weapon level in a recycling list, each row buying a weapon box with gold,
// an advert or diamonds depending on how far the player has come.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/data/ConfigRows.h"

#include <any>
#include <map>
#include <memory>
#include <string>

namespace engine::ui {
class Button;
class Image;
class ListView;
class SpriteAtlas;
class Text;
}  // namespace engine::ui

namespace vantrel {

// One row of the arsenal, filled by the list view for a weapon level.
class ArsenalItemData : public engine::Component {
  public:
    enum BuyType : int { None = 0, Gold = 1, Advert = 2, Diamonds = 3 };

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> atkJD;
    engine::Ref<engine::ui::Image> spdJD;
    engine::Ref<engine::ui::Image> buttonImage;
    engine::Ref<engine::ui::Image> currency;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> lv;
    engine::Ref<engine::ui::Text> currencyNum;
    engine::Ref<engine::ui::Text> waitText;  // gold rows: how long the income takes to afford it
    engine::ObjectRef ads;                   // advert buy button, shown on advert rows
    engine::ObjectRef no;                    // lock mark, shown on locked rows
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Button> adsButton;

    int lvId = 0;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesAtlas;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesWuqi;
    int buyType = None;
    std::string stringBuilder;

    ArsenalItemData() = default;
    ArsenalItemData(const ArsenalItemData&) = default;

    void Awake() override;

    // Shows weapon level `index` and works out how it can be bought now.
    void UpdataItem(int index);
    void BuyWeapon();
    void BuyAds();
    // After a paid buy: the level's gold price rises, the views refresh, the box drops.
    void Upgrade();

  private:
    void LoadData();
};

// What a copy of ArsenalSprite carries.
struct ArsenalSpriteSettings {
    engine::Ref<engine::ui::ListView> mList;
    engine::Ref<engine::ui::Button> closeButton;
    engine::ObjectRef window;  // the part that pops in
};

// What ArsenalSprite gathers while it runs; a copy starts from these values.
struct ArsenalSpriteState {
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesAtlas;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesWuqi;
};

// ArsenalSprite's own run-time bookkeeping; a copy starts from these values.
struct ArsenalSpriteOwnState {
    bool listening_ = false;
    float refreshIn_ = 1.0f;
};

class ArsenalSprite : public engine::Component,
                      public ArsenalSpriteSettings,
                      public engine::FreshOnCopy<ArsenalSpriteState>,
                      private engine::FreshOnCopy<ArsenalSpriteOwnState> {
  public:
    ArsenalSprite() = default;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdataWeapons(const std::string& eventName, const std::any& data);
    void CloseWindows();
};

}  // namespace vantrel
