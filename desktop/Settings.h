#pragma once
// The player's desktop settings in settings.json under the config directory. The file may hold
// other sections (server, adverts): they are kept as they are when ours are written.
#include <filesystem>

namespace engine {
class World;
}

namespace engine::desktop {

struct DesktopSettings {
    int windowWidth = 450;  // window points, when not fullscreen
    int windowHeight = 800;
    bool fullscreen = false;
    float volume = 1.0f;  // 0..1

    bool operator==(const DesktopSettings&) const = default;
};

// configDir / "settings.json"; the world's own configDir() by default.
std::filesystem::path DefaultSettingsPath(const std::filesystem::path& configDir);
std::filesystem::path DefaultSettingsPath(const World& world);

// A missing file gives the defaults silently; a malformed file or field is written to the error
// log (file and field named) and that value falls back to its default.
DesktopSettings LoadSettings(const std::filesystem::path& file);

// Writes our keys into the file, keeping every other key. A file that no longer parses is kept
// beside it as "<name>.broken" rather than overwritten. False (and logged) when writing fails.
bool SaveSettings(const std::filesystem::path& file, const DesktopSettings& settings);

}  // namespace engine::desktop
