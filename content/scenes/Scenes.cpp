#include "content/scenes/Scenes.h"

#include "content/board/BoardContent.h"
#include "content/combat/RoadContent.h"
#include "content/ui/ComfortHud.h"
#include "content/ui/FeedbackContent.h"
#include "content/ui/HudContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/core/DonotDestroy.h"
#include "game/services/AppFlyerServer.h"
#include "game/services/AudioManager.h"
#include "game/services/EffectManager.h"
#include "game/services/NotificationManger.h"
#include "game/services/ServicesManager.h"
#include "game/services/UrlController.h"

#include <string>

namespace vantrel::content {

void BuildStartScene(engine::World& world) {
    // The panel manager comes first: its frame step advances the game's timers before any
    // other component runs.
    BuildPanelManager(world);
    BuildCamera(world);
    BuildBoard(world);
    BuildCounters(world);
    BuildHud(world);
    BuildFeedback(world);
    BuildComfortHud(world);
    BuildMusic(world);
    EffectManager::Instance();
    BuildServices(world);
}

void BuildMusic(engine::World& world) {
    // The music source is the audio manager's child "BGM": it lives as long as the manager,
    // so the music carries on through every level scene.
    AudioManager& audio = AudioManager::Instance();
    if (audio.gameObject().Find("BGM")) return;
    engine::GameObject* bgm = world.CreateObject("BGM", &audio.gameObject());
    auto* music = bgm->AddComponent<engine::AudioSource>();
    music->loop = true;
    music->playOnAwake = true;
    music->clip = world.resources().Load<engine::AudioClip>("Audio/bgm");
    if (music->clip) music->Play();
}

void BuildServices(engine::World& world) {
    // Adverts, analytics, attribution and task notifications live for the whole run, across
    // level scenes.
    engine::GameObject* services = world.CreateObject("Services");
    services->AddComponent<DonotDestroy>();
    services->AddComponent<ServicesManager>();
    services->AddComponent<UrlController>();
    services->AddComponent<AppFlyerServer>();
    services->AddComponent<NotificationManger>();
}

void BuildLevelScene(engine::World& world, int sceneIndex) {
    // The camera belongs to the level scene; the board, HUD and managers survive the load.
    BuildCamera(world);
    BuildRoad(world, sceneIndex);
    BuildCoinPool(world);
}

void RegisterScenes(engine::World& world) {
    world.RegisterScene("start", BuildStartScene);
    for (int i = 0; i < 3; ++i)
        world.RegisterScene(std::to_string(i), [i](engine::World& w) { BuildLevelScene(w, i); });
}

}  // namespace vantrel::content
