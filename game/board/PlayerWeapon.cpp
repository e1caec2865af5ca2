/*
 * Ties the soldier on a firing position to the FireSystem on the same object: orders such as
 * ChangeWeapon and StartFire are passed on to it, and its shot event comes back as an animation
 * trigger. Two methods are bound for the animator to call: TiaoYueOver starts the fire, and
 * AngleTZ straightens the held model and moves the fire system's muzzle onto it. Update pays the
 * weapon's gold while the fire system reports firing. The fire system is looked up in Awake, so an
 * order given earlier does nothing.
 */
#include "game/board/PlayerWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/BoardLinks.h"
#include "game/board/BoardUi.h"
#include "game/board/WeaponsPlatform.h"
#include "game/combat/FireSystem.h"
#include "game/data/GameAllData.h"
#include "game/data/WeaponGold.h"

namespace vantrel {

void PlayerWeapon::Awake() {
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    fireSystem = gameObject().GetComponent<FireSystem>();
    // The listener is filed under this, the key OnDestroy removes it by. The lambda holds a bare
    // pointer, so it must not outlive the component.
    if (FireSystem* fs = fireSystem.Get()) fs->OnFrieEvent.Add(this, [this](int lv) { Frie(lv); });
    animator = gameObject().GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) {
        a->BindMethod("TiaoYueOver", *this, [this] { TiaoYueOver(); });
        a->BindMethod("AngleTZ", *this, [this] { AngleTZ(); });
    }
}

void PlayerWeapon::Update() {
    time += world().time().deltaTime;
    // The timer restarts at zero and drops the remainder: with frames of 0.3 s it pays at 1.2 s.
    // It also runs while the soldier is idle, so the first payment can come sooner than a second
    // after firing begins.
    if (time <= 1.0f) return;
    time = 0.0f;
    if (!IsFiring() || !zuanShiGouMai) return;
    auto row = zuanShiGouMai->find(weaponLv);
    if (row == zuanShiGouMai->end()) return;
    BoardCounters* counters = CountersOf(world());
    if (!counters) return;
    const GoldCount output = GoldPerSecond(row->second);
    counters->AddMoneyJB(output, false);
    // The gold is already booked here; what follows just displays it, so a world without floats
    // still earns.
    if (BoardFloats* floats = FloatsOf(world())) {
        const BoardHud* hud = HudOf(world());
        const float multiple = static_cast<float>(hud ? hud->GoldMultiple() : 1);
        // Neighbouring soldiers stand closer than their figures are wide: every other one
        // shows its figure higher.
        float lift = 2.4f;
        // The slot number comes from the parent: nameId 3 lifts the figure to 3.2, nameId 4 leaves
        // it at 2.4, as does a parent that is no WeaponsPlatform.
        if (engine::GameObject* parent = transform().parent())
            if (const auto* pos = parent->GetComponent<WeaponsPlatform>())
                lift += 0.8f * static_cast<float>(pos->nameId % 2);
        floats->ShowGain(output * multiple, transform().position() + glm::vec3(0.0f, lift, 0.0f),
                         0.7f);
    }
}

void PlayerWeapon::SetState(const std::string& name) {
    if (name == "gongji" || name == "tiaoyue" || name == "xingzou")
        board::SetTrigger(animator, name);
    else
        board::SetTrigger(animator, "daiji");
}

void PlayerWeapon::TiaoYueOver() {
    // The weapon may have left the hand in the meantime; an empty hand must not start firing.
    engine::GameObject* hand = weaponParent.Get();
    if (hand && hand->transform().childCount() > 0) StartFire();
}

void PlayerWeapon::AngleTZ() {
    try {
        transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        engine::GameObject* hand = weaponParent.Get();
        if (!hand || hand->transform().childCount() == 0) {
            engine::log::Error().error("AngleTZ error!");
            return;
        }
        engine::GameObject* model = hand->transform().GetChild(0);
        if (model->transform().childCount() == 0) throw std::runtime_error("no held form");
        engine::GameObject* held = model->transform().GetChild(0);
        // This sets the world rotation, so the held form ends up level whatever the hand's pose.
        // It has to come before the position of Wq_qk is read, because turning the form moves that
        // point.
        held->transform().SetRotation(glm::quat(1, 0, 0, 0));
        engine::GameObject* muzzle = held->Find("Wq_qk");
        if (!muzzle) throw std::runtime_error("no Wq_qk");
        PlaceMuzzle(muzzle->transform().position());
    } catch (...) {
        // An empty hand is logged and ends quietly above, while a model lacking its held form or
        // Wq_qk is logged here and the exception goes on to the caller.
        engine::log::Error().error("AngleTZ error!");
        throw;
    }
}

void PlayerWeapon::Frie(int /*lv*/) {
    SetState("gongji");
}

void PlayerWeapon::OnDestroy() {
    if (FireSystem* fs = fireSystem.Get()) fs->OnFrieEvent.Remove(this);
}

void PlayerWeapon::ChangeWeapon(int weaponId) {
    if (FireSystem* fs = fireSystem.Get()) fs->OnChangeWeapon(weaponId);
}

void PlayerWeapon::CeaseFire() {
    if (FireSystem* fs = fireSystem.Get()) fs->OnCeaseFrie();
}

void PlayerWeapon::StartFire() {
    if (FireSystem* fs = fireSystem.Get()) fs->OnFrie();
}

void PlayerWeapon::SpeedUp(float seconds) {
    if (FireSystem* fs = fireSystem.Get()) fs->SuperState(seconds);
}

void PlayerWeapon::PlaceMuzzle(glm::vec3 worldPosition) {
    if (FireSystem* fs = fireSystem.Get())
        if (engine::GameObject* m = fs->muzzle.Get()) m->transform().SetPosition(worldPosition);
}

bool PlayerWeapon::IsFiring() const {
    const FireSystem* fs = fireSystem.Get();
    return fs && fs->onFrie;
}

}  // namespace vantrel
