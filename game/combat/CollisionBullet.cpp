#include "game/combat/CollisionBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/PoolReturn.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

namespace vantrel {

void CollisionBullet::Awake() {
    rig = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
}

void CollisionBullet::UnSpawn() {
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
}

void CollisionBullet::ResetBullet() {
    if (const engine::GameObject* flare = MuzzleFlare.Get()) {
        engine::GameObject* copy = ObjectPool::Instance().Spawn(*flare);
        copy->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    }
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(transform().forward() * bulletSpeed);
}

void CollisionBullet::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (other && !collision.contacts.empty()) {
        const engine::ContactPoint& contact = collision.contacts[0];
        const engine::GameObject* effect = nullptr;
        if (other->CompareTag("Monster") && EffectsOnCollision.size() > 0)
            effect = EffectsOnCollision[0].Get();
        else if (other->CompareTag("StoneRoad") && EffectsOnCollision.size() > 2)
            effect = EffectsOnCollision[2].Get();
        if (effect) SpawnHitEffect(*effect, contact.point, contact.normal);
    }
    if (other && other->CompareTag("Monster")) {
        if (MonsterBase* monster = other->GetComponentInParent<MonsterBase>()) monster->Hit(damage);
        damage = 0;
    }
    ReturnToPool(&gameObject());
}

}  // namespace vantrel
