#pragma once
#include "engine/core/FreshOnCopy.h"
#include "game/combat/Bullet.h"

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}  // namespace engine

namespace vantrel {

// What a copy of CyclotronBullet carries.
struct CyclotronBulletSettings {
    float bulletSpeed = 20.0f;
    float turn = 10.0f;
    float turnSpaceRadius = 2.0f;
    glm::vec3 turnSpaceCenter{0.0f, 6.0f, 4.0f};
    float LaunchForce = 10.0f;
    float SplashRadius = 2.0f;
};

// What CyclotronBullet gathers while it runs; a copy starts from these values.
struct CyclotronBulletState {
    glm::vec3 turnPosition{0.0f};
    bool shouldFocusOnTarget = false;
    engine::ObjectRef target;
    engine::Ref<engine::Rigidbody> rig;
};

// A homing missile: flies free on its launch impulse, then turns towards its target.
class CyclotronBullet : public Bullet,
                        public CyclotronBulletSettings,
                        public engine::FreshOnCopy<CyclotronBulletState> {
  public:
    CyclotronBullet() = default;
    void Awake() override;
    void Spawn() override;
    void UnSpawn() override;
    void ResetBullet(const WeaponInfo& record);
    void ShouldFocusOnTarget() { shouldFocusOnTarget = true; }
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace vantrel
