/*
 * Loads the audio clips once at Start, indexes them by name and plays them through a single effect
 * source, with music volume handled on a separate source. Play by name, the pickup gate and the
 * weapon sounds all go through that index, so nothing sounds by name before Start has run. An
 * unknown name is silently ignored.
 */
#include "game/services/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace vantrel {

void AudioManager::Start() {
    gameObject().DontDestroyOnLoad();
    audioClips.clear();
    for (auto& [path, clip] : world().resources().LoadAll<engine::AudioClip>("Audio"))
        audioClips.push_back(clip);
    // Without a "BGM" child, bgm stays unset and SetBgmVolume has no effect.
    if (engine::GameObject* child = gameObject().Find("BGM"))
        bgm = engine::Ref<engine::AudioSource>(child->GetComponent<engine::AudioSource>());
    engine::AudioSource* effect = gameObject().GetComponent<engine::AudioSource>();
    if (!effect) effect = gameObject().AddComponent<engine::AudioSource>();
    audioEffect = engine::Ref<engine::AudioSource>(effect);
    clipsDict.clear();
    std::string names;
    for (const auto& clip : audioClips) {
        // The first clip with a name keeps it; a later one is logged and cannot be played by name.
        if (!clipsDict.emplace(clip->name, clip).second) {
            engine::log::Error().error("AudioManager: two clips are named \"{}\"", clip->name);
            continue;
        }
        names += names.empty() ? clip->name : ", " + clip->name;
    }
    engine::log::Dev().info("AudioManager clips: {}", names);
}

void AudioManager::Play(const std::string& audioName) {
    auto it = clipsDict.find(audioName);
    if (it == clipsDict.end()) return;
    Play(*it->second);
}

void AudioManager::Play(const engine::AudioClip& clip) {
    if (engine::AudioSource* source = audioEffect.Get()) source->PlayOneShot(clip);
}

// The name is checked before the gate closes, so an unknown clip does not mute the next 0.3 s of
// pickups.
void AudioManager::PlayGoldGet(const std::string& audioName) {
    if (!isPlayOver || !clipsDict.count(audioName)) return;
    Play(audioName);
    isPlayOver = false;
    Invoke("PlayGoldOver", 0.3f, [this] { PlayGoldOver(); });
}

void AudioManager::SetBgmVolume(float inputVolume) {
    if (engine::AudioSource* music = bgm.Get())
        music->SetVolume(std::clamp(inputVolume, 0.0f, 1.0f));
}

// Several weapons share one clip: 1000 and 1070 both give "lv1_2_8_11". A new weapon id stays
// silent until it has a case here.
const char* AudioManager::FireClipOf(int weaponId) {
    switch (weaponId) {
        case 1000:
        case 1010:
        case 1070:
        case 1100:
            return "lv1_2_8_11";
        case 1020:
            return "lv3";
        case 1030:
        case 1060:
            return "lv4_7";
        case 1040:
            return "lv5";
        case 1050:
            return "lv6";
        case 1080:
        case 1110:
            return "lv9_12";
        case 1090:
        case 1120:
        case 1150:
            return "lv10_13_16";
        case 1130:
            return "lv14";
        case 1140:
            return "lv15";
        case 1160:
            return "lv17";
        case 1170:
        case 1190:
            return "lv18_20";
        case 1180:
            return "lv19";
        case 1191:
            return "lv21";
        case 1192:
            return "lv22";
        case 23:
            return "lv23";
        default:
            return "";
    }
}

void AudioManager::FireAudio(int weaponId) {
    const char* name = FireClipOf(weaponId);
    // The default case returns an empty string, which means no fire sound.
    if (*name) Play(name);
}

}  // namespace vantrel
