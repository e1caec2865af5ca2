#pragma once
// The game's scenes: "start" with the long-lived managers, and the level scenes "0", "1", "2"
// that are loaded under them.
namespace engine {
class World;
}

namespace vantrel::content {

void RegisterScenes(engine::World& world);
void BuildStartScene(engine::World& world);
void BuildLevelScene(engine::World& world, int sceneIndex);

}  // namespace vantrel::content
