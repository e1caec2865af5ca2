#pragma once
// Projectiles: pooled objects set going at a muzzle that find their own hits, deal damage to
// monsters, place hit effects and return themselves to the pool.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/WeaponInfo.h"
#include "game/core/IReusable.h"
#include "game/core/PoolLease.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Rigidbody;
class GameObject;
class LineRenderer;
struct AudioClip;
}  // namespace engine

namespace vantrel {

using BigInt = boost::multiprecision::cpp_int;

// Degrees of the shortest rotation from one orientation to another (0 to 180).
float TurnDegrees(glm::quat from, glm::quat to);

// One particle's touch of an object, as the particle system reports it.
using ParticleHit = engine::ParticleCollisionEvent;

class Bullet : public engine::Component, public IReusable {
  public:
    std::vector<engine::ObjectRef> EffectsOnCollision;
    float Offset = 0.0f;
    float DestroyTimeDelay = 5.0f;
    bool UseWorldSpacePosition = true;
    bool UseFirePointRotation = false;
    BigInt damage;

    Bullet() = default;
    Bullet(const Bullet& other);

    void Spawn() override;
    void UnSpawn() override {}

    // Returns this projectile to the pool after lifeTime rounded up to whole seconds.
    void Suicide(float lifeTime);
    // Returns object's present use after lifeTime, as Suicide; a later use is left alone.
    void DelayedReturn(engine::ObjectRef object, float lifeTime);
    void SpawnHitEffect(const engine::GameObject& effectTemplate, glm::vec3 point,
                        glm::vec3 normal);

  protected:
    static engine::Routine Countdown(PoolLease lease, float lifeTime);
    // The monsters a splash found; kept so a pooled shot's splashes allocate nothing.
    std::vector<engine::Collider*> overlaps;
    // Every monster collider within radius of centre takes damage; killed ones are thrown
    // when throwDead.
    void Splash(glm::vec3 centre, float radius, bool throwDead);
};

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

// A beam under the weapon's muzzle that pierces every monster along it once per shot.
class LaserBullet : public Bullet {
  public:
    engine::Ref<engine::LineRenderer> line;
    bool isRun = false;
    float widthMax = 2.5f;
    float AppearSpeed = 1.0f;
    float appearProgress = 0.0f;
    float heat = 0.0f;
    LaserBullet() = default;
    LaserBullet(const LaserBullet& other);
    void Awake() override;
    void Update() override;
    void Damage();
    void Fire();
    void Stop() { isRun = false; }

  private:
    std::vector<engine::RaycastHit> hits;  // kept between shots
};

// Chain lightning: strikes its target, then jumps on to random live monsters.
class LaserLightningBullet : public Bullet {
  public:
    std::vector<engine::ObjectRef> linghtnings;
    int jumpNumber = 3;
    int jumpNumberMax = 3;
    LaserLightningBullet() = default;
    LaserLightningBullet(const LaserLightningBullet& other);
    void Awake() override;
    void Fire(engine::GameObject& startTarget, engine::GameObject& target, const BigInt& dmg);
    void Damage(engine::GameObject& target);
    void Jump(engine::GameObject& start, const BigInt& dmg);
    void Charge() { jumpNumber = jumpNumberMax; }
    // Bolts drawn by the last Fire: midpoint, yaw (radians) and length × 1.4.
    struct Bolt {
        glm::vec3 position;
        float rotation;
        float size;
    };
    Bolt lastBolt{};

  private:
    engine::GameObject* SpawnCopyOfSelf();
};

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

// Returns a pooled effect after lifeTime (plus up to one frame).
class Suicide : public engine::Component, public IReusable {
  public:
    float lifeTime = 1.0f;
    float timing = 0.0f;
    Suicide() = default;
    Suicide(const Suicide& other) : engine::Component(other), lifeTime(other.lifeTime) {}
    void Spawn() override { timing = lifeTime; }
    void UnSpawn() override {}
    void Update() override;
};

}  // namespace vantrel
