#pragma once
// The engine services a desktop world gets: sound through SDL_mixer at the volume of the
// settings file. Call right after the world is made and before the game's content runs: the
// first sound source would otherwise give the world the silent backend for good.
#include <filesystem>

namespace engine {
class World;
}

namespace engine::desktop {

// False (and said in the development log) when the world already had its sound set up.
// An empty settingsFile means DefaultSettingsPath().
bool InstallDesktopServices(World& world, const std::filesystem::path& settingsFile = {});

// Gives the audio device back; the world's sounds are silent from then on. DesktopApp calls
// it before SDL shuts down.
void ReleaseDesktopServices(World& world);

}  // namespace engine::desktop
