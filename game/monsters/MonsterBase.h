#pragma once
// The component every monster carries: hit points, the walk down the road, hits and death.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/core/IReusable.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
class Collider;
class Animation;
}  // namespace engine

namespace vantrel {

using BigInt = boost::multiprecision::cpp_int;

enum class MonsterState : int32_t { Idel = 0, Move = 1, Die = 2 };
enum class MonsterType : int32_t { Normal = 0, Boss = 1 };

// What a copy of a monster carries.
struct MonsterBaseSettings {
    int Id = 0;
    float speed = 1.0f;
    MonsterType type = MonsterType::Normal;
};

// What a monster gathers while it walks; a copy starts from these values.
struct MonsterBaseState {
    MonsterState state = MonsterState::Idel;
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::Collider> col;
    float speedMul = 1.0f;
    engine::tween::Tween startDot;
    bool deathCry = false;  // the last death drew the death cry
};

// Copied too; kept within range by the setters.
struct MonsterBaseHitPoints {
    BigInt maxHp = 0;
    BigInt hp = 0;
};

class MonsterBase : public engine::Component,
                    public IReusable,
                    public MonsterBaseSettings,
                    public engine::FreshOnCopy<MonsterBaseState>,
                    protected MonsterBaseHitPoints {
  public:
    MonsterBase() = default;

    const BigInt& MaxHp() const { return maxHp; }
    // A negative value is stored as 0.
    void SetMaxHp(const BigInt& value);
    const BigInt& Hp() const { return hp; }
    // Kept within [0, MaxHp].
    void SetHp(const BigInt& value);

    void Awake() override;
    void Update() override;
    virtual void Initialization(const BigInt& hitPoints, glm::vec3 startLocation);
    virtual void Hit(const BigInt& damage);
    virtual void Die();
    void Spawn() override;
    void UnSpawn() override;
    void WakeUp();
    void StopStartEx();
};

// The three walking kinds: walk and death clips, and the return to the pool 3 s after death.
class WalkingMonster : public MonsterBase {
  public:
    const char* walkClip;
    const char* dieClip;
    bool clipSpeedIsMulOnly;  // the orc's walk clip runs at speedMul alone
    engine::Ref<engine::Animation> anim;

    void Awake() override;
    void Update() override;
    void Die() override;
    void Spawn() override;
    void Recycle();

  protected:
    WalkingMonster(const char* walk, const char* die, bool mulOnly)
        : walkClip(walk), dieClip(die), clipSpeedIsMulOnly(mulOnly) {}
    WalkingMonster(const WalkingMonster& other) = default;
};

class Zombie : public WalkingMonster {
  public:
    Zombie() : WalkingMonster("zombie_walk", "zombie_die", false) {}
    Zombie(const Zombie& other) = default;
};

class Mummy : public WalkingMonster {
  public:
    Mummy() : WalkingMonster("mummy_walk", "mummy_die", false) {}
    Mummy(const Mummy& other) = default;
};

class Orc : public WalkingMonster {
  public:
    Orc() : WalkingMonster("orc_walk", "orc_die", true) {}
    Orc(const Orc& other) = default;
};

}  // namespace vantrel
