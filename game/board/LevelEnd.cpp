// The board controller: a level won or lost, and the next scene.
#include "game/board/CombineController.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "game/board/BoardLinks.h"
#include "game/board/BoardUi.h"
#include "game/board/CombineControllerHelpers.h"
#include "game/board/PlayerPlatform.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/data/Prefs.h"
#include "game/services/GameStats.h"
#include "game/services/UrlController.h"

#include <algorithm>
#include <string>

namespace vantrel {

using namespace combine_detail;

// Type 0 is a won level, anything else a lost one. A loss lowers the stored level and loads a
// scene after 3 s, a plain win carries on in the same scene, and a win on a multiple of five runs
// on to the next scene.
void CombineController::GameOver(int type) {
    // A second call for the same level would move the stored level twice.
    if (gameState == GameState::Over) return;
    gameState = GameState::Over;
    const int level = Prefs::UserLevel();
    if (type != 0) GameStats::Count(Stat::BossesLost);
    if (type == 0 && level % 5 == 0) GameStats::Count(Stat::BossesWon);
    if (type != 0) {
        TakeBackDragged();
        // Losing level 10 goes back to 6, the first of its five; the floor of 1 covers levels
        // below 5.
        Prefs::SetUserLevel(std::max(1, level - 4));
        Invoke("ShowUpFire", 3.0f, [this] { ShowUpFire(); });
        Invoke("DelayedCreateScene", 3.0f, [this] { DelayedCreateScene(); });
    } else if (level % 5 != 0) {
        Prefs::SetUserLevel(level + 1);
        if (BoardHud* hud = HudOf(world())) hud->ShowLevelWon(level, 0.95f);
        Invoke("UpLevel", 1.0f, [this] { UpLevel(); });
    } else {
        TakeBackDragged();
        if (BoardHud* hud = HudOf(world())) hud->SetDelect(false, 1);
        Prefs::SetUserLevel(level + 1);
        for (const auto& ref : playerPlatforms)
            if (PlayerPlatform* pp = ref.Get()) pp->GameOverAnimation();
        board::SetAnimatorEnabled(actionRun, true);
        board::SetTrigger(actionRun, "run");
        if (BoardHud* hud = HudOf(world())) {
            hud->CreateZS();
            hud->ShowLevelWon(level, 3.0f);
        }
        // DelayedFade adds another 0.5 s, so the scene changes 4 s after the win.
        Invoke("DelayedFade", 3.5f, [this] { DelayedFade(); });
        if (BoardHud* hud = HudOf(world())) hud->SetSceneRun(false);
        isCameraRunScene = true;
    }
    if (UrlController* report = UrlController::instance.Get()) {
        // Read again because the branches above have changed it: a win on level 7 reports 8, with
        // 8 - 3 + 5 = 10 beside it.
        const int now = Prefs::UserLevel();
        report->UploadFirebase("event_level", {{"level_name", now},
                                               {"level_less_han", now - now % 5 + 5},
                                               {"level_state", type == 0 ? 1 : 0}});
    }
}

void CombineController::UpLevel() {
    EventManager::Instance().DispatchEvent(EventConfig::AnewInitialized, std::any(0));
}

void CombineController::ShowUpFire() {
    if (BoardPanels* panels = PanelsOf(world())) panels->UpFire(true);
    EventManager::Instance().DispatchEvent(EventConfig::AnewInitialized, std::any(0));
}

void CombineController::DelayedFade() {
    if (BoardCounters* counters = CountersOf(world())) counters->GameOverScene();
    Invoke("DelayedCreateScene", 0.5f, [this] { DelayedCreateScene(); });
}

// Shared by a loss and a win on a fifth level. It puts the trigger, the soldiers and the HUD back
// from the run before the scene is loaded.
void CombineController::DelayedCreateScene() {
    board::SetTrigger(actionRun, "zero");
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get()) pp->RecoverAnimation();
    if (BoardHud* hud = HudOf(world())) hud->SetSceneRun(true);
    const int level = Prefs::UserLevel();
    // The screen is fading anyway: a good moment for the store to fold its journal.
    world().store().Checkpoint();
    // Five levels share a scene and three scenes take turns: levels 6 to 10 load "1", and level 16
    // is back at "0".
    world().LoadScene(std::to_string(((level - 1) / 5) % 3));
}

}  // namespace vantrel
