#include "game/combat/FireSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/AimMath.h"
#include "game/combat/ShootEffect.h"
#include "game/core/GameLayer.h"
#include "game/data/ConfigText.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/services/AudioManager.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace vantrel {

namespace {

MonsterBase* MonsterOf(engine::GameObject* obj) {
    return obj ? obj->GetComponentInParent<MonsterBase>() : nullptr;
}

}  // namespace

FireSystem::FireSystem() = default;
FireSystem::FireSystem(const FireSystem& other) = default;
FireSystem::~FireSystem() = default;

void FireSystem::Awake() {
    if (!context) context = std::make_unique<ShootEffectContext>(*this);
    if (!muzzle.Get()) muzzle = gameObject().Find("Muzzle");
}

void FireSystem::Start() {
    EnsureTable();
    if (range <= 0.0f) range = static_cast<float>(CombatTuning("fireRange", 40.0));
}

void FireSystem::EnsureTable() {
    if (WeaponDic.empty()) WeaponDic = LoadWeaponInfo();
}

const WeaponInfo& FireSystem::CurrentRecord() const {
    auto it = WeaponDic.find(std::to_string(weaponId));
    if (it != WeaponDic.end()) return it->second;
    it = WeaponDic.find("1000");
    if (it != WeaponDic.end()) return it->second;
    static const WeaponInfo fallback = DefaultWeaponInfo();
    return fallback;
}

void FireSystem::OnChangeWeapon(int id) {
    // Callers may change the weapon in the frame the component was made, before it started.
    EnsureTable();
    if (!context) context = std::make_unique<ShootEffectContext>(*this);
    weaponId = WeaponDic.count(std::to_string(id)) ? id : 1000;
    const WeaponInfo& record = CurrentRecord();
    fireRate = static_cast<float>(record.fireRate);
    context->ChangeEffect(record);
    if (superState) {
        fireRate = static_cast<float>(record.fireRate2);
        context->SuperState(true, record);
    }
}

void FireSystem::SuperState(float duration) {
    EnsureTable();
    superTime = duration;
    superState = true;
    const WeaponInfo& record = CurrentRecord();
    context->SuperState(true, record);
    fireRate = static_cast<float>(record.fireRate2);
}

void FireSystem::SuperOver() {
    superState = false;
    const WeaponInfo& record = CurrentRecord();
    context->SuperState(false, record);
    fireRate = static_cast<float>(record.fireRate);
}

void FireSystem::Update() {
    const float dt = time().deltaTime;
    bool shot = false;
    if (onFrie) {
        Aim();
        if (onFrie && aimOver && fireTiming > 1.0f / fireRate) {
            MonsterBase* aimed = target.Get();
            context->Shoot(aimed ? &aimed->transform() : nullptr);
            if (AudioManager* audio = AudioManager::Existing()) audio->Play(CurrentRecord().audio);
            OnFrieEvent.Invoke(weaponId);
            fireTiming = 0.0f;
            shot = true;
        }
    }
    if (!shot) fireTiming += dt;
    if (superState) {
        if (superTime <= 0.0f)
            SuperOver();
        else
            superTime -= dt;
    }
    timing += 1.0f;
}

void FireSystem::Aim() {
    engine::Transform& weapon = transform();
    MonsterBase* current = target.Get();
    if (current && current->state == MonsterState::Move) {
        engine::GameObject* muzzleObj = muzzle.Get();
        const glm::vec3 muzzlePos =
            muzzleObj ? muzzleObj->transform().position() : weapon.position();
        const glm::vec3 pivot = muzzlePos - weapon.forward() * 4.0f;
        const glm::vec3 targetPos = current->transform().position();
        const glm::vec3 d = glm::vec3(targetPos.x, pivot.y, targetPos.z) - pivot;
        const glm::quat look = LookRotation(d);
        if (glm::dot(weapon.forward(), d) > 0.999f) {
            weapon.SetRotation(look);
            if (muzzleObj) {
                glm::vec3 aimPoint = targetPos;
                if (const engine::Collider* c = current->col.Get()) aimPoint = c->bounds().center;
                const glm::vec3 pitch = engine::QuatToEuler(LookRotation(aimPoint - muzzlePos));
                muzzleObj->transform().SetLocalEulerAngles(glm::vec3(pitch.x, 0.0f, 0.0f));
            }
            aimOver = true;
        } else {
            weapon.SetRotation(glm::slerp(weapon.rotation(), look, std::clamp(timing, 0.0f, 1.0f)));
            aimOver = false;
        }
        return;
    }
    MonsterManager* manager = MonsterManager::Existing();
    if (!manager || manager->NoneAlive()) {
        aimOver = false;
        return;
    }
    const glm::vec3 origin = weapon.position();
    // One pass over the list: the nearest monster for the fallback, and the bounds of those
    // a cast could return. A cast whose swept box meets none of them cannot find a target,
    // so it is not cast; most frames without a target then cast nothing.
    MonsterBase* nearest = nullptr;
    float best = range * range;
    castable_.clear();
    bool unknownShape = false;
    manager->ForEachLive([&](MonsterBase& m) {
        const glm::vec3 delta = m.transform().position() - origin;
        const float d2 = glm::dot(delta, delta);
        if (d2 < best) {
            best = d2;
            nearest = &m;
        }
        if (m.state != MonsterState::Move) return;
        const engine::Collider* c = m.col.Get();
        if (c && c->enabled())
            castable_.push_back(c->bounds());
        else
            unknownShape = true;
    });
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    // The first cast used to bring physics up to date here; keep that moment even when no
    // cast is needed, so the simulation sees its bodies placed at the same points of the frame.
    if (physics) physics->SyncTransforms();
    if (physics && (unknownShape || !castable_.empty())) {
        const uint32_t mask = GameLayer::Mask(GameLayer::Monster);
        constexpr float kRadius = 2.0f;
        constexpr float kSlack = 0.1f;  // collision margins around the shapes
        for (int k = 0; k < 2; ++k) {
            const float offset = 4.0f * static_cast<float>(k);
            const float reach = (range - 4.0f) / static_cast<float>(k + 1);
            for (float side : {1.0f, -1.0f}) {
                const glm::vec3 from = origin + glm::vec3(side * offset, 0.0f, 0.0f);
                const float pad = kRadius + kSlack;
                const glm::vec3 lo = from - glm::vec3(pad);
                const glm::vec3 hi = from + glm::vec3(pad, pad, pad + std::max(reach, 0.0f));
                const bool mayHit =
                    unknownShape ||
                    std::any_of(castable_.begin(), castable_.end(), [&](const engine::Bounds& b) {
                        const glm::vec3 bl = b.min(), bh = b.max();
                        return bl.x <= hi.x && bh.x >= lo.x && bl.y <= hi.y && bh.y >= lo.y &&
                               bl.z <= hi.z && bh.z >= lo.z;
                    });
                if (!mayHit) continue;
                engine::RaycastHit hit;
                if (!physics->SphereCast(from, kRadius, glm::vec3(0.0f, 0.0f, 1.0f), hit, reach,
                                         mask))
                    continue;
                MonsterBase* found = MonsterOf(hit.gameObject);
                if (found && found->state == MonsterState::Move) {
                    target = engine::Ref<MonsterBase>(found);
                    timing = 0.0f;
                    return;
                }
            }
        }
    }
    if (nearest) {
        target = engine::Ref<MonsterBase>(nearest);
        timing = 0.0f;
    } else {
        aimOver = false;
    }
}

}  // namespace vantrel
