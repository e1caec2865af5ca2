#pragma once
// What the board asks of the HUD, the panels and the counters above it. game/ui implements it
// and installs it in the world; each part is null while its object is not there, so the board
// behaves as it did when it looked the objects up itself.
#include "game/core/GoldCount.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace vantrel {

class WeaponsPlatform;

// The HUD.
class BoardHud {
  public:
    virtual ~BoardHud() = default;
    virtual void SetDelect(bool isShow, int lv) = 0;
    virtual void DeestoryWeapon(WeaponsPlatform& weaponsPlatform) = 0;
    virtual void UpdataWeaponsLevels(int idx, int lv, bool isshow) = 0;
    virtual void UpdateLevelsTexts() = 0;
    virtual void InitChallengeTime(int time) = 0;
    virtual void CreateZS() = 0;
    virtual void SetSceneRun(bool isShow) = 0;
    virtual void ShowLevelWon(int level, float sec) = 0;
    // The arsenal button's attention animation.
    virtual void StartShopAnimation() = 0;
    // The sell area, or null.
    virtual engine::GameObject* SellArea() const = 0;
    // What a soldier's earned gold is shown multiplied by.
    virtual int GoldMultiple() const = 0;
};

// The panels.
class BoardPanels {
  public:
    virtual ~BoardPanels() = default;
    virtual void CompoundWeapons() = 0;
    virtual void UpFire(bool isDelect) = 0;
    virtual void UnlockPlay(int pos, bool _is) = 0;
    virtual void FreeUpGrade(int lv, std::function<void(int)> onUp) = 0;
    virtual void OpenRedBoxSptiite(int lv, std::function<void()> onUp) = 0;
};

// The gold and the scene cover.
class BoardCounters {
  public:
    virtual ~BoardCounters() = default;
    virtual void AddMoneyJB(const GoldCount& gold, bool isShow) = 0;
    virtual void ShowScene() = 0;
    virtual void GameOverScene() = 0;
};

// Figures rising over the world.
class BoardFloats {
  public:
    virtual ~BoardFloats() = default;
    virtual void ShowGain(const GoldCount& amount, glm::vec3 worldPoint, float size) = 0;
};

class BoardUi {
  public:
    virtual ~BoardUi() = default;
    virtual BoardHud* Hud() = 0;
    virtual BoardPanels* Panels() = 0;
    virtual BoardCounters* Counters() = 0;
    virtual BoardFloats* Floats() = 0;
};

// The parts of the UI in the world, each null while absent.
BoardHud* HudOf(const engine::World& world);
BoardPanels* PanelsOf(const engine::World& world);
BoardCounters* CountersOf(const engine::World& world);
BoardFloats* FloatsOf(const engine::World& world);

}  // namespace vantrel
