#pragma once
// Projectiles: pooled objects set going at a muzzle that find their own hits, deal damage to
// monsters, place hit effects and return themselves to the pool.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/WeaponInfo.h"
#include "game/core/IReusable.h"
#include "game/core/PoolLease.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace vantrel {

using BigInt = boost::multiprecision::cpp_int;

// One particle's touch of an object, as the particle system reports it.
using ParticleHit = engine::ParticleCollisionEvent;

// What a copy of Bullet carries.
struct BulletSettings {
    std::vector<engine::ObjectRef> EffectsOnCollision;
    float Offset = 0.0f;
    float DestroyTimeDelay = 5.0f;
    bool UseWorldSpacePosition = true;
    bool UseFirePointRotation = false;
    BigInt damage;
};

// Bullet's run-time bookkeeping, shared with the kinds derived from it; a copy starts from these
// values.
struct BulletSharedState {
    // Room for a crowded road's monsters, made with the shot.
    static constexpr std::size_t kHitRoom = 128;
    BulletSharedState() { overlaps.reserve(kHitRoom); }
    // The monsters a splash found; kept so a pooled shot's splashes allocate nothing.
    std::vector<engine::Collider*> overlaps;
};

class Bullet : public engine::Component,
               public IReusable,
               public BulletSettings,
               protected engine::FreshOnCopy<BulletSharedState> {
  public:
    Bullet() = default;

    void Spawn() override;
    void UnSpawn() override {}

    // Returns this projectile to the pool after lifeTime rounded up to whole seconds.
    void Suicide(float lifeTime);
    // Returns object's present use after lifeTime, as Suicide; a later use is left alone.
    void DelayedReturn(engine::ObjectRef object, float lifeTime);
    void SpawnHitEffect(const engine::GameObject& effectTemplate, glm::vec3 point,
                        glm::vec3 normal);

  protected:
    // How hard a splash throws the monsters it kills.
    static constexpr float kExplosionForce = 8000.0f;
    static engine::Routine Countdown(PoolLease lease, float lifeTime);
    // A pooled copy of the effect at position, facing `facing` (or the muzzle, with
    // UseFirePointRotation), under this shot unless UseWorldSpacePosition.
    engine::GameObject* PlaceEffect(const engine::GameObject& effectTemplate, glm::vec3 position,
                                    glm::vec3 facing);
    // Every monster collider within radius of centre takes damage; killed ones are thrown
    // when throwDead.
    void Splash(glm::vec3 centre, float radius, bool throwDead);
};

}  // namespace vantrel
