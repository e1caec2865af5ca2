#pragma once
// The game's start-up: what a world needs before the first scene, and the first scene.
namespace engine {
class World;
}

namespace vantrel::content {

// Config text assets, the engine services the game uses, every template builder and the
// scenes.
void RegisterContent(engine::World& world);
// Loads the start scene (at the end of the next frame).
void StartGame(engine::World& world);

}  // namespace vantrel::content
