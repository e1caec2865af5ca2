/*
 * Sets up, refreshes and tears down the play screen's overlay. Awake publishes the instance; Start
 * subscribes to the weapon-upgrade event and loads atlases and tables before making the first draw
 * calls. Later refreshes come from that event, a gold check four times a second and a screen-size
 * check each frame. OnDestroy removes the subscription and withdraws the instance.
 */
#include "game/ui/GameSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/ui/CommonManager.h"
#include "game/ui/UiLinks.h"
#include "game/ui/UiLookup.h"

namespace vantrel {

engine::WorldInstance<GameSprite> GameSprite::instance;

GameSprite::~GameSprite() = default;

void GameSprite::Awake() {
    instance = engine::Ref<GameSprite>(this);
    InstallUiLinks(world());
    gameObject().DontDestroyOnLoad();
}

void GameSprite::Start() {
    // UpdataLevelWeapon has two overloads, so the cast is needed to pick the one taking the
    // event's name and data.
    EventManager::Instance().AddListener(
        EventConfig::UpgradeWeaponUpdate,
        MakeEventHandler(this,
                         static_cast<void (GameSprite::*)(const std::string&, const std::any&)>(
                             &GameSprite::UpdataLevelWeapon)));
    spritesAtlas = world().resources().Load<engine::ui::SpriteAtlas>("Sprites");
    SpritesWuqi = world().resources().Load<engine::ui::SpriteAtlas>("SpritesWuqi");
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    // The position is read once; without a counter at this point zsTrans keeps its zero default.
    if (CommonManager* common = CommonManager::instance.Get())
        if (engine::GameObject* zs = common->zsTrans.Get()) zsTrans = zs->transform().position();

    StartAllWeaponsLevels();
    UpdataLevelWeapon();
    UpdateLevelsTexts();
    if (Prefs::Guide() == 0) ui::SetActive(ui::Child(&gameObject(), "guide1"), true);
    InvokeRepeating("FollowGold", 0.25f, 0.25f, [this] { FollowGold(); });
}

void GameSprite::LateUpdate() {
    if (world().screenSize() != labelsPlacedFor_) PlaceSlotLabels();
}

void GameSprite::FollowGold() {
    const GoldCount gold = Prefs::UserJB();
    // Number and unit are compared together, because the same number in another unit is a
    // different amount.
    if (gold.number != offerDrawnFor_.number || gold.unit != offerDrawnFor_.unit)
        UpdataLevelWeapon();
}

void GameSprite::OnDestroy() {
    // The removal names the same object and overload as the subscription in Start; change both
    // together.
    EventManager::Instance().RemoveListener(
        EventConfig::UpgradeWeaponUpdate,
        MakeEventHandler(this,
                         static_cast<void (GameSprite::*)(const std::string&, const std::any&)>(
                             &GameSprite::UpdataLevelWeapon)));
    countBuffTimemin.reset();
    if (instance.Get() == this) instance.Reset();
}

}  // namespace vantrel
