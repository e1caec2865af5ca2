/*
 * Plays clips through SDL_mixer, and carries on silently when the library or the device is
 * missing. Play gets a converted chunk from ChunkFor, takes a channel and hands out a voice id;
 * Prepare can run the conversion on another thread beforehand. channelOwner_ names the voice that
 * last took each channel, so Stop, SetVolume and IsPlaying can tell when an older voice has lost
 * its channel. Voices without a device are timed against now_, which Update sets before it drops
 * the finished ones.
 */
#include "desktop/MixerAudioBackend.h"

#include "desktop/SdlSubsystems.h"
#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace engine::desktop {
namespace {

// SDL_mixer's functions, from the library opened with the first backend: it brings a dozen
// codec libraries the game never uses, and loading them all at the program's start held up
// headless runs too.
// clang-format off
#define VANTREL_MIX_FUNCTIONS(X)                                                  \
    X(Mix_OpenAudio, OpenAudio) X(Mix_QuerySpec, QuerySpec)                     \
    X(Mix_AllocateChannels, AllocateChannels) X(Mix_HaltChannel, HaltChannel)   \
    X(Mix_FreeChunk, FreeChunk) X(Mix_CloseAudio, CloseAudio) X(Mix_Volume, Volume) \
    X(Mix_Playing, Playing) X(Mix_PlayChannelTimed, PlayChannelTimed)           \
    X(Mix_LoadWAV_RW, LoadWAV_RW)
// clang-format on
VANTREL_LIBRARY_API(MixerApi, VANTREL_MIX_FUNCTIONS);
#undef VANTREL_MIX_FUNCTIONS

// Null, with the reason, when the library or one of its functions is missing.
const MixerApi* LoadMixer(std::string& problem) {
    // Statics, so the library is opened and its functions looked up once per process; later calls
    // get the same answer, failure and reason included.
    static SharedLibrary lib({"libSDL2_mixer-2.0.so.0"});
    static MixerApi api;
    static const bool loaded = lib.ok() && api.Load(lib);
    if (!loaded) problem = lib.problem();
    return loaded ? &api : nullptr;
}

// Set before any backend opens its device: every call below is made by an open backend.
const MixerApi* g_mixer = nullptr;
// Valid only after a constructor has found the library and set g_mixer.
const MixerApi& Mix() {
    return *g_mixer;
}

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;  // beyond this a burst of one-shots is not worth hearing

int MixerVolume(float volume) {
    // Maps 0..1 to SDL_mixer's whole steps, with 0.5 becoming 64 of 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Does the one-time load ahead of the first backend. The reason for a failure is dropped here, as
// the constructor asks again and logs it.
bool MixerAudioBackend::LoadLibrary() {
    std::string problem;
    return LoadMixer(problem) != nullptr;
}

MixerAudioBackend::MixerAudioBackend(MixerOptions options)
    : master_(std::clamp(options.masterVolume, 0.0f, 1.0f)) {
    std::string problem;
    const MixerApi* mixer = LoadMixer(problem);
    if (!mixer) {
        log::Dev().warn("no SDL_mixer ({}): the game plays without sound", problem);
        return;
    }
    g_mixer = mixer;
    // SDL chooses its driver when the audio subsystem starts, so the hint has to come first. An
    // empty name leaves the choice to SDL.
    if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
    if (!StartSdl(SDL_INIT_AUDIO)) {
        log::Dev().warn("no audio device ({}): the game plays without sound", SDL_GetError());
        return;
    }
    ownsSubsystem_ = true;
    if (Mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The subsystem stays up until Close: quitting it waits for SDL's device-watching
        // thread to wake (up to 100 ms with ALSA), which would hold up the start.
        log::Dev().warn("no audio device ({}): the game plays without sound", Mix_GetError());
        return;
    }
    // The device may run at another rate or channel count than was asked for; Convert aims at what
    // it really uses.
    Uint16 format = 0;
    Mix().QuerySpec(&device_.rate, &format, &device_.channels);
    device_.format = format;
    // An owner of 0 means no voice, the same value Play returns when nothing was started.
    channelOwner_.assign(static_cast<size_t>(Mix().AllocateChannels(kFirstChannels)), 0);
    open_ = true;
    log::Dev().info("sound: {} Hz, {} channels, driver {}, volume {:.2f}", device_.rate,
                    device_.channels, SDL_GetCurrentAudioDriver(), master_);
}

MixerAudioBackend::~MixerAudioBackend() {
    Close();
}

void MixerAudioBackend::Close() {
    // Channels are halted before their chunks are freed, and the chunks go before the device
    // closes. A pending conversion is waited for, and its buffer freed directly because no chunk
    // owns it yet.
    if (open_) {
        Mix().HaltChannel(-1);
        for (auto& [name, pending] : preparing_) SDL_free(pending.get().buffer);
        preparing_.clear();
        for (auto& [name, cached] : chunks_)
            if (cached.chunk) Mix().FreeChunk(cached.chunk);
        chunks_.clear();
        voices_.clear();
        channelOwner_.clear();
        Mix().CloseAudio();
    }
    // Tracked apart from open_, since the subsystem can be up without an open device. Clearing
    // both flags lets the destructor call Close again without harm.
    if (ownsSubsystem_) StopSdl(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    open_ = false;
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [id, v] : voices_) ApplyVolume(v);
}

void MixerAudioBackend::ApplyVolume(const Voice& v) const {
    // The two levels multiply: a voice at 0.5 under a master of 0.5 plays at 32 of 128. A negative
    // channel marks a voice with no device behind it.
    if (v.channel >= 0) Mix().Volume(v.channel, MixerVolume(v.volume * master_));
}

// Runs on Prepare's worker thread as well as inside ChunkFor, so it works from its arguments and
// touches no member. The caller owns the returned buffer, which comes from SDL_malloc; a null
// buffer means failure, with the reason in `error`.
MixerAudioBackend::Converted MixerAudioBackend::Convert(const AudioClip& clip,
                                                        DeviceFormat device) {
    Converted out;
    const std::vector<int16_t>& samples = clip.Samples();
    out.sampleCount = samples.size();
    if (clip.sampleRate <= 0 || clip.channels <= 0) {
        out.error = fmt::format("{} samples without a rate ({}) or channels ({})", samples.size(),
                                clip.sampleRate, clip.channels);
        return out;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate,
                           device.format, static_cast<Uint8>(device.channels), device.rate);
    if (!stream) {
        out.error = std::string("cannot convert (") + SDL_GetError() + ")";
        return out;
    }
    SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(int16_t)));
    // Pushes out what the resampler still holds; without it the end of the sound would be missing
    // from the count below.
    SDL_AudioStreamFlush(stream);
    const int bytes = SDL_AudioStreamAvailable(stream);
    // At least one byte, so that an empty result still has a buffer and Install does not take it
    // for a failure. A failed read, reported as a negative count, becomes length zero.
    out.buffer = static_cast<uint8_t*>(SDL_malloc(static_cast<size_t>(std::max(bytes, 1))));
    out.bytes = static_cast<uint32_t>(std::max(SDL_AudioStreamGet(stream, out.buffer, bytes), 0));
    SDL_FreeAudioStream(stream);
    return out;
}

