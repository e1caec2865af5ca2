/*
 * Runs one merge slot through its states: empty, boxed, or holding a weapon model. An ordinary box
 * turns into a weapon by timer or on request, while a box of level 5 either expires or pays
 * through the panel into boxes queued at CombineController. Weapons move between slots by
 * re-parenting the model and handing over its level, after which the HUD label is refreshed and
 * the controller's compound display closed. Whether a weapon is present is told by isHave and a
 * live model, not by level, which keeps its last value on an emptied slot.
 */
#include "game/board/WeaponsPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardLinks.h"
#include "game/board/BoardUi.h"
#include "game/board/CombineController.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/services/AudioManager.h"
#include "game/services/EffectManager.h"

#include <charconv>

namespace vantrel {

namespace {

// The whole name has to be a number: "12" gives 12, while "12a", an empty name or a number too
// large for int is logged and gives 0.
int ParseSlotNumber(const std::string& name) {
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec != std::errc() || end != name.data() + name.size()) {
        engine::log::Error().error("board slot object '{}' is not named by a slot number", name);
        return 0;
    }
    return value;
}

}  // namespace

void WeaponsPlatform::Awake() {
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
}

void WeaponsPlatform::Start() {
    // IsShowUI reports to the HUD under nameId, so the slot's own number is in use from here on.
    nameId = ParseSlotNumber(gameObject().name());
}

void WeaponsPlatform::CreateBox(int lv, int boxlv) {
    CombineController* ctl = CombineController::instance.Get();
    engine::GameObject* tmpl = nullptr;
    // Box levels count from 1 and templates from 0, so level 5 takes box[4]. A level out of range
    // or an unset template leaves the slot as it was.
    if (ctl && boxlv >= 1 && boxlv <= static_cast<int>(ctl->box.size()))
        tmpl = ctl->box[boxlv - 1].Get();
    if (!tmpl) {
        engine::log::Error().error("slot {}: no box template for box level {}", gameObject().name(),
                                   boxlv);
        return;
    }
    engine::GameObject* obj = world().Instantiate(*tmpl, &gameObject());
    obj->SetActive(true);
    obj->transform().SetLocalPosition(glm::vec3(0.0f));
    box = obj->ref();
    level = lv;
    isEquip = false;
    boxLv = boxlv;
    // Level 5 disappears after 20 s without leaving a weapon; other boxes open by themselves after
    // 7 s. Whatever ends a box earlier has to cancel these calls, or they would strike the next
    // box on the slot.
    if (boxlv == 5)
        Invoke("RemoveBox", 20.0f, [this] { RemoveBox(); });
    else
        Invoke("ReleaseBox", 7.0f, [this] { ReleaseBox(); });
}

void WeaponsPlatform::CreateBoxRand(int boxlv) {
    const int best = Prefs::UserWeaponLevel();
    // The empty iterator merely gives the conditional its type; the null test below comes first,
    // so it is never compared.
    auto row = zuanShiQiang ? zuanShiQiang->find(best) : decltype(zuanShiQiang->end()){};
    if (!zuanShiQiang || row == zuanShiQiang->end()) {
        engine::log::Error().error("ZuanShiQiang: no row for highest weapon level {}", best);
        return;
    }
    int lv = row->second.JinBi;
    if (boxlv != 5) {
        // A roll up to 49 gives DiaoluoZuiDi and a higher one DiaoluoZuiGao, both from the row of
        // the player's best weapon level. Level 5 skips the roll and keeps JinBi.
        const int roll = world().random().Range(0, 100);
        lv = roll <= 49 ? row->second.DiaoluoZuiDi : row->second.DiaoluoZuiGao;
    }
    CreateBox(lv, boxlv);
}

void WeaponsPlatform::ReleaseBox() {
    if (!box) return;
    if (boxLv == 5) {
        // Paid already: the box leaves in a moment and pays once.
        if (IsInvoking("DelayToOpen")) return;
        // The box waits for its 20 s unless an advert is watched in the panel.
        // The reward belongs to this box: by the time the advert pays, the box may have
        // timed out and another one landed on the slot.
        if (BoardPanels* panels = PanelsOf(world()))
            panels->OpenRedBoxSptiite(
                level, [self = engine::Ref<WeaponsPlatform>(this), redBox = box, lv = level] {
                    // The slot may be gone when the panel answers, hence the handle instead of a
                    // bare this. A payout already pending swallows a second answer.
                    WeaponsPlatform* slot = self.Get();
                    if (!slot || slot->IsInvoking("DelayToOpen")) return;
                    slot->Invoke("DelayToOpen", 0.5f,
                                 [slot, redBox, lv] { slot->DelayToOpen(redBox, lv); });
                });
        return;
    }
    if (AudioManager* audio = AudioManager::Existing()) audio->Play("buttonan");
    CancelInvoke("ReleaseBox");
    CancelInvoke("RemoveBox");
    isEquip = true;
    Destroy(box.Get());
    // Destruction is deferred, so the handle is cleared by hand; a second call in the same frame
    // then stops at the first test.
    box.Reset();
    CreateWeapon(level);
}

