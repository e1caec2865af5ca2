/*
 * Tracks playing sounds as voice ids handed out by a backend. AudioSource holds one main voice and
 * a list of one-shots and asks the backend whether they still play, since a voice can end without
 * the source being told. AudioSystem owns the backend and passes it the unscaled clock each frame;
 * the recording backend uses that clock to end its voices.
 */
#include "engine/audio/Audio.h"

#include "engine/core/GameObject.h"
#include "engine/core/LatestRecord.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

// ---- recording backend

uint64_t RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // Incremented before use, so the first id is 1 and 0 stays free to mean no voice.
    const uint64_t id = ++nextVoice_;
    AppendKeepingLatest(played_, {clip.name, volume, loop, now_, id}, kKept);
    ++counts_[clip.name];
    // Counted from the last Update: a 1.5 s clip played at 10 s ends at 11.5 s. Infinity keeps a
    // loop alive until Stop.
    const double end = loop ? std::numeric_limits<double>::infinity() : now_ + clip.length;
    voices_.push_back({id, end, volume});
    return id;
}

void RecordingAudioBackend::Stop(uint64_t voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void RecordingAudioBackend::SetVolume(uint64_t voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

bool RecordingAudioBackend::IsPlaying(uint64_t voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void RecordingAudioBackend::Update(double unscaledTime) {
    now_ = unscaledTime;
    std::erase_if(voices_, [this](const Voice& v) { return v.endTime <= now_; });
}

int RecordingAudioBackend::CountOf(const std::string& clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

// ---- system

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)) {
    // Covers a caller that passes null, so backend_ can be used without checks elsewhere.
    if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
    // Gives the backend the current time before the first frame, so a sound played until then does
    // not start from time 0.
    backend_->Update(world_.time().unscaledTime);
}

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* sys = world.GetSystem<AudioSystem>()) return *sys;
    return world.AddSystem<AudioSystem>(world);
}

RecordingAudioBackend* AudioSystem::recorder() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioSystem::BeginFrame() {
    backend_->Update(world_.time().unscaledTime);
}

// ---- source

AudioBackend* AudioSource::Backend() const {
    return &AudioSystem::Of(world()).backend();
}

void AudioSource::Prune() {
    AudioBackend* b = Backend();
    // Forgets voices that have ended, which keeps the one-shot list from growing with each sound.
    if (main_ && !b->IsPlaying(main_)) main_ = 0;
    std::erase_if(shots_, [b](const auto& s) { return !b->IsPlaying(s.first); });
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Prune();
    AudioBackend* b = Backend();
    if (main_) b->SetVolume(main_, volume_);
    // Each one-shot keeps its own scale, so a change of the source's volume preserves their
    // relative loudness.
    for (const auto& [voice, scale] : shots_) b->SetVolume(voice, volume_ * scale);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (!clip) {
        log::Error().error("AudioSource on '{}': Play without a clip", gameObject().name());
        return;
    }
    AudioBackend* b = Backend();
    // The source has one main voice, so playing again restarts the clip instead of overlapping it.
    if (main_) b->Stop(main_);
    main_ = b->Play(*clip, volume_, loop);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    Prune();
    const float scale = std::max(0.0f, volumeScale);
    // The product is capped because a backend takes 0..1: volume 0.5 at scale 3 plays at 1. A
    // result of 0 means nothing started, and no voice is stored.
    if (const uint64_t v = Backend()->Play(oneShot, std::min(1.0f, volume_ * scale), false))
        shots_.emplace_back(v, scale);
}

void AudioSource::Stop() {
    AudioBackend* b = Backend();
    if (main_) b->Stop(main_);
    for (const auto& s : shots_) b->Stop(s.first);
    main_ = 0;
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    // Being const, this cannot prune, so it asks the backend about each remembered voice.
    AudioBackend* b = Backend();
    if (main_ && b->IsPlaying(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(),
                       [b](const auto& s) { return b->IsPlaying(s.first); });
}

void AudioSource::OnEnable() {
    // Runs on each enable, so a source that is switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
