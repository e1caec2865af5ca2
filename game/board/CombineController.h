#pragma once
// The merge board's controller: level flow, board save and restore, box drops, pointer
// handling on the board, the tutorial, the merge hint and the fire speed-up timer.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "game/core/GoldCount.h"
#include "game/data/ConfigRows.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine {
class Animator;
}

namespace vantrel {

class WeaponsPlatform;
class PlayerPlatform;

enum class GameState : int32_t { Start = 0, Run = 1, Over = 2, Stop = 3 };

// What a copy of the controller carries: the templates and the board it is wired to.
struct CombineControllerSettings {
    std::vector<engine::ObjectRef> box;      // box templates; box level n uses entry n-1
    std::vector<engine::ObjectRef> players;  // soldier templates; position i uses i mod 3
    // By layout index: entry i is SlotId::Merge(i) or SlotId::Firing(i).
    std::vector<engine::Ref<WeaponsPlatform>> weaponsPlatforms;
    std::vector<engine::Ref<PlayerPlatform>> playerPlatforms;
    engine::Ref<engine::Animator> actionRun;  // triggers "run" and "zero"
};

// What the controller gathers while it plays: a copy starts from these values.
struct CombineControllerState {
    GameState gameState = GameState::Start;
    int fireTimeGrade = 0;
    bool fireTimeBox = false;
    float fireTimeCount = 0.0f;
    float freeUpGradeTime = 0.0f;
    static constexpr float kRedBoxEverySec = 120.0f;       // once the best weapon is above 5
    static constexpr float kFreeUpgradeEverySec = 180.0f;  // offered on a tapped box
    double arsenalAdvertAt = 0.0;  // game time from which the arsenal's advert rows pay again
    float distance = 0.0f;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    float boxTime = 15.0f;
    float box2Time = 60.0f;
    float verifyTime = 5.0f;
    engine::Ref<WeaponsPlatform> selectTransform;
    std::vector<std::pair<float, float>> OldBox;  // queued (weapon level, box level)
    std::map<int, std::vector<engine::Ref<WeaponsPlatform>>> dicWeaponCombine;
    bool isCameraRunScene = false;
};

// The board save's own bookkeeping.
struct CombineControllerSaveState {
    // By slot number - 1.
    using BoardLevels = std::vector<int>;
    bool boardRestored_ = false;
    BoardLevels savedBoard_;
    BoardLevels nowBoard_;
};

class CombineController : public engine::Component,
                          public CombineControllerSettings,
                          public engine::FreshOnCopy<CombineControllerState>,
                          private engine::FreshOnCopy<CombineControllerSaveState> {
  public:
    // The single controller; empty before it is created and after it is destroyed.
    static engine::WorldInstance<CombineController> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- called by other parts of the game
    bool HaveWeaponPos() const;
    void CreateBox(int lv, int boxlv);
    void CreateBoxCount(int lv, int boxlv);
    void UnlockManBox(int idx);
    // A tap on a locked firing position, on its floor or its lock icon: the bought ones are
    // offered for diamonds until bought; the others unlock by merging.
    void TapLockedPosition(int id);
    void FireSpeedUp();
    void FireSpeedUpOver();
    void CombineWeapon(int lv);
    void ShowCompound(int weaponId);
    void CloseCompound();
    void GameStart();
    void GameOver(int type);
    // A red box of weapon level lv paid out, a free upgrade to lv was paid: the next one
    // waits for its rest (AdvertRest.h).
    void RestRedBox(int lv);
    void RestFreeUpgrade(int lv);
    // Gold per second of the weapons on the firing positions (the advert rests' yardstick).
    GoldCount LineOutput() const;

    // ---- the controller's own steps (public so scripted runs and tests can reach them)
    // Stores the board (every slot in one commit); also what a clean exit calls.
    void UpdateBoxWeaponState();
    void VerifyCombine();
    bool IsGuideState();
    // Resolves the drop of the selected weapon onto `goal`.
    void CombineWeapons(WeaponsPlatform& goal);
    void UpLevel();
    void ShowUpFire();
    void DelayedFade();
    void DelayedCreateScene();

  private:
    // What the store should hold per slot; -1 where a soldier is still landing (its stored
    // level waits for it). Fills `out` in place: asked every frame.
    void BoardNow(BoardLevels& out) const;

    engine::Routine RestoreBoard();
    WeaponsPlatform* FirstFreeSlot() const;
    // The far end of the firing line, which the camera follows in the boss-win run.
    PlayerPlatform* LastPosition() const;
    void SelectSlot(WeaponsPlatform& slot, glm::vec3 hitPoint);
    void PickUp(WeaponsPlatform& slot, glm::vec3 hitPoint);  // with the sell area
    void DragSelected();
    void RunHintTimer();
    void ReleaseSelected();
    void TakeBackDragged();
    void TapSlot(WeaponsPlatform& slot, glm::vec3 hitPoint);
    void GuideStep(int step);
    int HighestWeaponLevel() const;
};

}  // namespace vantrel
