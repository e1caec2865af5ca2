#pragma once
#include "game/combat/Bullet.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace vantrel {

// A physical bullet flying straight.
class CollisionBullet : public Bullet {
  public:
    float bulletSpeed = 40.0f;
    engine::ObjectRef MuzzleFlare;
    engine::Ref<engine::Rigidbody> rig;
    CollisionBullet() = default;
    CollisionBullet(const CollisionBullet& other);
    void Awake() override;
    void UnSpawn() override;
    void ResetBullet();
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace vantrel
