#pragma once
#include "engine/core/FreshOnCopy.h"
#include "game/combat/Bullet.h"

#include <vector>

namespace vantrel {

// What NormalBullet gathers while it runs; a copy starts from these values.
struct NormalBulletState {
    engine::Ref<engine::ParticleSystem> part;
    std::vector<ParticleHit> collisionEvents;
};

// A particle projectile: each particle touching a monster deals the full damage.
class NormalBullet : public Bullet, public engine::FreshOnCopy<NormalBulletState> {
  public:
    NormalBullet() = default;
    void Start() override;
    // Fetches this step's touches of `other` and reacts to them.
    void OnParticleCollision(engine::GameObject& other) override;
    // The reaction to the particles touching `other`, with the touches in collisionEvents.
    void OnParticleHits(engine::GameObject& other);
};

}  // namespace vantrel
