#pragma once
// The game's sounds, synthesised at start-up (no recorded assets): every clip name the game
// plays, registered under the resource folder "Audio".
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace vantrel::content {

// The clip names, in registration order.
const std::vector<std::string>& SoundNames();
void RegisterSounds(engine::World& world);

}  // namespace vantrel::content
