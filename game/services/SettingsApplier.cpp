#include "game/services/SettingsApplier.h"

#include "engine/audio/Audio.h"
#include "engine/core/PlayerSettings.h"
#include "game/services/AudioManager.h"

namespace vantrel {

void SettingsApplier::Update() {
    AudioManager* audio = AudioManager::Existing();
    if (!audio) return;
    // Compared each frame rather than on change alone: the sources come and go with scenes,
    // and each starts at its own volume.
    const engine::PlayerChoices& c = engine::PlayerSettings::Of(world()).choices();
    if (engine::AudioSource* music = audio->bgm.Get(); music && music->volume() != c.MusicLevel())
        audio->SetBgmVolume(c.MusicLevel());
    if (engine::AudioSource* effects = audio->audioEffect.Get();
        effects && effects->volume() != c.EffectsLevel())
        effects->SetVolume(c.EffectsLevel());
}

}  // namespace vantrel
