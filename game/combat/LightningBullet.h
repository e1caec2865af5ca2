#pragma once
#include "game/combat/Bullet.h"

#include <vector>

namespace vantrel {

// A timed particle effect: plays on Fire and stops once it has run DestroyTimeDelay seconds.
class LightningBullet : public Bullet {
  public:
    engine::ObjectRef target;
    float focus = 1.0f;
    engine::Ref<engine::ParticleSystem> theParticleSystem;
    engine::ParticleSystem::MainModule mainModule;
    std::vector<engine::Particle> particles;
    float timing = 0.0f;
    LightningBullet() = default;
    LightningBullet(const LightningBullet& other) : Bullet(other), focus(other.focus) {}
    void Start() override;
    void Update() override;
    void Fire(engine::GameObject& fireTarget);
};

}  // namespace vantrel
