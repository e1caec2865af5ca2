#pragma once
#include "game/combat/Bullet.h"

#include <vector>

namespace vantrel {

// A particle projectile: each particle touching a monster deals the full damage.
class NormalBullet : public Bullet {
  public:
    engine::Ref<engine::ParticleSystem> part;
    std::vector<ParticleHit> collisionEvents;
    NormalBullet() = default;
    NormalBullet(const NormalBullet& other) : Bullet(other) {}
    void Start() override;
    // Fetches this step's touches of `other` and reacts to them.
    void OnParticleCollision(engine::GameObject& other) override;
    // The reaction to the particles touching `other`, with the touches in collisionEvents.
    void OnParticleHits(engine::GameObject& other);
};

}  // namespace vantrel
