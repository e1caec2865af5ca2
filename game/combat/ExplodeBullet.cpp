#include "game/combat/ExplodeBullet.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameLayer.h"
#include "game/monsters/MonsterBase.h"
#include "game/services/AudioManager.h"

namespace vantrel {

void ExplodeBullet::Start() {
    part = engine::Ref<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
}

void ExplodeBullet::OnParticleCollision(engine::GameObject& other) {
    if (engine::ParticleSystem* ps = part.Get())
        ps->GetCollisionEvents(other, collisionEvents);
    else
        collisionEvents.clear();
    OnParticleHits(other);
}

void ExplodeBullet::OnParticleHits(engine::GameObject&) {
    if (collisionEvents.empty()) {
        DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
        return;
    }
    for (const ParticleHit& hit : collisionEvents) {
        for (const engine::ObjectRef& ref : EffectsOnCollision)
            if (const engine::GameObject* effect = ref.Get())
                SpawnHitEffect(*effect, hit.intersection, hit.normal);
        center = hit.intersection;
    }
    if (explodeAudio)
        if (AudioManager* audio = AudioManager::Existing()) audio->Play(*explodeAudio);
    const glm::vec3 c = collisionEvents[0].intersection;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (physics) {
        const uint32_t mask = GameLayer::Mask(GameLayer::Monster);
        physics->OverlapSphere(c, SplashRadius, overlaps, mask);
        for (engine::Collider* col : overlaps) {
            engine::GameObject& obj = col->gameObject();
            if (!obj.CompareTag("Monster")) continue;
            if (MonsterBase* monster = obj.GetComponentInParent<MonsterBase>()) {
                monster->Hit(damage);
                AfterHit(*monster, c);
            }
        }
    }
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
}

void ExplodeBullet::AfterHit(MonsterBase& monster, glm::vec3 centre) {
    if (monster.Hp() > 0) return;
    if (engine::Rigidbody* body = monster.rig.Get()) {
        body->SetUseGravity(true);
        body->AddExplosionForce(kExplosionForce, centre, SplashRadius, 1.0f,
                                engine::ForceMode::Force);
    }
}

void AbsorbExplodeBullet::AfterHit(MonsterBase& monster, glm::vec3) {
    engine::Ref<MonsterBase> ref(&monster);
    engine::Ref<AbsorbExplodeBullet> self(this);
    const float period = time().deltaTime;
    CoroutineManager::Instance().Repeat(
        [ref, self] {
            MonsterBase* m = ref.Get();
            AbsorbExplodeBullet* b = self.Get();
            if (!m || !b || b->collisionEvents.empty()) return;
            const glm::vec3 p = b->collisionEvents[0].intersection;
            engine::Transform& t = m->transform();
            t.SetPosition(t.position() + (p - t.position()) * m->time().deltaTime);
        },
        90, period);
}

}  // namespace vantrel
