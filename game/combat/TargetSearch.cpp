/*
 * Draws a random index over the current monster list and lets the manager's LiveAt turn it into a
 * monster; no manager or an empty list gives null.
 */
#include "game/combat/TargetSearch.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

#include <cstddef>

namespace vantrel {

MonsterBase* RandomLiveMonster(engine::World& world) {
    MonsterManager* manager = MonsterManager::Existing();
    if (!manager) return nullptr;
    const auto& list = manager->currentMonsterList;
    if (list.empty()) return nullptr;
    return manager->LiveAt(
        static_cast<std::size_t>(world.random().Range(0, static_cast<int>(list.size()))));
}

}  // namespace vantrel
