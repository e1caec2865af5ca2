#pragma once
// Fire control of one weapon on a firing position: picks a monster, turns to it and fires at
// the weapon's rate through its shot strategy; switches to the boosted record while super.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "game/combat/WeaponInfo.h"
#include "game/core/ActionList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class MonsterBase;
class ShootEffectContext;

// Listeners of a weapon's shots; the argument is the weapon id.
using FrieEvent = ActionList<int>;

// What a copy of FireSystem carries.
struct FireSystemSettings {
    float fireRate = 1.0f;
    int weaponId = 1150;
    engine::ObjectRef muzzle;  // the "Muzzle" child unless set
    float range = 0.0f;        // 0 takes the reach of the combat tuning data
};

// What FireSystem gathers while it runs; a copy starts from these values.
struct FireSystemState {
    bool onFrie = false;
    bool aimOver = false;
    std::unique_ptr<ShootEffectContext> context;
    std::map<std::string, WeaponInfo> WeaponDic;
    engine::Ref<MonsterBase> target;
    bool superState = false;
    float superTime = 0.0f;
    FrieEvent OnFrieEvent;
    float timing = 0.0f;  // frames since the target was chosen
    float fireTiming = 0.0f;
};

// FireSystem's own run-time bookkeeping; a copy starts from these values.
struct FireSystemOwnState {
    std::vector<engine::Bounds> castable_;  // reused by Aim, so a search allocates nothing
};

class FireSystem : public engine::Component,
                   public FireSystemSettings,
                   public engine::FreshOnCopy<FireSystemState>,
                   private engine::FreshOnCopy<FireSystemOwnState> {
  public:
    FireSystem();
    // Defined where the shot context is complete.
    FireSystem(const FireSystem& other);
    ~FireSystem() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnFrie() { onFrie = true; }
    void OnCeaseFrie() { onFrie = false; }
    void OnChangeWeapon(int weaponId);
    void SuperState(float duration);
    void SuperOver();

    // The record of the current weapon id (the fallback record when the table lacks it).
    const WeaponInfo& CurrentRecord() const;
    void Aim();

  private:
    void EnsureTable();
};

}  // namespace vantrel
