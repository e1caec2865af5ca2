/*
 * Runs a firing position from the arrival of its soldier to the weapon in the soldier's hand.
 * CreatePlayer hangs the soldier above the position and starts a delayed drop; Landed then opens
 * the position and brings back the saved weapon. After that weapons come and go through the slot
 * methods, where TakeModel attaches the model and IsShowUI sets the soldier and HUD to match. The
 * level end moves the soldiers with GameOverAnimation and RecoverAnimation, and the latter also
 * completes a drop that it cut short.
 */
#include "game/board/PlayerPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardLinks.h"
#include "game/board/BoardUi.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerWeapon.h"
#include "game/data/Prefs.h"

namespace vantrel {

namespace {
const glm::quat kNoRotation(1, 0, 0, 0);
const glm::vec3 kStandPosition(0.0f, 0.0f, -0.5f);
}  // namespace

void PlayerPlatform::Start() {
    WeaponsPlatform::Start();
    // The position takes no weapon until its soldier stands; Landed sets this to true.
    isEquip = false;
    PlayImageAni(3);
}

void PlayerPlatform::CreatePlayer(int index) {
    // One soldier per position, however often the unlock arrives.
    if (playerWeapon.Get()) return;
    CombineController* ctl = CombineController::instance.Get();
    engine::GameObject* tmpl = nullptr;
    // The index wraps around the templates: with 3 of them, position 4 uses template 1.
    if (ctl && !ctl->players.empty()) tmpl = ctl->players[index % ctl->players.size()].Get();
    if (!tmpl) {
        engine::log::Error().error("firing position {}: no soldier template", gameObject().name());
        return;
    }
    engine::GameObject* soldier = world().Instantiate(*tmpl, &gameObject());
    soldier->SetActive(true);
    PlayerWeapon* pw = soldier->GetComponent<PlayerWeapon>();
    if (!pw) {
        engine::log::Error().error("firing position {}: soldier template has no PlayerWeapon",
                                   gameObject().name());
        // Without the component the soldier could never be driven, so the copy is removed and
        // playerWeapon stays empty, which lets a later call try again.
        Destroy(soldier);
        return;
    }
    playerWeapon = pw;
    pw->SetState("gongji");
    if (engine::GameObject* rope = pw->shenzi.Get()) rope->SetActive(true);
    pw->CeaseFire();
    soldier->transform().SetLocalPosition(glm::vec3(0.0f, 17.0f, -0.5f));
    if (BoardHud* hud = HudOf(world())) hud->UpdataWeaponsLevels(nameId, level, false);
    // A random delay of at most a second keeps soldiers created together from dropping in step.
    const int c = world().random().Range(1, 100);
    // Stays true through the delay and the fall; RecoverAnimation reads it to tell whether a
    // landing is still owed.
    isCreate = true;
    Invoke("DropPlayer", c / 100.0f, [this] {
        // Looked up again because the soldier may be gone by the time the delay is over.
        PlayerWeapon* soldierNow = playerWeapon.Get();
        if (!soldierNow) return;
        engine::tween::LocalMove(soldierNow->transform(), kStandPosition, 2.0f)
            .SetEase(engine::tween::Ease::OutSine)
            .OnComplete([self = engine::Ref<PlayerPlatform>(this)] {
                if (PlayerPlatform* p = self.Get()) p->Landed();
            });
    });
}

// Ends the drop, either when the tween completes or from RecoverAnimation when that tween was
// ended. The position opens before the saved weapon is restored, and a stored level of 0 means
// there is none.
void PlayerPlatform::Landed() {
    isEquip = true;
    isCreate = false;
    PlayerWeapon* pw = playerWeapon.Get();
    if (pw) pw->SetState("daiji");
    PlayImageAni(1);
    const int lv = Prefs::GetBoxWeaponLevel(nameId);
    if (lv != 0) RestoreWeapon(lv);
    if (!pw) return;
    if (engine::GameObject* rope = pw->shenzi.Get()) {
        // The rope is pulled up in half a second and then hidden; the handle covers a rope
        // destroyed in the meantime.
        engine::tween::LocalMove(rope->transform(), glm::vec3(0.0f, 5.3f, 0.1f), 0.5f)
            .OnComplete([ropeRef = rope->ref()] {
                if (engine::GameObject* r = ropeRef.Get()) r->SetActive(false);
            });
    }
}

// Moves the soldier's muzzle to the "Wq_qk" node under the model's first child. With no soldier,
// model or such node the muzzle stays where it was.
void PlayerPlatform::PlaceMuzzle() {
    PlayerWeapon* pw = playerWeapon.Get();
    engine::GameObject* model = weapons.Get();
    if (!pw || !model || model->transform().childCount() == 0) return;
    if (engine::GameObject* muzzle = model->transform().GetChild(0)->Find("Wq_qk"))
        pw->PlaceMuzzle(muzzle->transform().position());
}

// Puts a model into the soldier's hand, or under the position itself when there is no hand, and
// records it with its level. A model held before is not destroyed here; the caller must have dealt
// with it.
void PlayerPlatform::TakeModel(engine::GameObject& model, int lv) {
    PlayerWeapon* pw = playerWeapon.Get();
    engine::GameObject* hand = pw ? pw->weaponParent.Get() : nullptr;
    model.transform().SetParent(hand ? hand : &gameObject(), false);
    model.transform().SetLocalPosition(glm::vec3(0.0f));
    model.transform().SetLocalScale(glm::vec3(1.0f));
    model.transform().SetRotation(kNoRotation);
    weapons = model.ref();
    level = lv;
    if (pw) pw->ChangeWeapon(WeaponId(lv));
    // Last, because the muzzle is read as a world position and the model must already be in its
    // final place.
    PlaceMuzzle();
}

void PlayerPlatform::CreateWeapon(int lv) {
    PlayerWeapon* pw = playerWeapon.Get();
    if (!pw) {
        engine::log::Error().error("firing position {}: weapon without a soldier",
                                   gameObject().name());
        return;
    }
    engine::GameObject* hand = pw->weaponParent.Get();
    engine::GameObject* model = MakeWeaponModel(lv, hand ? hand : &gameObject());
    // Returns before isHave is set, so a model that could not be made does not leave the position
    // marked as filled.
    if (!model) return;
    isHave = true;
    pw->weaponLv = lv;
    TakeModel(*model, lv);
    IsShowUI(true);
    Show2dImage(true);
}

// Showing copies level to the soldier, so level must be set before this is called with true;
// TakeModel does that for its callers.
void PlayerPlatform::IsShowUI(bool isshow) {
    if (BoardHud* hud = HudOf(world())) hud->UpdataWeaponsLevels(nameId, level, isshow);
    PlayerWeapon* pw = playerWeapon.Get();
    if (!pw) return;
    if (isshow) {
        pw->weaponLv = level;
        pw->CeaseFire();
        pw->SetState("tiaoyue");
    } else {
        pw->CeaseFire();
        pw->SetState("daiji");
    }
}

// Lifts the model out of the hand while it is dragged. weapons and level stay as they are, which
// is what lets ReturnWeapon put the same model back.
void PlayerPlatform::SelectWeapon() {
    engine::GameObject* model = weapons.Get();
    if (!model) return;
    CombineController* ctl = CombineController::instance.Get();
    model->transform().SetParent(ctl ? ctl->gameObject().transform().parent() : nullptr, true);
    model->transform().SetLocalScale(glm::vec3(1.2f));
    model->transform().SetLocalRotation(kNoRotation);
    IsShowUI(false);
    if (ctl) ctl->ShowCompound(level);
    Show2dImage(false);
}

void PlayerPlatform::ReturnWeapon() {
    if (engine::GameObject* model = weapons.Get()) {
        PlayerWeapon* pw = playerWeapon.Get();
        engine::GameObject* hand = pw ? pw->weaponParent.Get() : nullptr;
        model->transform().SetLocalScale(glm::vec3(1.0f));
        model->transform().SetParent(hand ? hand : &gameObject(), false);
        model->transform().SetLocalPosition(glm::vec3(0.0f));
    }
    IsShowUI(true);
    if (CombineController* ctl = CombineController::instance.Get()) ctl->CloseCompound();
    Show2dImage(true);
}

// Takes over the weapon of another slot. select gives up its handle only after TakeModel has the
// model, so the weapon belongs to one slot in the end and is not lost on the way.
void PlayerPlatform::DownWeapon(WeaponsPlatform& select) {
    if (!isEquip) return;
    engine::GameObject* model = select.weapons.Get();
    if (!model) return;
    isHave = true;
    TakeModel(*model, select.level);
    IsShowUI(true);
    select.IsShowUI(false);
    select.isHave = false;
    select.weapons.Reset();
    if (CombineController* ctl = CombineController::instance.Get()) ctl->CloseCompound();
    Show2dImage(true);
}

void PlayerPlatform::CombineWeapons(WeaponsPlatform& select) {
    MergeWith(select);
    Show2dImage(true);
}

void PlayerPlatform::SwopWeapons(engine::ObjectRef model, int lv) {
    if (engine::GameObject* obj = model.Get()) {
        TakeModel(*obj, lv);
    } else {
        // An empty model is taken over too, together with its level, so that both sides of a swap
        // stay consistent.
        weapons = model;
        level = lv;
    }
    IsShowUI(true);
    if (CombineController* ctl = CombineController::instance.Get()) ctl->CloseCompound();
    Show2dImage(true);
}

// Uses the same images as Landed (1) and Start (3).
void PlayerPlatform::PlayCommon() {
    PlayImageAni(isEquip ? 1 : 3);
}

// Prepares for the run to the next scene: the base image and the level label are hidden and the
// soldier changes to "xingzou".
void PlayerPlatform::GameOverAnimation() {
    if (engine::GameObject* image = gameObject().Find("image")) image->SetActive(false);
    PlayerWeapon* pw = playerWeapon.Get();
    if (!pw) return;
    pw->transform().SetRotation(kNoRotation);
    pw->SetState("xingzou");
    if (BoardHud* hud = HudOf(world())) hud->UpdataWeaponsLevels(nameId, level, false);
}

// Puts soldier, image and label back after the run. A soldier whose drop is still waiting on its
// delay is left to that call; one caught in mid-fall is landed here, or the position would stay
// closed.
void PlayerPlatform::RecoverAnimation() {
    if (engine::GameObject* image = gameObject().Find("image")) image->SetActive(true);
    PlayerWeapon* pw = playerWeapon.Get();
    if (!pw) return;
    // Ended, not paused: nothing resumes them, and paused tweens would pile up.
    engine::tween::KillTweensOf(pw->gameObject());
    pw->transform().SetLocalPosition(kStandPosition);
    pw->transform().SetRotation(kNoRotation);
    pw->SetState("daiji");
    PlayImageAni(1);
    if (isHave)
        if (BoardHud* hud = HudOf(world())) hud->UpdataWeaponsLevels(nameId, level, true);
    // Its drop was one of the tweens ended: it stands now, so it has landed.
    if (isCreate && !IsInvoking("DropPlayer")) Landed();
}

// Each call passes the time on to the soldier, but the effect is created only once while one is
// alive.
void PlayerPlatform::FireSpeedUp(float time) {
    if (PlayerWeapon* pw = playerWeapon.Get()) pw->SpeedUp(time);
    if (fireUp) return;
    engine::GameObject* tmpl = fireUpClone.Get();
    if (!tmpl) return;
    engine::GameObject* fx = world().Instantiate(*tmpl, &gameObject());
    fx->SetActive(true);
    fx->transform().SetLocalScale(glm::vec3(0.5f));
    fx->transform().SetLocalPosition(glm::vec3(0.0f, 0.23f, 0.0f));
    fireUp = fx->ref();
}

void PlayerPlatform::DelectFireSpeedUp() {
    if (engine::GameObject* fx = fireUp.Get()) Destroy(fx);
    // Emptied at once, so the next FireSpeedUp makes a new effect.
    fireUp.Reset();
}

}  // namespace vantrel
