#pragma once
#include "game/combat/Bullet.h"

#include <memory>
#include <vector>

namespace engine {
struct AudioClip;
}  // namespace engine

namespace vantrel {

// A particle projectile whose first touch damages every monster within SplashRadius.
class ExplodeBullet : public Bullet {
  public:
    float SplashRadius = 3.0f;
    engine::Ref<engine::ParticleSystem> part;
    std::vector<ParticleHit> collisionEvents;
    glm::vec3 center{0.0f};
    std::shared_ptr<engine::AudioClip> explodeAudio;
    ExplodeBullet() = default;
    ExplodeBullet(const ExplodeBullet& other);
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
