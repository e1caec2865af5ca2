#pragma once
// The board's side of what the waves tell it (game/monsters/LevelEvents.h); the board
// controller installs it when it wakes.
namespace engine {
class World;
}

namespace vantrel {

void InstallLevelBoard(engine::World& world);

}  // namespace vantrel