MixerAudioBackend::CachedChunk MixerAudioBackend::Install(const std::string& key,
                                                          Converted converted) {
    // The null chunk is cached with its sample count, so the same clip is not converted again and
    // the error is logged once.
    if (!converted.buffer) {
        log::Error().error("sound '{}': {}", key, converted.error);
        return {nullptr, converted.sampleCount};
    }
    // Freed by Mix_FreeChunk, which releases `abuf` with SDL_free when `allocated` is set.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    chunk->allocated = 1;
    chunk->abuf = converted.buffer;
    chunk->alen = converted.bytes;
    chunk->volume = MIX_MAX_VOLUME;
    return {chunk, converted.sampleCount};
}

void MixerAudioBackend::Prepare(std::shared_ptr<const AudioClip> clip) {
    // A clip with no samples that is not synthesised has nothing to convert here; ChunkFor loads
    // its file.
    if (!open_ || !clip || (clip->samples.empty() && !clip->synthesised)) return;
    const std::string key = clip->name.empty() ? clip->file.string() : clip->name;
    // Work already done or under way is kept. Replacing a running std::async future would also
    // make this thread wait for it.
    if (chunks_.count(key) || preparing_.count(key)) return;
    // The clip is not touched on the game thread until Play has taken the result.
    preparing_[key] = std::async(std::launch::async, [clip = std::move(clip), device = device_] {
        // The task holds its own share of the clip and a copy of the device format, so the clip
        // outlives the conversion even if the caller lets go of it.
        return Convert(*clip, device);
    });
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    const std::string key = clip.name.empty() ? clip.file.string() : clip.name;
    if (auto pending = preparing_.find(key); pending != preparing_.end()) {
        // Waits here if the conversion is still running.
        Converted converted = pending->second.get();
        preparing_.erase(pending);
        if (auto old = chunks_.find(key); old != chunks_.end() && old->second.chunk)
            Mix().FreeChunk(old->second.chunk);
        chunks_[key] = Install(key, std::move(converted));
    }
    // Asked for only after the pending conversion has been collected, so the worker is done with
    // the clip by now.
    const std::vector<int16_t>& samples = clip.Samples();
    auto it = chunks_.find(key);
    // A clip whose sample count has changed, say from 4000 to 4410, is converted afresh and
    // replaces the old chunk. A failed entry matches too and returns null.
    if (it != chunks_.end() && it->second.sampleCount == samples.size()) return it->second.chunk;
    if (it != chunks_.end() && it->second.chunk) Mix().FreeChunk(it->second.chunk);
    CachedChunk& cached = chunks_[key];
    // Overwrites the pointer just freed, and records the count so that a failed load is not tried
    // again.
    cached = {nullptr, samples.size()};

    if (!samples.empty()) {
        cached = Install(key, Convert(clip, device_));
    } else if (!clip.file.empty()) {
        // The final 1 makes SDL_mixer close the file, whether or not loading works.
        cached.chunk = Mix().LoadWAV_RW(SDL_RWFromFile(clip.file.c_str(), "rb"), 1);
        if (!cached.chunk)
            log::Error().error("sound '{}': cannot load {}: {}", key, clip.file.string(),
                               Mix_GetError());
    } else {
        log::Error().error("sound '{}': the clip has neither samples nor a file", key);
    }
    return cached.chunk;
}