void WeaponsPlatform::AutoUpBox() {
    if (boxLv == 5 || !box) {
        ReleaseBox();
        return;
    }
    // The timers stop while the panel shows its offer, so the box cannot open by itself before the
    // answer arrives.
    CancelInvoke("ReleaseBox");
    CancelInvoke("RemoveBox");
    auto open = [self = engine::Ref<WeaponsPlatform>(this)](int lv) {
        WeaponsPlatform* slot = self.Get();
        // The first answer clears box, so a repeated one ends here and cannot build a second
        // weapon.
        if (!slot || !slot->box) return;
        // A level other than the box's own means the upgrade was taken, and just that case is
        // reported to the controller.
        if (lv != slot->level)
            if (CombineController* ctl = CombineController::instance.Get())
                ctl->RestFreeUpgrade(lv);
        slot->isEquip = true;
        slot->Destroy(slot->box.Get());
        slot->box.Reset();
        slot->CreateWeapon(lv);
    };
    if (BoardPanels* panels = PanelsOf(world()))
        panels->FreeUpGrade(level, open);
    else
        open(level);  // no panel to offer it in: as if closed, the box's own level
}

void WeaponsPlatform::RemoveBox() {
    if (!box) return;
    CancelInvoke("ReleaseBox");
    CancelInvoke("RemoveBox");
    isEquip = true;
    Destroy(box.Get());
    box.Reset();
}

void WeaponsPlatform::DelayToOpen(const engine::ObjectRef& redBox, int lv) {
    // The handle is compared because another box may have landed here since; that one stays, and
    // the reward below is paid either way.
    if (redBox.Get() && redBox == box) RemoveBox();
    if (CombineController* ctl = CombineController::instance.Get()) {
        for (int i = 0; i < 3; ++i) ctl->CreateBoxCount(lv, 6);
        ctl->RestRedBox(lv);
    }
}

int WeaponsPlatform::WeaponId(int lv) const {
    if (!zuanShiGouMai) return 0;
    auto it = zuanShiGouMai->find(lv);
    return it == zuanShiGouMai->end() ? 0 : it->second.ID;
}

engine::GameObject* WeaponsPlatform::MakeWeaponModel(int lv, engine::GameObject* parent) {
    auto row = zuanShiGouMai ? zuanShiGouMai->find(lv) : decltype(zuanShiGouMai->end()){};
    if (!zuanShiGouMai || row == zuanShiGouMai->end()) {
        engine::log::Error().error("slot {}: ZuanShiGouMai has no row for weapon level {}",
                                   gameObject().name(), lv);
        return nullptr;
    }
    engine::GameObject* tmpl =
        world().resources().LoadTemplate("wuqi/" + std::to_string(row->second.TuXiang));
    if (!tmpl) return nullptr;
    engine::GameObject* model = world().Instantiate(*tmpl, parent);
    model->SetActive(true);
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    return model;
}

void WeaponsPlatform::RestoreWeapon(int lv) {
    CreateWeapon(lv);
    // CreateWeapon returns nothing, so success is read from the slot. If level 7 cannot be built,
    // unrestoredLevel becomes 7 and SavedLevel keeps returning it; a weapon that was built sets it
    // to 0.
    unrestoredLevel = HoldsWeapon() ? 0 : lv;
}

void WeaponsPlatform::CreateWeapon(int lv) {
    engine::GameObject* model = MakeWeaponModel(lv, &gameObject());
    if (!model) return;
    weapons = model->ref();
    // The level must be set before IsShowUI, which sends it to the HUD. A model that could not be
    // made has already returned, leaving the slot's fields untouched.
    level = lv;
    isHave = true;
    IsShowUI(true);
    // Child 1 is the form shown on the board and child 0 the flat picture, as in Show2dImage. The
    // form starts at zero scale and grows in over 0.35 s.
    if (model->transform().childCount() > 1) {
        engine::Transform& boardForm = model->transform().GetChild(1)->transform();
        boardForm.SetLocalScale(glm::vec3(0.0f));
        engine::tween::ScaleBy(boardForm, glm::vec3(0.7f, 0.9f, 0.8f), 0.35f)
            .SetEase(engine::tween::Ease::InOutBack);
    }
}

void WeaponsPlatform::IsShowUI(bool isshow) {
    if (BoardHud* hud = HudOf(world())) hud->UpdataWeaponsLevels(nameId, level, isshow);
}

void WeaponsPlatform::SelectWeapon() {
    engine::GameObject* model = weapons.Get();
    if (!model) return;
    CombineController* ctl = CombineController::instance.Get();
    // Only the model leaves the slot: weapons, isHave and level stay, so HoldsWeapon remains true
    // and ReturnWeapon can put the model back.
    model->transform().SetParent(ctl ? ctl->gameObject().transform().parent() : nullptr, true);
    model->transform().SetLocalScale(glm::vec3(1.2f));
    IsShowUI(false);
    if (ctl) ctl->ShowCompound(level);
}

