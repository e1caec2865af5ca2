#pragma once
#include "engine/core/FreshOnCopy.h"
#include "game/combat/Bullet.h"

#include <memory>
#include <vector>

namespace engine {
struct AudioClip;
}  // namespace engine

namespace vantrel {

// What a copy of ExplodeBullet carries.
struct ExplodeBulletSettings {
    float SplashRadius = 3.0f;
    std::shared_ptr<engine::AudioClip> explodeAudio;
};

// What ExplodeBullet gathers while it runs; a copy starts from these values.
struct ExplodeBulletState {
    engine::Ref<engine::ParticleSystem> part;
    std::vector<ParticleHit> collisionEvents;
    glm::vec3 center{0.0f};
};

// A particle projectile whose first touch damages every monster within SplashRadius.
class ExplodeBullet : public Bullet,
                      public ExplodeBulletSettings,
                      public engine::FreshOnCopy<ExplodeBulletState> {
  public:
    ExplodeBullet() = default;
    void Start() override;
    void OnParticleCollision(engine::GameObject& other) override;
    void OnParticleHits(engine::GameObject& other);

  protected:
    virtual void AfterHit(class MonsterBase& monster, glm::vec3 centre);
};

// As ExplodeBullet, but drags every monster hit towards the blast instead of throwing.
class AbsorbExplodeBullet : public ExplodeBullet {
  public:
    AbsorbExplodeBullet() = default;
    AbsorbExplodeBullet(const AbsorbExplodeBullet& other) = default;

  protected:
    void AfterHit(MonsterBase& monster, glm::vec3 centre) override;
};

}  // namespace vantrel
