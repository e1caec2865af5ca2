/*
 * Turns particle touches into damage and hit effects. OnParticleCollision fills collisionEvents
 * for one touched object, and OnParticleHits walks that list and then schedules this object's
 * return to the pool.
 */
#include "game/combat/NormalBullet.h"

#include "engine/core/GameObject.h"
#include "game/monsters/MonsterBase.h"

namespace vantrel {

void NormalBullet::Start() {
    part = engine::Ref<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
}

void NormalBullet::OnParticleCollision(engine::GameObject& other) {
    // Without a particle system the list is emptied, so touches from an earlier call are not
    // counted again.
    if (engine::ParticleSystem* ps = part.Get())
        ps->GetCollisionEvents(other, collisionEvents);
    else
        collisionEvents.clear();
    OnParticleHits(other);
}

void NormalBullet::OnParticleHits(engine::GameObject& other) {
    const std::size_t n = collisionEvents.size();
    for (std::size_t i = 0; i < n; ++i) {
        const engine::GameObject* effect = nullptr;
        if (other.CompareTag("Monster") && EffectsOnCollision.size() > 0)
            effect = EffectsOnCollision[0].Get();
        else if (other.CompareTag("StoneRoad") && EffectsOnCollision.size() > 2)
            effect = EffectsOnCollision[2].Get();
        if (effect)
            SpawnHitEffect(*effect, collisionEvents[0].intersection, collisionEvents[0].normal);
        // Runs once per touch: three particles with damage 5 make three hits of 5.
        if (other.CompareTag("Monster"))
            if (MonsterBase* monster = other.GetComponentInParent<MonsterBase>())
                monster->Hit(damage);
    }
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
}

}  // namespace vantrel