void WeaponsPlatform::ReturnWeapon() {
    if (engine::GameObject* model = weapons.Get()) {
        model->transform().SetParent(&gameObject(), false);
        model->transform().SetLocalPosition(glm::vec3(0.0f));
        model->transform().SetLocalScale(glm::vec3(1.0f));
    }
    IsShowUI(true);
    if (CombineController* ctl = CombineController::instance.Get()) ctl->CloseCompound();
    Show2dImage(false);
}

// Takes over the weapon of select. This slot should be empty beforehand, because a model already
// here would lose its handle without being destroyed.
void WeaponsPlatform::DownWeapon(WeaponsPlatform& select) {
    engine::GameObject* model = select.weapons.Get();
    if (!model) return;
    model->transform().SetParent(&gameObject(), false);
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    model->transform().SetLocalScale(glm::vec3(1.0f));
    weapons = model->ref();
    isHave = true;
    level = select.level;
    select.isHave = false;
    select.weapons.Reset();
    IsShowUI(true);
    select.IsShowUI(false);
    if (CombineController* ctl = CombineController::instance.Get()) ctl->CloseCompound();
    Show2dImage(false);
}

void WeaponsPlatform::DelectWeapon() {
    engine::GameObject* model = weapons.Get();
    if (!model) return;
    IsShowUI(false);
    // Detached at once so the slot (and a soldier's hand) reads empty before the deferred
    // destruction at the end of the frame.
    model->transform().SetParent(nullptr, true);
    model->SetActive(false);
    Destroy(model);
    // The level is deliberately not cleared here: MergeWith still reads it after both places are
    // emptied.
    isHave = false;
    weapons.Reset();
}

void WeaponsPlatform::RecycleWeapon() {
    DelectWeapon();
    if (CombineController* ctl = CombineController::instance.Get()) ctl->CloseCompound();
}

// The new level comes from this place alone, so the caller must have checked that both match: two
// weapons of level 4 give level 5. Both places are emptied before the new model is built, which
// keeps the old one from sharing the slot with it.
void WeaponsPlatform::MergeWith(WeaponsPlatform& select) {
    select.DelectWeapon();
    DelectWeapon();
    CombineController* ctl = CombineController::instance.Get();
    if (ctl) ctl->CombineWeapon(level + 1);
    CreateWeapon(level + 1);
    if (ctl) ctl->CloseCompound();
    if (EffectManager* fx = EffectManager::Existing())
        fx->Instantiate("MergeFlash", transform().position() + glm::vec3(0.0f, 0.4f, 0.0f),
                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void WeaponsPlatform::CombineWeapons(WeaponsPlatform& select) {
    MergeWith(select);
    Show2dImage(false);
}

// One half of an exchange: it overwrites weapons and level, so the caller has to read both sides
// before the first call. isHave is not touched, which suits two places that both hold a weapon.
void WeaponsPlatform::SwopWeapons(engine::ObjectRef model, int lv) {
    if (engine::GameObject* obj = model.Get()) {
        obj->transform().SetParent(&gameObject(), false);
        obj->transform().SetLocalPosition(glm::vec3(0.0f));
        obj->transform().SetLocalScale(glm::vec3(1.0f));
        obj->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    weapons = model;
    level = lv;
    IsShowUI(true);
    if (CombineController* ctl = CombineController::instance.Get()) ctl->CloseCompound();
    Show2dImage(false);
}

void WeaponsPlatform::PlayCommon() {
    PlayImageAni(1);
}

void WeaponsPlatform::PlayImageAni(int idx) {
    board::SetTrigger(imageAni, idx == 1 ? "show" : idx == 2 ? "select" : "equip");
}

void WeaponsPlatform::PlayImageCompound(int lv) {
    if (HoldsWeapon() && level == lv) {
        // A tip from TipsCompound may still be running; its 3 s timer would switch this highlight
        // off too early.
        CancelInvoke("CancelCompound");
        PlayImageAni(2);
    } else {
        PlayCommon();
    }
}

void WeaponsPlatform::TipsCompound() {
    PlayImageAni(2);
    Invoke("CancelCompound", 3.0f, [this] { CancelCompound(); });
}

void WeaponsPlatform::CancelCompound() {
    PlayCommon();
}

void WeaponsPlatform::Show2dImage(bool isshow) {
    engine::GameObject* model = weapons.Get();
    // Swapping the forms needs both children, so an empty slot or a model with fewer than two is
    // left alone.
    if (!model || model->transform().childCount() < 2) return;
    model->transform().GetChild(0)->SetActive(isshow);
    model->transform().GetChild(1)->SetActive(!isshow);
}

}  // namespace vantrel
