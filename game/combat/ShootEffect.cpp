/*
 * Turns a weapon record into shots. ShootEffectContext holds one strategy, built by name through
 * Create, and passes Shoot and SuperState on to it. The strategies spawn pooled projectiles at the
 * muzzle, or keep a beam or chain object as the muzzle's child and reuse it from shot to shot.
 * Damage is held in damageData as a whole number and copied to the projectile at each shot, so a
 * state change affects later shots.
 */
#include "game/combat/ShootEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/lines/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "game/combat/CollisionBullet.h"
#include "game/combat/CyclotronBullet.h"
#include "game/combat/FireSystem.h"
#include "game/combat/LaserBullet.h"
#include "game/combat/LaserLightningBullet.h"
#include "game/core/CoroutineManager.h"
#include "game/core/ObjectPool.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

const char* const kNormal = "ShootEffect.Normal";
const char* const kCollision = "ShootEffect.CollisionShoot";
const char* const kLaser = "ShootEffect.Laser";
const char* const kLightning = "ShootEffect.LaserLightning";
const char* const kSwarm = "ShootEffect.Swarm";

// The fire system's own object stands in when the muzzle handle is empty, so callers get a
// non-null object.
engine::GameObject* MuzzleOf(FireSystem& fireSystem) {
    engine::GameObject* m = fireSystem.muzzle.Get();
    return m ? m : &fireSystem.gameObject();
}

// Spawn comes from the pool, so position and rotation are set anew at each use.
engine::GameObject* SpawnAt(const engine::GameObject& prefab, const engine::Transform& at) {
    engine::GameObject* obj = ObjectPool::Instance().Spawn(prefab);
    obj->transform().SetPositionAndRotation(at.position(), at.rotation());
    return obj;
}

engine::GameObject* ChildNamed(engine::GameObject& parent, const std::string& name) {
    // A child already marked for destruction still sits in the list; reusing it would lose the
    // beam or link when the destruction takes place.
    for (engine::GameObject* child : parent.transform().children())
        if (child->name() == name && !child->destroyRequested()) return child;
    return nullptr;
}

}  // namespace

// damageData is computed from the stored record, not from the moved-from parameter; this relies on
// weaponInfoData being declared first in the class.
ShootEffect::ShootEffect(WeaponInfo record)
    : weaponInfoData(std::move(record)), damageData(Truncate(weaponInfoData.damage)) {}

void ShootEffect::SuperState(bool on) {
    damageData = Truncate(on ? weaponInfoData.damage2 : weaponInfoData.damage);
}

BigInt ShootEffect::Truncate(double damage) {
    // Infinity and NaN have no integer value, so they count as 0 damage. Finite values lose their
    // fraction toward zero: 7.9 becomes 7 and -7.9 becomes -7.
    if (!std::isfinite(damage)) return 0;
    return BigInt(std::trunc(damage));
}

engine::ObjectRef ShootEffect::LoadTemplate(const std::string& name) {
    engine::World* world = engine::World::Current();
    // Templates come from the current world's resources, so a strategy built without a world gets
    // an empty handle.
    if (!world) return {};
    return engine::ObjectRef(world->resources().LoadTemplate("bullet/" + name));
}

std::unique_ptr<ShootEffect> ShootEffect::Create(const std::string& name,
                                                 const WeaponInfo& record) {
    if (name == kNormal) return std::make_unique<shoot::Normal>(record);
    if (name == kCollision) return std::make_unique<shoot::CollisionShoot>(record);
    if (name == kLaser) return std::make_unique<shoot::Laser>(record);
    if (name == kLightning) return std::make_unique<shoot::LaserLightning>(record);
    if (name == kSwarm) return std::make_unique<shoot::Swarm>(record);
    // The message names the weapon id, so a bad effect text can be traced to its table row.
    throw std::invalid_argument("weapon " + record.id + ": no shot strategy named \"" + name +
                                "\"");
}

