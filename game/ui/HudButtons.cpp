// The HUD: the fire speed-up countdown, the scene run and the panel buttons.
#include "game/ui/GameSprite.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/CountDownManager.h"
#include "game/data/Prefs.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/UiLookup.h"

namespace vantrel {

void GameSprite::InitChallengeTime(int time) {
    // Destroys the running countdown before the next is built; assignment alone would build the
    // new one first, with both holding the same label for a moment.
    countBuffTimemin.reset();
    countBuffTimemin = std::make_unique<CountDownManager>(
        time, TimeFormat::ZMD_H_M_S, MakeTimeCallBack(this, &GameSprite::ChallengeTimeOver),
        timeUpFire);
    countBuffTimemin->RegisterTriggerTime(1.0f);
}

void GameSprite::ChallengeTimeOver() {
    if (auto* label = timeUpFire.Get()) label->SetText("");
    if (CombineController* board = CombineController::instance.Get()) board->FireSpeedUpOver();
}

void GameSprite::SetSceneRun(bool isShow) {
    ui::SetActive(levels, isShow);
    ui::SetActive(ui::Child(&gameObject(), "dowm"), isShow);
}

// The hint goes away on every click, but the step moves only from 0 to 1, so a repeated click
// cannot hand out a second gun. GuideOverlay reads the same step and switches from the tap to the
// drag.
void GameSprite::GuideClick() {
    ui::SetActive(ui::Child(&gameObject(), "guide1"), false);
    if (Prefs::Guide() != 0) return;
    Prefs::SetGuide(1);
    CombineController* board = CombineController::instance.Get();
    if (!board || board->weaponsPlatforms.size() < 3) return;
    // Entry 2 is slot 3, where the guide's first drag ends. A slot that already holds a weapon or
    // a box is left as it is.
    if (WeaponsPlatform* slot = board->weaponsPlatforms[2].Get();
        slot && !slot->isHave && !slot->box)
        slot->CreateWeapon(1);
}

namespace {
void StopAttention(const engine::Ref<engine::Animator>& ani) {
    if (engine::Animator* a = ani.Get()) {
        // Disabled first so that the animator no longer drives the pose, then turned back to the
        // identity rotation, since it may have stopped in mid-swing.
        a->SetEnabled(false);
        a->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}
}  // namespace

void GameSprite::ShowArsenal() {
    StopAttention(shopAni);
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Arsenal();
}

void GameSprite::ShowStore(const engine::Ref<engine::Animator>& ani) {
    StopAttention(ani);
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Store();
}

void GameSprite::UpFire() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->UpFire(false);
}

// The object passed in is hidden even when there is no panel manager to open the panel.
void GameSprite::CheckIn(engine::GameObject& obj) {
    obj.SetActive(false);
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->CheckIn();
}

void GameSprite::PushSprite() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->PushSprite();
}

void GameSprite::LuckClick() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Lucky();
}

}  // namespace vantrel
