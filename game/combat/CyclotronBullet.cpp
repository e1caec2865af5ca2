#include "game/combat/CyclotronBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/AimMath.h"
#include "game/combat/PoolReturn.h"
#include "game/combat/TargetSearch.h"
#include "game/monsters/MonsterBase.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace vantrel {

void CyclotronBullet::Awake() {
    rig = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
}

void CyclotronBullet::Spawn() {
    Bullet::Spawn();
    shouldFocusOnTarget = false;
}

void CyclotronBullet::UnSpawn() {
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
    shouldFocusOnTarget = false;
}

void CyclotronBullet::ResetBullet(const WeaponInfo&) {
    engine::Random& random = world().random();
    glm::vec3 inside;
    do {
        inside = glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                           random.Range(-1.0f, 1.0f));
    } while (glm::dot(inside, inside) > 1.0f);
    turnPosition = turnSpaceCenter + inside * turnSpaceRadius;
    transform().LookAt(turnPosition);
    const glm::vec3 toTurn = turnPosition - transform().position();
    if (engine::Rigidbody* body = rig.Get(); body && glm::length(toTurn) > 1e-6f)
        body->AddForce(glm::normalize(toTurn) * LaunchForce, engine::ForceMode::Impulse);
    Invoke("ShouldFocusOnTarget", 0.5f, [this] { ShouldFocusOnTarget(); });
}

void CyclotronBullet::FixedUpdate() {
    if (!shouldFocusOnTarget) return;
    engine::Rigidbody* body = rig.Get();
    if (!body) return;
    glm::vec3 aim{};
    bool haveAim = false;
    engine::GameObject* current = target.Get();
    if (current && current->activeInHierarchy()) {
        aim = current->transform().position();
        haveAim = true;
    } else if (MonsterBase* picked = RandomLiveMonster(world())) {
        target = picked->gameObject().ref();
        aim = picked->transform().position();
        haveAim = true;
    }
    glm::quat rotation = transform().rotation();
    if (haveAim) {
        const glm::quat desired = LookRotation(aim - transform().position());
        const float angle = TurnDegrees(rotation, desired);
        const float t = angle <= turn || angle < 1e-4f ? 1.0f : turn / angle;
        rotation = glm::slerp(rotation, desired, t);
        body->MoveRotation(rotation);
        // The steering alone turns a homing missile; a spin left by a graze would outturn it.
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    body->SetVelocity(rotation * glm::vec3(0.0f, 0.0f, 1.0f) * bulletSpeed);
}

void CyclotronBullet::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.contacts.empty()) {
        const engine::ContactPoint& contact = collision.contacts[0];
        for (const engine::ObjectRef& ref : EffectsOnCollision)
            if (const engine::GameObject* effect = ref.Get())
                SpawnHitEffect(*effect, contact.point, contact.normal);
        Splash(contact.point, SplashRadius, true);
    }
    ReturnToPool(&gameObject());
}

}  // namespace vantrel
