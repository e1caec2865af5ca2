#pragma once
// Sound: clips, the backend that plays them, the world system that holds the backend, and the
// sound source component on objects. Headless worlds get a silent backend that records what
// was played, so tests can see every sound.
#include "engine/audio/LazySamples.h"
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/World.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A sound clip: registered in the resources by path ("Audio/jinbiGet") and found by name.
struct AudioClip {
    std::string name;
    float length = 0.0f;         // seconds
    std::filesystem::path file;  // where a playing backend loads it from; may be empty
    int sampleRate = 0;          // optional decoded samples, interleaved
    int channels = 0;
    std::vector<int16_t> samples;
    // Instead of `samples`: samples made by code when a backend first needs them.
    std::shared_ptr<LazySamples> synthesised;

    const std::vector<int16_t>& Samples() const {
        return synthesised ? synthesised->Get() : samples;
    }
};

// What plays sounds. A voice is one playing sound; ids are never 0 and never reused.
// All calls come from the game thread.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Starts the clip at a volume 0..1; returns the voice, or 0 when it cannot play.
    virtual uint64_t Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    // False once a voice ended by itself or was stopped.
    virtual bool IsPlaying(uint64_t voice) const = 0;
    // Once per frame with the unscaled clock.
    virtual void Update(double /*unscaledTime*/) {}
    // A clip that will be played (the content's sounds, as they are registered): a backend that
    // plays samples may make and convert them ahead, off the game thread.
    virtual void Prepare(std::shared_ptr<const AudioClip> /*clip*/) {}
};

// Plays nothing; keeps a record of the sounds played and ends voices after their clip's
// length. A long headless run plays thousands an hour, so the record keeps the latest
// kKept plays in full and a count per clip of all of them.
class RecordingAudioBackend : public AudioBackend {
  public:
    struct Played {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        double time = 0.0;  // unscaled seconds
        uint64_t voice = 0;
    };

    uint64_t Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void Update(double unscaledTime) override;

    static constexpr size_t kKept = 512;
    // The latest plays (at most kKept), oldest first.
    const std::vector<Played>& played() const { return played_; }
    // Every play of the clip since the start or the last Clear.
    int CountOf(const std::string& clip) const;
    size_t PlayingCount() const { return voices_.size(); }
    void Clear() {
        played_.clear();
        counts_.clear();
    }

  private:
    struct Voice {
        uint64_t id;
        double endTime;  // infinity while looping
        float volume;
    };
    std::vector<Played> played_;
    std::unordered_map<std::string, int> counts_;
    std::vector<Voice> voices_;
    double now_ = 0.0;
    uint64_t nextVoice_ = 0;
};

class AudioSystem : public WorldSystem {
  public:
    explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend =
                                           std::make_unique<RecordingAudioBackend>());
    // The world's system, added with the silent backend on first use.
    static AudioSystem& Of(World& world);

    AudioBackend& backend() { return *backend_; }
    // The backend as a recorder, or null when another backend plays.
    RecordingAudioBackend* recorder();
    void BeginFrame() override;

  private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
};

// What a copy of AudioSource carries.
struct AudioSourceSettings {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
};

// What a copy of AudioSource carries, for its own use.
struct AudioSourceOwnSettings {
    float volume_ = 1.0f;
};

// AudioSource's own run-time bookkeeping; a copy starts from these values.
struct AudioSourceOwnState {
    uint64_t main_ = 0;
    std::vector<std::pair<uint64_t, float>> shots_;  // voice, volume scale
};

// A sound source on an object: its own clip (Play, looping if set) and any number of
// overlapping one-shots. Sounds stop when the source is disabled or destroyed.
class AudioSource : public Component,
                    public AudioSourceSettings,
                    private AudioSourceOwnSettings,
                    private engine::FreshOnCopy<AudioSourceOwnState> {
  public:
    AudioSource() = default;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1; applies to what is playing too

    void Play();
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    AudioBackend* Backend() const;
    void Prune();
};

}  // namespace engine
