/*
 * Resolves a lightning chain by recursion. Fire strikes one target, places bolt effects between
 * start and target, then lets Jump spawn a copy of this object and call Fire on it, so the links
 * run inside the first Fire call. The remaining jumpNumber is handed from link to link and ends
 * the chain at 0. With jumpNumber 3 and live monsters to find, that makes four strikes: the first
 * target plus three jumps.
 */
#include "game/combat/LaserLightningBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/AimMath.h"
#include "game/combat/TargetSearch.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

#include <stdexcept>

namespace vantrel {

void LaserLightningBullet::Awake() {
    jumpNumberMax = jumpNumber;
}

void LaserLightningBullet::Fire(engine::GameObject& startTarget, engine::GameObject& target,
                                const BigInt& dmg) {
    glm::vec3 s = startTarget.transform().position();
    // The bolt starts 1 unit above the collider's upper bounds corner; without a collider the
    // plain position serves.
    if (const engine::Collider* c = startTarget.GetComponent<engine::Collider>())
        s = c->bounds().max() + glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 e = target.transform().position();
    if (const engine::Collider* c = target.GetComponent<engine::Collider>()) e = c->bounds().max();
    const glm::vec3 d = e - s;
    damage = dmg;
    // Damage reads the member, not a parameter, so damage has to be stored first.
    Damage(target);
    const float yaw = engine::QuatToEuler(LookRotation(d)).y;
    // Midpoint, yaw turned by 90 degrees and converted to radians, and stretched length: yaw 0
    // gives about 1.571, and a distance of 10 gives size 14.
    lastBolt = {s + d / 2.0f, (yaw + 90.0f) * 0.017453292f, glm::length(d) * 1.4f};
    for (const engine::ObjectRef& ref : linghtnings) {
        const engine::GameObject* prefab = ref.Get();
        if (!prefab) continue;
        engine::GameObject* bolt = ObjectPool::Instance().Spawn(*prefab);
        bolt->transform().SetPosition(lastBolt.position);
        if (auto* ps = bolt->GetComponent<engine::ParticleSystem>()) {
            ps->main.startRotation = lastBolt.rotation;
            ps->main.startSize = lastBolt.size;
        }
    }
    if (jumpNumber > 0) Jump(target, dmg);
}

void LaserLightningBullet::Damage(engine::GameObject& target) {
    MonsterBase* monster = target.GetComponent<MonsterBase>();
    // The error ends only this strike; Fire still draws its bolts and jumps on.
    if (!monster) {
        engine::log::Error().error("闪电攻击的目标对象不存在");
        return;
    }
    monster->Hit(damage);
    for (const engine::ObjectRef& ref : EffectsOnCollision) {
        const engine::GameObject* prefab = ref.Get();
        if (!prefab) continue;
        const glm::vec3 at = target.transform().position();
        engine::GameObject* effect = PlaceEffect(*prefab, at + glm::vec3(0.0f, 1.0f, 0.0f), at);
        DelayedReturn(effect->ref(), DestroyTimeDelay);
    }
}

void LaserLightningBullet::Jump(engine::GameObject& start, const BigInt& dmg) {
    // Spent even when no next monster is found, so the count has to be refilled before another
    // full chain.
    jumpNumber -= 1;
    MonsterManager* manager = MonsterManager::Existing();
    if (!manager || manager->NoneAlive()) return;
    // The pick does not exclude start, so the same monster can be struck again.
    MonsterBase* next = RandomLiveMonster(world());
    if (!next) return;
    engine::GameObject* copy = SpawnCopyOfSelf();
    LaserLightningBullet* link = copy->GetComponent<LaserLightningBullet>();
    if (!link) return;
    // Handing over the reduced count is what makes the recursion end.
    link->jumpNumber = jumpNumber;
    link->Fire(start, next->gameObject(), dmg);
}

engine::GameObject* LaserLightningBullet::SpawnCopyOfSelf() {
    ObjectPool& pool = ObjectPool::Instance();
    try {
        return pool.Spawn(gameObject());
    } catch (const std::runtime_error&) {
        // The links are pooled under their name; the first link that served as the copy source
        // went with its weapon model, so this live link takes its place.
        pool.RegisterSubPool(gameObject());
        // Tried once more only; a second failure reaches the caller.
        return pool.Spawn(gameObject());
    }
}

}  // namespace vantrel
