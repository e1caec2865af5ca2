#pragma once
// The player's own choices (sound, notifications, pausing, window mode), kept in the
// "player" section of settings.json under the config directory. Every front end reads the
// same values: the game applies the volumes and the pause rules, the desktop the window mode.
// Other sections of the file (window size, server, adverts) are kept as they are.
#include "engine/core/World.h"

#include <filesystem>

namespace engine {

struct PlayerChoices {
    float musicVolume = 0.8f;  // 0..1
    bool musicMuted = false;
    float effectsVolume = 1.0f;  // 0..1
    bool effectsMuted = false;
    bool notifications = true;
    bool quietHours = false;
    int quietFromMinute = 22 * 60;  // minutes after local midnight; may wrap past midnight
    int quietToMinute = 8 * 60;
    bool keepPlayingHidden = true;  // off: the game pauses when the window is hidden
    bool fullscreen = false;

    // What each sound really plays at, mute included.
    float MusicLevel() const { return musicMuted ? 0.0f : musicVolume; }
    float EffectsLevel() const { return effectsMuted ? 0.0f : effectsVolume; }

    bool operator==(const PlayerChoices&) const = default;
};

class PlayerSettings : public WorldSystem {
  public:
    // file empty: the choices live only in memory (tests).
    explicit PlayerSettings(std::filesystem::path file = {});
    // The world's settings, added in memory on first use.
    static PlayerSettings& Of(World& world);

    const PlayerChoices& choices() const { return choices_; }
    // Takes the new choices and writes them at once (or, with write false, at the next Write:
    // a slider being dragged); false (logged) when writing fails.
    bool Set(const PlayerChoices& choices, bool write = true);
    // Writes what is not written yet.
    bool Write();
    const std::filesystem::path& file() const { return file_; }
    // Counts every change, so a front end can notice one without keeping a copy.
    unsigned revision() const { return revision_; }

    // A missing file gives the defaults; a malformed field is logged and keeps its default.
    static PlayerChoices Load(const std::filesystem::path& file);
    static bool Save(const std::filesystem::path& file, const PlayerChoices& choices);

  private:
    std::filesystem::path file_;
    PlayerChoices choices_;
    unsigned revision_ = 0;
    bool unwritten_ = false;
};

}  // namespace engine
