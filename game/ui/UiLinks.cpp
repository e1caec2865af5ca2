/*
 * Lets the board and the waves reach the UI through interfaces, without knowing its classes.
 * UiForBoard hands out one of its four part members only while the matching UI object exists, and
 * the part forwards each call to that object, found afresh through its static instance.
 * HudForWaves has no such gate in front of it, so it checks for the HUD itself.
 */
#include "game/ui/UiLinks.h"

#include "game/board/BoardLinks.h"
#include "game/board/BoardUi.h"
#include "game/core/WorldLink.h"
#include "game/monsters/LevelEvents.h"
#include "game/ui/CommonManager.h"
#include "game/ui/FloatingNumbers.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"

namespace vantrel {

namespace {

// Each part forwards to its object; the link hands a part out only while the object is there.
class HudPart final : public BoardHud {
  public:
    void SetDelect(bool isShow, int lv) override { Get().SetDelect(isShow, lv); }
    void DeestoryWeapon(WeaponsPlatform& weaponsPlatform) override {
        Get().DeestoryWeapon(weaponsPlatform);
    }
    void UpdataWeaponsLevels(int idx, int lv, bool isshow) override {
        Get().UpdataWeaponsLevels(idx, lv, isshow);
    }
    void UpdateLevelsTexts() override { Get().UpdateLevelsTexts(); }
    void InitChallengeTime(int time) override { Get().InitChallengeTime(time); }
    void CreateZS() override { Get().CreateZS(); }
    void SetSceneRun(bool isShow) override { Get().SetSceneRun(isShow); }
    void ShowLevelWon(int level, float sec) override { Get().ShowLevelWon(level, sec); }
    void StartShopAnimation() override { board::SetAnimatorEnabled(Get().shopAni, true); }
    // Can be null even while the HUD exists, since delect is a reference that may point at
    // nothing; the caller has to check.
    engine::GameObject* SellArea() const override { return Get().delect.Get(); }
    int GoldMultiple() const override { return Get().JBMultiple; }

  private:
    // Dereferences without a check, relying on UiForBoard::Hud() having just found the instance. A
    // caller that kept the part after the HUD was gone would dereference null here, so the part
    // should be asked for again at each use.
    static GameSprite& Get() { return *GameSprite::instance.Get(); }
};

class PanelsPart final : public BoardPanels {
  public:
    void CompoundWeapons() override { Get().CompoundWeapons(); }
    void UpFire(bool isDelect) override { Get().UpFire(isDelect); }
    void UnlockPlay(int pos, bool _is) override { Get().UnlockPlay(pos, _is); }
    void FreeUpGrade(int lv, std::function<void(int)> onUp) override {
        // The callback arrives by value and is moved on, which saves copying whatever it captured.
        Get().FreeUpGrade(lv, std::move(onUp));
    }
    void OpenRedBoxSptiite(int lv, std::function<void()> onUp) override {
        Get().OpenRedBoxSptiite(lv, std::move(onUp));
    }

  private:
    // Unchecked for the same reason as in HudPart: Panels() returns null when there is no manager.
    static SpritesManager& Get() { return *SpritesManager::instance.Get(); }
};

class CountersPart final : public BoardCounters {
  public:
    void AddMoneyJB(const GoldCount& gold, bool isShow) override { Get().AddMoneyJB(gold, isShow); }
    void ShowScene() override { Get().ShowScene(); }
    void GameOverScene() override { Get().GameOverScene(); }

  private:
    // Counters() has tested this instance before the part is handed out.
    static CommonManager& Get() { return *CommonManager::instance.Get(); }
};

class FloatsPart final : public BoardFloats {
  public:
    void ShowGain(const GoldCount& amount, glm::vec3 worldPoint, float size) override {
        // The plus sign is fixed here, so callers pass the bare amount. The instance is
        // dereferenced directly because Floats() has already found it.
        FloatingNumbers::instance.Get()->ShowOverWorld(FloatingNumbers::Signed('+', amount),
                                                       FloatingNumbers::kGain, worldPoint, size);
    }
};

class HudForWaves final : public KillRewards {
  public:
    void CreateJinBi(glm::vec3 pos) override {
        // KillRewards is one object with no accessor that could return null, so a kill without a
        // HUD has to end here, with nothing done.
        if (GameSprite* hud = GameSprite::instance.Get()) hud->CreateJinBi(pos);
    }
    void KillBossRewards(int type, glm::vec3 pos) override {
        if (GameSprite* hud = GameSprite::instance.Get()) hud->KillBossRewards(type, pos);
    }
};

class UiForBoard final : public BoardUi {
  public:
    // The pointer is to a member of this object: the caller doesn't own it and must not delete it.
    // The answer can change from one call to the next as the HUD comes and goes.
    BoardHud* Hud() override { return GameSprite::instance.Get() ? &hud_ : nullptr; }
    BoardPanels* Panels() override { return SpritesManager::instance.Get() ? &panels_ : nullptr; }
    BoardCounters* Counters() override {
        return CommonManager::instance.Get() ? &counters_ : nullptr;
    }
    BoardFloats* Floats() override { return FloatingNumbers::instance.Get() ? &floats_ : nullptr; }

  private:
    HudPart hud_;
    PanelsPart panels_;
    CountersPart counters_;
    FloatsPart floats_;
};

}  // namespace

// Pairs each interface with the class that answers it in this world. The classes look up their UI
// objects only when called, so none of those has to exist yet.
void InstallUiLinks(engine::World& world) {
    WorldLink<BoardUi>::Install<UiForBoard>(world);
    WorldLink<KillRewards>::Install<HudForWaves>(world);
}

}  // namespace vantrel