namespace shoot {

Normal::Normal(const WeaponInfo& record)
    : ShootEffect(record), bulletTemplate(LoadTemplate(record.bullet)) {}

void Normal::Shoot(FireSystem& fireSystem, engine::Transform*) {
    const engine::GameObject* prefab = bulletTemplate.Get();
    // A missing template throws here, whereas CollisionShoot and Swarm quietly skip the shot.
    if (!prefab)
        throw std::runtime_error("no projectile template \"bullet/" + weaponInfoData.bullet + "\"");
    engine::GameObject* obj = SpawnAt(*prefab, MuzzleOf(fireSystem)->transform());
    if (Bullet* bullet = obj->GetComponent<Bullet>()) bullet->damage = damageData;
    if (auto* ps = obj->GetComponent<engine::ParticleSystem>()) ps->Play();
}

CollisionShoot::CollisionShoot(const WeaponInfo& record)
    : ShootEffect(record), bulletTemplate(LoadTemplate(record.bullet)) {}

void CollisionShoot::Shoot(FireSystem& fireSystem, engine::Transform*) {
    const engine::GameObject* prefab = bulletTemplate.Get();
    if (!prefab) return;
    engine::GameObject* obj = SpawnAt(*prefab, MuzzleOf(fireSystem)->transform());
    if (CollisionBullet* bullet = obj->GetComponent<CollisionBullet>()) {
        bullet->damage = damageData;
        // The pooled bullet may have flown before, so it is reset on each shot, after its damage
        // is set.
        bullet->ResetBullet();
    }
}

Laser::Laser(const WeaponInfo& record)
    : ShootEffect(record), laserTemplate(LoadTemplate(record.bullet)), laserName(record.bullet) {}

// Shoot finds its beam by laserName, so changing the name makes the next shot look for a different
// child of the muzzle.
void Laser::SuperState(bool on) {
    ShootEffect::SuperState(on);
    laserName = on ? weaponInfoData.bullet2 : weaponInfoData.bullet;
}

void Laser::Shoot(FireSystem& fireSystem, engine::Transform* target) {
    engine::GameObject* m = MuzzleOf(fireSystem);
    // The beam is created on the first shot under a given name and found again on later ones.
    engine::GameObject* beam = ChildNamed(*m, laserName);
    if (!beam) {
        const engine::GameObject* prefab = laserTemplate.Get();
        if (!prefab)
            throw std::runtime_error("no beam template \"bullet/" + weaponInfoData.bullet + "\"");
        beam = m->world().Instantiate(*prefab, m->transform().position(), m->transform().rotation(),
                                      m);
        // The name is what ChildNamed searches for; without it each shot would add another beam.
        beam->SetName(laserName);
    }
    const glm::vec3 s = m->transform().position() - glm::vec3(0.0f, 0.1f, 0.0f);
    glm::vec3 dir = (target ? target->position() : s + m->transform().forward()) - s;
    // Normalizing a near-zero vector would yield NaN, so a target on top of the start point gives
    // the +Z direction instead.
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 e = s + dir * 50.0f;
    beam->SetActive(true);
    LaserBullet* laser = beam->GetComponent<LaserBullet>();
    if (!laser) throw std::runtime_error("beam \"" + laserName + "\" has no LaserBullet");
    engine::LineRenderer* line = laser->line.Get();
    if (!line) throw std::runtime_error("beam \"" + laserName + "\" has no line renderer");
    line->SetPositionCount(2);
    line->SetPosition(0, s);
    // The end takes the start's height, which keeps the beam level. A target above or below
    // shortens it: direction (0, -0.6, 0.8) times 50 leaves a horizontal length of 40.
    line->SetPosition(1, glm::vec3(e.x, s.y, e.z));
    laser->damage = damageData;
    laser->isRun = true;
    laser->heat = 0.2f;
    // Called last, once the line, damage and run state describe this shot.
    laser->Damage();
}

LaserLightning::LaserLightning(const WeaponInfo& record)
    : ShootEffect(record), laserTemplate(LoadTemplate(record.bullet)), laserName(record.bullet) {}

void LaserLightning::SuperState(bool on) {
    ShootEffect::SuperState(on);
    laserName = on ? weaponInfoData.bullet2 : weaponInfoData.bullet;
}

void LaserLightning::Shoot(FireSystem& fireSystem, engine::Transform* target) {
    engine::GameObject* m = MuzzleOf(fireSystem);
    engine::GameObject* link = ChildNamed(*m, laserName);
    if (!link) {
        const engine::GameObject* prefab = laserTemplate.Get();
        if (!prefab)
            throw std::runtime_error("no chain template \"bullet/" + weaponInfoData.bullet + "\"");
        link = m->world().Instantiate(*prefab, m->transform().position(), m->transform().rotation(),
                                      m);
        link->SetName(laserName);
    }
    LaserLightningBullet* chain = link->GetComponent<LaserLightningBullet>();
    if (!chain) throw std::runtime_error("link \"" + laserName + "\" has no LaserLightningBullet");
    // Checked after the link is in place, so a shot without a target still creates the link but
    // strikes nothing.
    if (!target) return;
    // The previous chain used up the count on this reused link.
    chain->jumpNumber = chain->jumpNumberMax;
    chain->damage = damageData;
    chain->Fire(*m, target->gameObject(), damageData);
}

Swarm::Swarm(const WeaponInfo& record) : ShootEffect(record) {
    state->bulletTemplate = LoadTemplate(record.bullet);
    state->damage = damageData;
    state->record = record;
}

void Swarm::SuperState(bool on) {
    ShootEffect::SuperState(on);
    // Salvos already running share this state, so their remaining launches use the new damage too.
    state->damage = damageData;
    if (on) state->bulletTemplate = LoadTemplate(weaponInfoData.bullet2);
}

void Swarm::Shoot(FireSystem& fireSystem, engine::Transform*) {
    state->muzzle = engine::ObjectRef(MuzzleOf(fireSystem));
    if (!state->bulletTemplate.Get()) return;
    // The task holds the state rather than this strategy, which ChangeEffect may destroy before
    // the last launch. Overlapping salvos of one strategy read the same muzzle and damage.
    std::shared_ptr<State> shared = state;
    CoroutineManager::Instance().Repeat([shared] { Launch(*shared); }, 6, 0.1f);
}

void Swarm::Launch(const State& s) {
    const engine::GameObject* prefab = s.bulletTemplate.Get();
    const engine::GameObject* m = s.muzzle.Get();
    // Template and muzzle are looked up at each launch, since either may have gone after the salvo
    // began.
    if (!prefab || !m) return;
    engine::GameObject* obj = SpawnAt(*prefab, m->transform());
    if (CyclotronBullet* missile = obj->GetComponent<CyclotronBullet>()) {
        missile->damage = s.damage;
        missile->ResetBullet(s.record);
    }
}

}  // namespace shoot

