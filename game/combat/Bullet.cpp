#include "game/combat/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/PoolReturn.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameLayer.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

#include <glm/gtc/quaternion.hpp>

namespace vantrel {

void Bullet::Spawn() {
    Suicide(DestroyTimeDelay + 0.5f);
}

void Bullet::Suicide(float lifeTime) {
    StartRoutine(Countdown(LeaseOf(gameObject()), lifeTime));
}

void Bullet::DelayedReturn(engine::ObjectRef object, float lifeTime) {
    if (const engine::GameObject* obj = object.Get())
        StartRoutine(Countdown(LeaseOf(*obj), lifeTime));
}

engine::Routine Bullet::Countdown(PoolLease lease, float lifeTime) {
    while (lifeTime > 0.0f) {
        lifeTime -= 1.0f;
        co_await engine::Wait(1.0f);
    }
    ReturnToPool(lease);
}

engine::GameObject* Bullet::PlaceEffect(const engine::GameObject& effectTemplate,
                                        glm::vec3 position, glm::vec3 facing) {
    engine::GameObject* effect = ObjectPool::Instance().Spawn(effectTemplate);
    engine::Transform& t = effect->transform();
    t.SetPosition(position);
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.LookAt(UseFirePointRotation ? transform().position() : facing);
    if (!UseWorldSpacePosition) t.SetParent(&gameObject());
    return effect;
}

void Bullet::SpawnHitEffect(const engine::GameObject& effectTemplate, glm::vec3 point,
                            glm::vec3 normal) {
    engine::GameObject* effect =
        PlaceEffect(effectTemplate, point + normal * Offset, point + normal);
    const PoolLease lease = LeaseOf(*effect);
    CoroutineManager::Instance().Invoke([lease] { ReturnToPool(lease); }, DestroyTimeDelay);
}

void Bullet::Splash(glm::vec3 centre, float radius, bool throwDead) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return;
    const uint32_t mask = GameLayer::Mask(GameLayer::Monster);
    physics->OverlapSphere(centre, radius, overlaps, mask);
    for (engine::Collider* c : overlaps) {
        engine::GameObject& obj = c->gameObject();
        if (!obj.CompareTag("Monster")) continue;
        MonsterBase* monster = obj.GetComponentInParent<MonsterBase>();
        if (!monster) continue;
        monster->Hit(damage);
        if (throwDead && monster->Hp() <= 0) {
            if (engine::Rigidbody* body = monster->rig.Get()) {
                body->SetUseGravity(true);
                body->AddExplosionForce(kExplosionForce, centre, radius, 1.0f,
                                        engine::ForceMode::Force);
            }
        }
    }
}

}  // namespace vantrel
