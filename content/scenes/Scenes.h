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
// The background music under the audio manager.
void BuildMusic(engine::World& world);
// The advert service, the analytics client and attribution, kept across scene loads.
void BuildServices(engine::World& world);

}  // namespace vantrel::content
