#pragma once
// What the combat suites' fixtures share: a weapon with its muzzle, a pooled test monster
// ("Monster/T") on the live list, walking, at a point with given hit points, and a pool's
// spawn count.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/combat/FireSystem.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

namespace vantrel::testing {

inline FireSystem* AddTestWeapon(engine::World& world) {
    engine::GameObject* weapon = world.CreateObject("weapon");
    weapon->transform().SetPosition({0, 1, 0});
    world.CreateObject("Muzzle", weapon)->transform().SetLocalPosition({0, 0, 1});
    return weapon->AddComponent<FireSystem>();
}

inline MonsterBase* SpawnTestMonster(MonsterManager& manager, glm::vec3 at, const char* hp) {
    engine::GameObject* obj = ObjectPool::Instance().Spawn("Monster/T");
    auto* m = obj->GetComponent<MonsterBase>();
    manager.currentMonsterList.emplace_back(m);
    m->Initialization(BigInt(hp), at);
    m->state = MonsterState::Move;
    m->CancelInvoke();  // no wake-up delay: it walks at once
    return m;
}

// How many times the sub-pool handed a member out (it holds spare members besides).
inline uint64_t SpawnsOf(const SubPool& pool) {
    uint64_t n = 0;
    for (const engine::ObjectRef& m : pool.Members()) n += pool.UseOf(m.Get());
    return n;
}

}  // namespace vantrel::testing
