#pragma once
// The main play screen's overlay: level strip and boss bar, weapon buy button and its
// advert-for-gold offer, sell area, slot labels, coin bursts, the earnings multiplier and the
// fire speed-up countdown. It answers the board, the spawn driver, the event bus, its buttons
// and its own delayed calls; per frame it only keeps the slot labels on their slots when the
// screen changes shape.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "game/core/CountDownManager.h"
#include "game/core/GoldCount.h"
#include "game/data/ConfigRows.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
namespace ui {
class Button;
class Image;
class Text;
class SpriteAtlas;
}  // namespace ui
}  // namespace engine

namespace vantrel {

class WeaponsPlatform;
class MonsterBase;

// What a copy of GameSprite carries.
struct GameSpriteSettings {
    engine::ObjectRef levels;  // children named by slot number: the floating slot labels
    engine::Ref<engine::ui::Button> buy;
    engine::Ref<engine::ui::Button> adsJinbi;  // child "num" is a text
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> num;
    engine::Ref<engine::ui::Text> weaponlvText;  // the buy button buys the level written here
    engine::ObjectRef levelText;                 // children "1".."5" (with "num"), "fill", "guang"
    engine::Ref<engine::ui::Text> timeUpFire;
    engine::Ref<engine::ui::Text> centerLevel;
    engine::ObjectRef bossHp;  // holds a slider and a text child "time"
    engine::ObjectRef jinbi;   // diamond icon template of the boss reward flight
    engine::ObjectRef delect;  // the sell area; child "num" is a text
    engine::Ref<engine::ui::Text> jbTime;
    engine::Ref<engine::Animator> shopAni;
    int JBMultiple = 1;
};

// What GameSprite gathers while it runs; a copy starts from these values.
struct GameSpriteState {
    std::vector<engine::ObjectRef> levelsTrans;  // entry n-1 is the label of slot number n
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    std::shared_ptr<engine::ui::SpriteAtlas> spritesAtlas;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesWuqi;
    glm::vec3 zsTrans{0.0f};
    GoldCount goldCountWeapon{0.0f, 0};
    GoldCount adsAddJinbi{0.0f, 0};
    std::string stringBuilder;
    int BuyWeaponAdsType = 2;  // 2 offered, 0 advert under way
    float bossTime = 0.0f;
    engine::Ref<MonsterBase> bossMoster;
    std::unique_ptr<CountDownManager> countBuffTimemin;  // owned: it ticks with `this` bound
    int killBoss = 0;
};

// GameSprite's own run-time bookkeeping; a copy starts from these values.
struct GameSpriteOwnState {
    int offeredLevel_ = 1;
    GoldCount offerDrawnFor_{-1.0f, 0};
    glm::ivec2 labelsPlacedFor_{-1, -1};
};

class GameSprite : public engine::Component,
                   public GameSpriteSettings,
                   public engine::FreshOnCopy<GameSpriteState>,
                   private engine::FreshOnCopy<GameSpriteOwnState> {
  public:
    // The single HUD; empty before it is created and after it is destroyed.
    static engine::WorldInstance<GameSprite> instance;

    GameSprite() = default;
    ~GameSprite() override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- called by the board, the slots, the spawn driver and the reward panels
    void SetDelect(bool isShow, int lv);
    void DeestoryWeapon(WeaponsPlatform& weaponsPlatform);
    void UpdataWeaponsLevels(int idx, int lv, bool isshow);
    void UpdateLevelsTexts();
    void InitChallengeTime(int time);
    void CreateJinBi(glm::vec3 pos);
    void KillBossRewards(int type, glm::vec3 pos);
    void CreateZS();
    void SetSceneRun(bool isShow);
    void InitJBMultiple(int num);
    // The short banner of a won level ("LEVEL 7 CLEAR!", or the boss's defeat) for `sec`.
    void ShowLevelWon(int level, float sec);
    void UpdataLevelWeapon(const std::string& eventName, const std::any& data);
    void UpdataLevelWeapon();
    void StartAllWeaponsLevels();

    // ---- buttons
    void BuyWeapon(const engine::ui::Text& lvstr);
    void AdsBuyWeaponJB();
    void ShowArsenal();
    void ShowStore(const engine::Ref<engine::Animator>& ani);
    void UpFire();
    void CheckIn(engine::GameObject& obj);
    void PushSprite();
    void LuckClick();
    void GuideClick();

    // ---- own delayed steps
    void BossHpTIme();
    void CloseLevel();
    void ResatAdsBuyWeapon();
    void JBTimeOver();
    // Redraws the offer when the gold changed without a counter redraw (the soldiers' income).
    void FollowGold();

    // The level the buy button offers now and its price (state dump, tests).
    int OfferedLevel() const;
    GoldCount OfferedPrice() const;

  private:
    glm::vec3 SellPoint() const;
    void ChallengeTimeOver();
    // Puts the slot labels over their slots for the current screen and camera.
    void PlaceSlotLabels();
};

}  // namespace vantrel
