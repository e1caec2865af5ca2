/*
 * Puts an SDL_mixer sound system into a world at the volume of its settings file, and later closes
 * that backend by finding it again through the world.
 */
#include "desktop/DesktopServices.h"

#include "desktop/MixerAudioBackend.h"
#include "desktop/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::desktop {

bool InstallDesktopServices(World& world, const std::filesystem::path& settingsFile) {
    // An existing sound system is kept with its backend, and the settings file is not read.
    if (world.GetSystem<AudioSystem>()) {
        log::Dev().warn("sound was set up before the desktop services: the game stays silent");
        return false;
    }
    const DesktopSettings settings =
        LoadSettings(settingsFile.empty() ? DefaultSettingsPath(world) : settingsFile);
    MixerOptions options;
    options.masterVolume = settings.volume;
    world.AddSystem<AudioSystem>(world, std::make_unique<MixerAudioBackend>(options));
    return true;
}

void ReleaseDesktopServices(World& world) {
    // A world without sound, or with another backend (the cast gives null), is left as it is.
    if (auto* sound = world.GetSystem<AudioSystem>())
        if (auto* mixer = dynamic_cast<MixerAudioBackend*>(&sound->backend())) mixer->Close();
}

}  // namespace engine::desktop
