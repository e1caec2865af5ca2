#pragma once
// Sound effects by clip name through one effect source, the coin-pickup gate and the
// background-music source (child "BGM"). Clips come from the resource folder "Audio".
#include "engine/core/FreshOnCopy.h"
#include "game/core/SingletonBase.h"

#include "engine/audio/Audio.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

// What AudioManager gathers while it runs; a copy starts from these values.
struct AudioManagerState {
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clipsDict;
    engine::Ref<engine::AudioSource> audioEffect;
    engine::Ref<engine::AudioSource> bgm;
    bool isPlayOver = true;
};

class AudioManager : public SingletonBase<AudioManager>,
                     public engine::FreshOnCopy<AudioManagerState> {
  public:
    AudioManager() = default;

    void Start() override;

    void Play(const std::string& audioName);
    void Play(const engine::AudioClip& clip);
    // At most one pickup sound per 0.3 s of game time, however many coins arrive.
    void PlayGoldGet(const std::string& audioName);
    void PlayGoldOver() { isPlayOver = true; }
    void SetBgmVolume(float inputVolume);
    void FireAudio(int weaponId);

    // The shared fire sound of a weapon id, or empty.
    static const char* FireClipOf(int weaponId);
};

}  // namespace vantrel
