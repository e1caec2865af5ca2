#pragma once
#include "engine/core/FreshOnCopy.h"
#include "game/combat/Bullet.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace vantrel {

// What a copy of CollisionBullet carries.
struct CollisionBulletSettings {
    float bulletSpeed = 40.0f;
    engine::ObjectRef MuzzleFlare;
};

// What CollisionBullet gathers while it runs; a copy starts from these values.
struct CollisionBulletState {
    engine::Ref<engine::Rigidbody> rig;
};

// A physical bullet flying straight.
class CollisionBullet : public Bullet,
                        public CollisionBulletSettings,
                        public engine::FreshOnCopy<CollisionBulletState> {
  public:
    CollisionBullet() = default;
    void Awake() override;
    void UnSpawn() override;
    void ResetBullet();
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace vantrel