// Reuses the first idle channel. When all are busy the number doubles, 16 to 32 and on up to 256,
// and the first new channel has the old count as its index. At the limit it returns -1 and Play
// drops the sound.
int MixerAudioBackend::FreeChannel() {
    for (size_t i = 0; i < channelOwner_.size(); ++i)
        if (!Mix().Playing(static_cast<int>(i))) return static_cast<int>(i);
    const size_t had = channelOwner_.size();
    if (had >= static_cast<size_t>(kMaxChannels)) return -1;
    channelOwner_.resize(static_cast<size_t>(Mix().AllocateChannels(static_cast<int>(had * 2))), 0);
    return channelOwner_.size() > had ? static_cast<int>(had) : -1;
}

uint64_t MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    Voice v;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) {
        // A silent voice still lasts as long as the clip: started at 10 with a length of 1.5, it
        // plays until 11.5. A looping one lasts until it is stopped.
        v.endTime = loop ? std::numeric_limits<double>::infinity() : now_ + clip.length;
    } else {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        v.channel = FreeChannel();
        if (v.channel < 0) return 0;
        // The volume first: a one-shot must not start with the channel's previous level.
        ApplyVolume(v);
        // Loops of -1 repeat without end and 0 plays once; the last -1 sets no time limit.
        if (Mix().PlayChannelTimed(v.channel, chunk, loop ? -1 : 0, -1) < 0) {
            log::Error().error("sound '{}': {}", clip.name, Mix_GetError());
            return 0;
        }
    }
    const uint64_t id = ++nextVoice_;
    // From here an earlier voice on this channel counts as finished. If voice 9 takes the channel
    // voice 7 had, Stop(7) removes only its own entry and leaves 9 playing.
    if (v.channel >= 0) channelOwner_[static_cast<size_t>(v.channel)] = id;
    voices_[id] = v;
    return id;
}

void MixerAudioBackend::Stop(uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const int ch = it->second.channel;
    if (ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == voice) Mix().HaltChannel(ch);
    voices_.erase(it);
}

void MixerAudioBackend::SetVolume(uint64_t voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    const int ch = it->second.channel;
    if (ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == voice) ApplyVolume(it->second);
}

bool MixerAudioBackend::IsPlaying(uint64_t voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const int ch = it->second.channel;
    if (ch < 0) return now_ < it->second.endTime;
    return channelOwner_[static_cast<size_t>(ch)] == voice && Mix().Playing(ch) != 0;
}

void MixerAudioBackend::Update(double unscaledTime) {
    // The clock moves first, since IsPlaying compares silent voices with it. Ids dropped here are
    // then unknown, and Stop and SetVolume ignore them.
    now_ = unscaledTime;
    std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

}  // namespace engine::desktop
