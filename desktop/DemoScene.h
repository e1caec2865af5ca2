#pragma once
// A DEMO scene for the window until the game's own scenes exist: a camera over a ground
// plane with a few turning shapes, so the renderer and screenshots show something that moves.
namespace engine {
class World;
}

namespace engine::desktop {

void BuildDemoScene(World& world);

}  // namespace engine::desktop
