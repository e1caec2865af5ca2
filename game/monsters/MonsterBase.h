#pragma once
// The component every monster carries: hit points, the walk down the road, hits and death.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/core/IReusable.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

namespace vantrel {

using BigInt = boost::multiprecision::cpp_int;

enum class MonsterState : int32_t { Idel = 0, Move = 1, Die = 2 };
enum class MonsterType : int32_t { Normal = 0, Boss = 1 };

class MonsterBase : public engine::Component, public IReusable {
  public:
    int Id = 0;
    float speed = 1.0f;
    MonsterState state = MonsterState::Idel;
    MonsterType type = MonsterType::Normal;
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::Collider> col;
    float speedMul = 1.0f;
    engine::tween::Tween startDot;

    MonsterBase() = default;
    MonsterBase(const MonsterBase& other);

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

  protected:
    BigInt maxHp = 0;
    BigInt hp = 0;
};

}  // namespace vantrel
