#pragma once
#include "engine/core/FreshOnCopy.h"
#include "game/combat/Bullet.h"

#include <vector>

namespace vantrel {

// What a copy of LightningBullet carries.
struct LightningBulletSettings {
    float focus = 1.0f;
};

// What LightningBullet gathers while it runs; a copy starts from these values.
struct LightningBulletState {
    engine::ObjectRef target;
    engine::Ref<engine::ParticleSystem> theParticleSystem;
    engine::ParticleSystem::MainModule mainModule;
    std::vector<engine::Particle> particles;
    float timing = 0.0f;
};

// A timed particle effect: plays on Fire and stops once it has run DestroyTimeDelay seconds.
class LightningBullet : public Bullet,
                        public LightningBulletSettings,
                        public engine::FreshOnCopy<LightningBulletState> {
  public:
    LightningBullet() = default;
    void Start() override;
    void Update() override;
    void Fire(engine::GameObject& fireTarget);
};

}  // namespace vantrel
