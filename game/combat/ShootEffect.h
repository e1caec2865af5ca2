#pragma once
// Shot strategies chosen by name from a weapon's fire record, and the context that holds a
// fire control's current one.
#include "engine/core/Handle.h"
#include "game/combat/WeaponInfo.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vantrel {

class FireSystem;
using BigInt = boost::multiprecision::cpp_int;

class ShootEffect {
  public:
    explicit ShootEffect(WeaponInfo record);
    virtual ~ShootEffect() = default;
    ShootEffect(const ShootEffect&) = delete;
    ShootEffect& operator=(const ShootEffect&) = delete;

    virtual void Shoot(FireSystem& fireSystem, engine::Transform* target) = 0;
    // Switches the damage (and what the strategy's table entry says) to the given state.
    virtual void SuperState(bool on);

    WeaponInfo weaponInfoData;
    BigInt damageData;

    // Builds the strategy of the given full name ("ShootEffect.Laser") from the record;
    // throws std::invalid_argument for any other name.
    static std::unique_ptr<ShootEffect> Create(const std::string& name, const WeaponInfo& record);
    // The integer part of a damage value, toward zero.
    static BigInt Truncate(double damage);

  protected:
    // "bullet/" + name, or an empty handle when nothing loads there.
    static engine::ObjectRef LoadTemplate(const std::string& name);
};

namespace shoot {

class Normal : public ShootEffect {
  public:
    explicit Normal(const WeaponInfo& record);
    void Shoot(FireSystem& fireSystem, engine::Transform* target) override;
    engine::ObjectRef bulletTemplate;
};

class CollisionShoot : public ShootEffect {
  public:
    explicit CollisionShoot(const WeaponInfo& record);
    void Shoot(FireSystem& fireSystem, engine::Transform* target) override;
    engine::ObjectRef bulletTemplate;
};

class Laser : public ShootEffect {
  public:
    explicit Laser(const WeaponInfo& record);
    void Shoot(FireSystem& fireSystem, engine::Transform* target) override;
    void SuperState(bool on) override;
    engine::ObjectRef laserTemplate;
    std::string laserName;
};

class LaserLightning : public ShootEffect {
  public:
    explicit LaserLightning(const WeaponInfo& record);
    void Shoot(FireSystem& fireSystem, engine::Transform* target) override;
    void SuperState(bool on) override;
    engine::ObjectRef laserTemplate;
    std::string laserName;
};

class Swarm : public ShootEffect {
  public:
    explicit Swarm(const WeaponInfo& record);
    void Shoot(FireSystem& fireSystem, engine::Transform* target) override;
    void SuperState(bool on) override;
    // What a launch reads "at that moment"; shared with running salvos so a salvo goes on
    // after the strategy was replaced.
    struct State {
        engine::ObjectRef bulletTemplate;
        engine::ObjectRef muzzle;
        BigInt damage;
        WeaponInfo record;
    };
    static void Launch(const State& state);
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace shoot

class ShootEffectContext {
  public:
    explicit ShootEffectContext(FireSystem& owner);

    std::string shootEffectName;
    std::unique_ptr<ShootEffect> shootEffect;
    engine::Ref<FireSystem> playerFireSystem;

    void ChangeEffect(const WeaponInfo& record);
    void ChangeEffect2(const WeaponInfo& record);
    void SuperState(bool on, const WeaponInfo& record);
    void Shoot(engine::Transform* target);
};

}  // namespace vantrel
