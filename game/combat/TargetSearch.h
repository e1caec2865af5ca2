#pragma once
// Picking the monsters that shots go after.

namespace engine {
class World;
}  // namespace engine

namespace vantrel {

class MonsterBase;

// A random monster of the current wave that is still alive, or null.
MonsterBase* RandomLiveMonster(engine::World& world);

}  // namespace vantrel
