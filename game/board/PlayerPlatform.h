#pragma once
// A firing position: a merge slot with a soldier that fires the weapon it holds.
#include "engine/core/FreshOnCopy.h"
#include "game/board/WeaponsPlatform.h"

namespace vantrel {

class PlayerWeapon;

// What a copy of PlayerPlatform carries.
struct PlayerPlatformSettings {
    engine::ObjectRef fireUpClone;  // speed-up effect template
};

// What PlayerPlatform gathers while it runs; a copy starts from these values.
struct PlayerPlatformState {
    bool isCreate = false;  // the soldier is dropping and has not landed yet
    engine::Ref<PlayerWeapon> playerWeapon;
    engine::ObjectRef fireUp;  // the live speed-up effect
};

class PlayerPlatform : public WeaponsPlatform,
                       public PlayerPlatformSettings,
                       public engine::FreshOnCopy<PlayerPlatformState> {
  public:
    PlayerPlatform() = default;

    void Start() override;

    void CreatePlayer(int index);
    void CreateWeapon(int lv) override;
    void IsShowUI(bool isshow) override;
    void SelectWeapon() override;
    void ReturnWeapon() override;
    void DownWeapon(WeaponsPlatform& select) override;
    void CombineWeapons(WeaponsPlatform& select) override;
    void SwopWeapons(engine::ObjectRef model, int lv) override;
    void PlayCommon() override;
    void GameOverAnimation() override;
    void RecoverAnimation() override;
    void FireSpeedUp(float time);
    void DelectFireSpeedUp();

  private:
    void Landed();
    void TakeModel(engine::GameObject& model, int lv);
    void PlaceMuzzle();
};

}  // namespace vantrel
