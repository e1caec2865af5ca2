/*
 * Stops and restarts game time for two independent causes, the player's own pause and a hidden
 * window. SetPaused and Update record a changed cause and call Apply, which acts on the two
 * combined, so time runs again only once both are gone. While paused, Update holds the time scale
 * at 0 and renews the login stamp.
 */
#include "game/ui/PauseControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerSettings.h"
#include "engine/core/World.h"
#include "game/core/GameFunc.h"
#include "game/data/Prefs.h"
#include "game/services/ServicesManager.h"

namespace vantrel {

engine::WorldInstance<PauseControl> PauseControl::instance;

namespace {

void StampLogin() {
    Prefs::SetOldLoginTime(GameFunc::NowTicks());
}

}  // namespace

void PauseControl::Awake() {
    instance = engine::Ref<PauseControl>(this);
}

void PauseControl::Start() {
    Apply();
}

void PauseControl::OnDestroy() {
    // A newer PauseControl that has already registered itself must stay registered.
    if (instance.Get() == this) instance.Reset();
}

void PauseControl::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Apply();
}

void PauseControl::Update() {
    engine::World& w = world();
    if (w.input().KeyDown("P") || w.input().KeyDown("p")) Toggle();
    const bool hide =
        w.input().WindowHidden() && !engine::PlayerSettings::Of(w).choices().keepPlayingHidden;
    if (hide != hiddenPause_) {
        hiddenPause_ = hide;
        Apply();
    }
    if (!paused()) return;
    // An advert closing while paused gives time back; the pause keeps it.
    w.time().timeScale = 0.0f;
    sinceStampSec_ += w.time().unscaledDeltaTime;
    if (sinceStampSec_ >= kStampEverySec) {
        sinceStampSec_ = 0.0;
        StampLogin();
    }
}

void PauseControl::Apply() {
    engine::Time& t = world().time();
    if (engine::GameObject* s = screen.Get()) s->SetActive(paused());
    if (paused()) {
        if (!holding_) StampLogin();
        holding_ = true;
        sinceStampSec_ = 0.0;
        t.timeScale = 0.0f;
        return;
    }
    // Start also calls Apply with nothing paused; without this check it would set a time scale
    // that no pause had changed.
    if (!holding_) return;
    holding_ = false;
    StampLogin();
    const ServicesManager* ads = ServicesManager::instance.Get();
    // With an advert open, the time scale is left as it is.
    if (!ads || !ads->AdvertOpen()) t.timeScale = 1.0f;
}

}  // namespace vantrel
