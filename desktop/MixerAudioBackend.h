#pragma once
// Plays the engine's sound sources through SDL_mixer. Clips are converted to the device's
// format once and kept; every voice gets its own mixer channel, so one-shots overlap. Without
// an audio device (CI, Xvfb, a server) the game stays silent instead of failing: voices then
// run out their clip's length unheard, as in a headless world.
#include "engine/audio/Audio.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine::desktop {

struct MixerOptions {
    float masterVolume = 1.0f;  // 0..1, times every voice's own volume
    std::string driver;         // SDL audio driver ("dummy"); empty: SDL's choice
};

class MixerAudioBackend : public AudioBackend {
  public:
    // SDL_mixer is loaded with the first backend. A start-up worker loads it ahead; false when
    // it cannot be loaded (the backends are then silent).
    static bool LoadLibrary();

    explicit MixerAudioBackend(MixerOptions options = {});
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;
    ~MixerAudioBackend() override;

    // False when no device could be opened (or after Close): the backend is silent.
    bool audible() const { return open_; }
    float masterVolume() const { return master_; }
    void SetMasterVolume(float volume);  // applies to what is playing too
    // Stops everything and gives the device back; silent from then on. Called before SDL
    // itself shuts down.
    void Close();

    uint64_t Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void Update(double unscaledTime) override;
    // Converts the clip's samples to the device's format on a worker thread; the first Play
    // takes the result.
    void Prepare(std::shared_ptr<const AudioClip> clip) override;

  private:
    struct Voice {
        int channel = -1;  // -1: silent, ends at endTime
        float volume = 1.0f;
        double endTime = 0.0;
    };
    struct CachedChunk {
        Mix_Chunk* chunk = nullptr;  // null: the clip could not be converted (said once)
        size_t sampleCount = 0;      // a clip refilled under the same name is converted again
    };
    struct Converted {
        uint8_t* buffer = nullptr;  // SDL_malloc'd, device format; null with `error`
        uint32_t bytes = 0;
        size_t sampleCount = 0;
        std::string error;
    };
    struct DeviceFormat {
        int rate = 0, channels = 0;
        unsigned short format = 0;
    };
    // Reads the clip's samples: runs on a worker for Prepare.
    static Converted Convert(const AudioClip& clip, DeviceFormat device);
    CachedChunk Install(const std::string& key, Converted converted);

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();
    void ApplyVolume(const Voice& v) const;

    bool open_ = false;
    bool ownsSubsystem_ = false;
    float master_ = 1.0f;
    DeviceFormat device_;
    std::map<std::string, CachedChunk> chunks_;
    std::map<std::string, std::future<Converted>> preparing_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::vector<uint64_t> channelOwner_;  // the voice each channel last played
    uint64_t nextVoice_ = 0;
    double now_ = 0.0;
};

}  // namespace engine::desktop
