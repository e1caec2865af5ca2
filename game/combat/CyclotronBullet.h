#pragma once
#include "game/combat/Bullet.h"

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}  // namespace engine

namespace vantrel {

// A homing missile: flies free on its launch impulse, then turns towards its target.
class CyclotronBullet : public Bullet {
  public:
    float bulletSpeed = 20.0f;
    float turn = 10.0f;
    glm::vec3 turnPosition{0.0f};
    float turnSpaceRadius = 2.0f;
    glm::vec3 turnSpaceCenter{0.0f, 6.0f, 4.0f};
    float LaunchForce = 10.0f;
    bool shouldFocusOnTarget = false;
    engine::ObjectRef target;
    float SplashRadius = 2.0f;
    engine::Ref<engine::Rigidbody> rig;
    CyclotronBullet() = default;
    CyclotronBullet(const CyclotronBullet& other);
    void Awake() override;
    void Spawn() override;
    void UnSpawn() override;
    void ResetBullet(const WeaponInfo& record);
    void ShouldFocusOnTarget() { shouldFocusOnTarget = true; }
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace vantrel