// Starts with the default record, so a strategy exists before a weapon is chosen.
ShootEffectContext::ShootEffectContext(FireSystem& owner)
    : shootEffectName(kNormal),
      shootEffect(ShootEffect::Create(kNormal, DefaultWeaponInfo())),
      playerFireSystem(&owner) {}

void ShootEffectContext::ChangeEffect(const WeaponInfo& record) {
    shootEffectName = record.effect;
    shootEffect = ShootEffect::Create(record.effect, record);
}

void ShootEffectContext::ChangeEffect2(const WeaponInfo& record) {
    shootEffectName = record.effect2;
    shootEffect = ShootEffect::Create(record.effect2, record);
}

// Rebuilds the strategy only when the wanted name differs from the current one. The comparison
// does not notice a different record under the same name, so a weapon change has to go through
// ChangeEffect first.
void ShootEffectContext::SuperState(bool on, const WeaponInfo& record) {
    if (on && shootEffectName != record.effect2) ChangeEffect2(record);
    if (!on && shootEffectName != record.effect) ChangeEffect(record);
    // Needed after a rebuild as well: a new strategy starts with the normal damage, and this call
    // selects damage2 when on is true.
    shootEffect->SuperState(on);
}

void ShootEffectContext::Shoot(engine::Transform* target) {
    FireSystem* owner = playerFireSystem.Get();
    if (owner && shootEffect) shootEffect->Shoot(*owner, target);
}

}  // namespace vantrel
