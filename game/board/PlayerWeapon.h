#pragma once
// The soldier on a firing position: holds the weapon, plays its states, earns gold while firing.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/data/ConfigRows.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>

namespace engine {
class Animator;
}

namespace vantrel {

class FireSystem;

// What a copy of PlayerWeapon carries.
struct PlayerWeaponSettings {
    engine::ObjectRef weaponParent;  // hand point; the held model is its child
    int weaponLv = 0;
    engine::ObjectRef shenzi;  // rope
    engine::Ref<engine::Animator> animator;
};

// What PlayerWeapon gathers while it runs; a copy starts from these values.
struct PlayerWeaponState {
    engine::Ref<FireSystem> fireSystem;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    float time = 0.0f;  // gold output timer
};

class PlayerWeapon : public engine::Component,
                     public PlayerWeaponSettings,
                     public engine::FreshOnCopy<PlayerWeaponState> {
  public:
    // The gold output timer, not Component::time().
    using PlayerWeaponState::time;

    PlayerWeapon() = default;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // "gongji", "tiaoyue", "xingzou"; anything else is "daiji".
    void SetState(const std::string& name);
    void TiaoYueOver();
    void AngleTZ();
    void Frie(int lv);

    // The fire system's side of a weapon change, each a no-op while no fire system is present.
    void ChangeWeapon(int weaponId);
    void CeaseFire();
    void StartFire();
    void SpeedUp(float seconds);
    void PlaceMuzzle(glm::vec3 worldPosition);
    bool IsFiring() const;
};

}  // namespace vantrel
