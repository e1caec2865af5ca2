#pragma once
// The game's sounds, synthesised (no recorded assets): every clip name the game plays,
// registered under the resource folder "Audio" with its length; the samples are made when the
// sound backend first needs them.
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
