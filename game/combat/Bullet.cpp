#include "game/combat/Bullet.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/lines/LineRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CoroutineManager.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/services/AudioManager.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

constexpr float kExplosionForce = 8000.0f;

glm::quat LookRotation(glm::vec3 dir) {
    if (glm::length(dir) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

// q and -q are the same orientation; the turn between two is the shorter of the two ways
// round, as slerp takes it.
float TurnDegrees(glm::quat from, glm::quat to) {
    glm::quat delta = glm::inverse(from) * to;
    if (delta.w < 0.0f) delta = -delta;
    return glm::degrees(glm::angle(delta));
}

namespace {

void ReturnToPool(engine::GameObject* obj) {
    if (!obj) return;
    if (ObjectPool* pool = ObjectPool::Existing()) pool->UnSpawn(obj);
}

PoolLease LeaseOf(const engine::GameObject& obj) {
    if (const ObjectPool* pool = ObjectPool::Existing()) return pool->LeaseOf(obj);
    return PoolLease{obj.handle(), 0};
}

void ReturnToPool(const PoolLease& lease) {
    if (ObjectPool* pool = ObjectPool::Existing()) pool->UnSpawnIfSameUse(lease);
}

MonsterBase* RandomLiveMonster(engine::World& world) {
    MonsterManager* manager = MonsterManager::Existing();
    if (!manager) return nullptr;
    const auto& list = manager->currentMonsterList;
    if (list.empty()) return nullptr;
    return manager->LiveAt(
        static_cast<std::size_t>(world.random().Range(0, static_cast<int>(list.size()))));
}

}  // namespace

// ---------------------------------------------------------------- Bullet

Bullet::Bullet(const Bullet& other)
    : engine::Component(other),
      EffectsOnCollision(other.EffectsOnCollision),
      Offset(other.Offset),
      DestroyTimeDelay(other.DestroyTimeDelay),
      UseWorldSpacePosition(other.UseWorldSpacePosition),
      UseFirePointRotation(other.UseFirePointRotation),
      damage(other.damage) {}

void Bullet::Spawn() {
    Suicide(DestroyTimeDelay + 0.5f);
}

void Bullet::Suicide(float lifeTime) {
    StartRoutine(Countdown(LeaseOf(gameObject()), lifeTime));
}

void Bullet::DelayedReturn(engine::ObjectRef object, float lifeTime) {
    if (const engine::GameObject* obj = object.Get())
        StartRoutine(Countdown(LeaseOf(*obj), lifeTime));
}

engine::Routine Bullet::Countdown(PoolLease lease, float lifeTime) {
    while (lifeTime > 0.0f) {
        lifeTime -= 1.0f;
        co_await engine::Wait(1.0f);
    }
    ReturnToPool(lease);
}

void Bullet::SpawnHitEffect(const engine::GameObject& effectTemplate, glm::vec3 point,
                            glm::vec3 normal) {
    engine::GameObject* effect = ObjectPool::Instance().Spawn(effectTemplate);
    engine::Transform& t = effect->transform();
    t.SetPosition(point + normal * Offset);
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.LookAt(UseFirePointRotation ? transform().position() : point + normal);
    if (!UseWorldSpacePosition) t.SetParent(&gameObject());
    const PoolLease lease = LeaseOf(*effect);
    CoroutineManager::Instance().Invoke([lease] { ReturnToPool(lease); }, DestroyTimeDelay);
}

void Bullet::Splash(glm::vec3 centre, float radius, bool throwDead) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return;
    const uint32_t mask = engine::LayerMask::GetMask({"Monster"});
    physics->OverlapSphere(centre, radius, overlaps, mask);
    for (engine::Collider* c : overlaps) {
        engine::GameObject& obj = c->gameObject();
        if (!obj.CompareTag("Monster")) continue;
        MonsterBase* monster = obj.GetComponentInParent<MonsterBase>();
        if (!monster) continue;
        monster->Hit(damage);
        if (throwDead && monster->Hp() <= 0) {
            if (engine::Rigidbody* body = monster->rig.Get()) {
                body->SetUseGravity(true);
                body->AddExplosionForce(kExplosionForce, centre, radius, 1.0f,
                                        engine::ForceMode::Force);
            }
        }
    }
}

// ---------------------------------------------------------------- NormalBullet

void NormalBullet::Start() {
    part = engine::Ref<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
}

void NormalBullet::OnParticleCollision(engine::GameObject& other) {
    if (engine::ParticleSystem* ps = part.Get())
        ps->GetCollisionEvents(other, collisionEvents);
    else
        collisionEvents.clear();
    OnParticleHits(other);
}

void NormalBullet::OnParticleHits(engine::GameObject& other) {
    const std::size_t n = collisionEvents.size();
    for (std::size_t i = 0; i < n; ++i) {
        const engine::GameObject* effect = nullptr;
        if (other.CompareTag("Monster") && EffectsOnCollision.size() > 0)
            effect = EffectsOnCollision[0].Get();
        else if (other.CompareTag("StoneRoad") && EffectsOnCollision.size() > 2)
            effect = EffectsOnCollision[2].Get();
        if (effect)
            SpawnHitEffect(*effect, collisionEvents[0].intersection, collisionEvents[0].normal);
        if (other.CompareTag("Monster"))
            if (MonsterBase* monster = other.GetComponentInParent<MonsterBase>())
                monster->Hit(damage);
    }
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
}

// ---------------------------------------------------------------- ExplodeBullet

ExplodeBullet::ExplodeBullet(const ExplodeBullet& other)
    : Bullet(other), SplashRadius(other.SplashRadius), explodeAudio(other.explodeAudio) {}

void ExplodeBullet::Start() {
    part = engine::Ref<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
}

void ExplodeBullet::OnParticleCollision(engine::GameObject& other) {
    if (engine::ParticleSystem* ps = part.Get())
        ps->GetCollisionEvents(other, collisionEvents);
    else
        collisionEvents.clear();
    OnParticleHits(other);
}

void ExplodeBullet::OnParticleHits(engine::GameObject&) {
    if (collisionEvents.empty()) {
        DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
        return;
    }
    for (const ParticleHit& hit : collisionEvents) {
        for (const engine::ObjectRef& ref : EffectsOnCollision)
            if (const engine::GameObject* effect = ref.Get())
                SpawnHitEffect(*effect, hit.intersection, hit.normal);
        center = hit.intersection;
    }
    if (explodeAudio)
        if (AudioManager* audio = AudioManager::Existing()) audio->Play(*explodeAudio);
    const glm::vec3 c = collisionEvents[0].intersection;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (physics) {
        const uint32_t mask = engine::LayerMask::GetMask({"Monster"});
        physics->OverlapSphere(c, SplashRadius, overlaps, mask);
        for (engine::Collider* col : overlaps) {
            engine::GameObject& obj = col->gameObject();
            if (!obj.CompareTag("Monster")) continue;
            if (MonsterBase* monster = obj.GetComponentInParent<MonsterBase>()) {
                monster->Hit(damage);
                AfterHit(*monster, c);
            }
        }
    }
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
}

void ExplodeBullet::AfterHit(MonsterBase& monster, glm::vec3 centre) {
    if (monster.Hp() > 0) return;
    if (engine::Rigidbody* body = monster.rig.Get()) {
        body->SetUseGravity(true);
        body->AddExplosionForce(kExplosionForce, centre, SplashRadius, 1.0f,
                                engine::ForceMode::Force);
    }
}

void AbsorbExplodeBullet::AfterHit(MonsterBase& monster, glm::vec3) {
    engine::Ref<MonsterBase> ref(&monster);
    engine::Ref<AbsorbExplodeBullet> self(this);
    const float period = time().deltaTime;
    CoroutineManager::Instance().Repeat(
        [ref, self] {
            MonsterBase* m = ref.Get();
            AbsorbExplodeBullet* b = self.Get();
            if (!m || !b || b->collisionEvents.empty()) return;
            const glm::vec3 p = b->collisionEvents[0].intersection;
            engine::Transform& t = m->transform();
            t.SetPosition(t.position() + (p - t.position()) * m->time().deltaTime);
        },
        90, period);
}

// ---------------------------------------------------------------- CollisionBullet

CollisionBullet::CollisionBullet(const CollisionBullet& other)
    : Bullet(other), bulletSpeed(other.bulletSpeed), MuzzleFlare(other.MuzzleFlare) {}

void CollisionBullet::Awake() {
    rig = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
}

void CollisionBullet::UnSpawn() {
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
}

void CollisionBullet::ResetBullet() {
    if (const engine::GameObject* flare = MuzzleFlare.Get()) {
        engine::GameObject* copy = ObjectPool::Instance().Spawn(*flare);
        copy->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    }
    DelayedReturn(gameObject().ref(), DestroyTimeDelay + 0.5f);
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(transform().forward() * bulletSpeed);
}

void CollisionBullet::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (other && !collision.contacts.empty()) {
        const engine::ContactPoint& contact = collision.contacts[0];
        const engine::GameObject* effect = nullptr;
        if (other->CompareTag("Monster") && EffectsOnCollision.size() > 0)
            effect = EffectsOnCollision[0].Get();
        else if (other->CompareTag("StoneRoad") && EffectsOnCollision.size() > 2)
            effect = EffectsOnCollision[2].Get();
        if (effect) SpawnHitEffect(*effect, contact.point, contact.normal);
    }
    if (other && other->CompareTag("Monster")) {
        if (MonsterBase* monster = other->GetComponentInParent<MonsterBase>()) monster->Hit(damage);
        damage = 0;
    }
    ReturnToPool(&gameObject());
}

// ---------------------------------------------------------------- CyclotronBullet

CyclotronBullet::CyclotronBullet(const CyclotronBullet& other)
    : Bullet(other),
      bulletSpeed(other.bulletSpeed),
      turn(other.turn),
      turnSpaceRadius(other.turnSpaceRadius),
      turnSpaceCenter(other.turnSpaceCenter),
      LaunchForce(other.LaunchForce),
      SplashRadius(other.SplashRadius) {}

void CyclotronBullet::Awake() {
    rig = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
}

void CyclotronBullet::Spawn() {
    Bullet::Spawn();
    shouldFocusOnTarget = false;
}

void CyclotronBullet::UnSpawn() {
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
    shouldFocusOnTarget = false;
}

void CyclotronBullet::ResetBullet(const WeaponInfo&) {
    engine::Random& random = world().random();
    glm::vec3 inside;
    do {
        inside = glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                           random.Range(-1.0f, 1.0f));
    } while (glm::dot(inside, inside) > 1.0f);
    turnPosition = turnSpaceCenter + inside * turnSpaceRadius;
    transform().LookAt(turnPosition);
    const glm::vec3 toTurn = turnPosition - transform().position();
    if (engine::Rigidbody* body = rig.Get(); body && glm::length(toTurn) > 1e-6f)
        body->AddForce(glm::normalize(toTurn) * LaunchForce, engine::ForceMode::Impulse);
    Invoke("ShouldFocusOnTarget", 0.5f, [this] { ShouldFocusOnTarget(); });
}

void CyclotronBullet::FixedUpdate() {
    if (!shouldFocusOnTarget) return;
    engine::Rigidbody* body = rig.Get();
    if (!body) return;
    glm::vec3 aim{};
    bool haveAim = false;
    engine::GameObject* current = target.Get();
    if (current && current->activeInHierarchy()) {
        aim = current->transform().position();
        haveAim = true;
    } else if (MonsterBase* picked = RandomLiveMonster(world())) {
        target = picked->gameObject().ref();
        aim = picked->transform().position();
        haveAim = true;
    }
    glm::quat rotation = transform().rotation();
    if (haveAim) {
        const glm::quat desired = LookRotation(aim - transform().position());
        const float angle = TurnDegrees(rotation, desired);
        const float t = angle <= turn || angle < 1e-4f ? 1.0f : turn / angle;
        rotation = glm::slerp(rotation, desired, t);
        body->MoveRotation(rotation);
        // The steering alone turns a homing missile; a spin left by a graze would outturn it.
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    body->SetVelocity(rotation * glm::vec3(0.0f, 0.0f, 1.0f) * bulletSpeed);
}

void CyclotronBullet::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.contacts.empty()) {
        const engine::ContactPoint& contact = collision.contacts[0];
        for (const engine::ObjectRef& ref : EffectsOnCollision)
            if (const engine::GameObject* effect = ref.Get())
                SpawnHitEffect(*effect, contact.point, contact.normal);
        Splash(contact.point, SplashRadius, true);
    }
    ReturnToPool(&gameObject());
}

// ---------------------------------------------------------------- LaserBullet

LaserBullet::LaserBullet(const LaserBullet& other)
    : Bullet(other), widthMax(other.widthMax), AppearSpeed(other.AppearSpeed) {}

void LaserBullet::Awake() {
    engine::LineRenderer* renderer = gameObject().GetComponent<engine::LineRenderer>();
    if (!renderer) {
        // A beam without its line still needs the two points its damage is cast along.
        renderer = gameObject().AddComponent<engine::LineRenderer>();
    }
    if (renderer->positionCount() < 2) renderer->SetPositionCount(2);
    renderer->widthMultiplier = 0.0f;
    line = engine::Ref<engine::LineRenderer>(renderer);
}

void LaserBullet::Update() {
    if (!isRun && appearProgress <= 0.0f) {
        gameObject().SetActive(false);
        return;
    }
    const float step = time().deltaTime * AppearSpeed;
    appearProgress = std::clamp(appearProgress + (isRun ? step : -step), 0.0f, 1.0f);
    if (engine::LineRenderer* renderer = line.Get())
        renderer->widthMultiplier = appearProgress * widthMax;
    if (heat <= 0.0f)
        isRun = false;
    else
        heat -= time().deltaTime;
}

void LaserBullet::Fire() {
    isRun = true;
    heat = 0.2f;
    Damage();
}

void LaserBullet::Damage() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return;
    const engine::LineRenderer* renderer = line.Get();
    if (!renderer) return;
    const glm::vec3 from = renderer->GetPosition(0);
    const glm::vec3 dir = renderer->GetPosition(1) - from;
    if (glm::length(dir) < 1e-6f) return;
    const uint32_t mask = engine::LayerMask::GetMask({"Monster"});
    physics->SphereCastAll(from, widthMax / 20.0f, dir, hits, 50.0f, mask);
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.gameObject || !hit.gameObject->CompareTag("Monster")) continue;
        MonsterBase* monster = hit.gameObject->GetComponentInParent<MonsterBase>();
        if (!monster) continue;
        monster->Hit(damage);
        for (const engine::ObjectRef& ref : EffectsOnCollision) {
            const engine::GameObject* prefab = ref.Get();
            if (!prefab) continue;
            engine::GameObject* effect = ObjectPool::Instance().Spawn(*prefab);
            engine::Transform& t = effect->transform();
            t.SetPosition(hit.point + hit.normal * Offset);
            t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            t.LookAt(UseFirePointRotation ? transform().position() : hit.point + hit.normal);
            if (!UseWorldSpacePosition) t.SetParent(&gameObject());
            DelayedReturn(effect->ref(), DestroyTimeDelay);
        }
    }
}

// ---------------------------------------------------------------- LaserLightningBullet

LaserLightningBullet::LaserLightningBullet(const LaserLightningBullet& other)
    : Bullet(other),
      linghtnings(other.linghtnings),
      jumpNumber(other.jumpNumber),
      jumpNumberMax(other.jumpNumberMax) {}

void LaserLightningBullet::Awake() {
    jumpNumberMax = jumpNumber;
}

void LaserLightningBullet::Fire(engine::GameObject& startTarget, engine::GameObject& target,
                                const BigInt& dmg) {
    glm::vec3 s = startTarget.transform().position();
    if (const engine::Collider* c = startTarget.GetComponent<engine::Collider>())
        s = c->bounds().max() + glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 e = target.transform().position();
    if (const engine::Collider* c = target.GetComponent<engine::Collider>()) e = c->bounds().max();
    const glm::vec3 d = e - s;
    damage = dmg;
    Damage(target);
    const float yaw = engine::QuatToEuler(LookRotation(d)).y;
    lastBolt = {s + d / 2.0f, (yaw + 90.0f) * 0.017453292f, glm::length(d) * 1.4f};
    for (const engine::ObjectRef& ref : linghtnings) {
        const engine::GameObject* prefab = ref.Get();
        if (!prefab) continue;
        engine::GameObject* bolt = ObjectPool::Instance().Spawn(*prefab);
        bolt->transform().SetPosition(lastBolt.position);
        if (auto* ps = bolt->GetComponent<engine::ParticleSystem>()) {
            ps->main.startRotation = lastBolt.rotation;
            ps->main.startSize = lastBolt.size;
        }
    }
    if (jumpNumber > 0) Jump(target, dmg);
}

void LaserLightningBullet::Damage(engine::GameObject& target) {
    MonsterBase* monster = target.GetComponent<MonsterBase>();
    if (!monster) {
        engine::log::Error().error("闪电攻击的目标对象不存在");
        return;
    }
    monster->Hit(damage);
    for (const engine::ObjectRef& ref : EffectsOnCollision) {
        const engine::GameObject* prefab = ref.Get();
        if (!prefab) continue;
        engine::GameObject* effect = ObjectPool::Instance().Spawn(*prefab);
        engine::Transform& t = effect->transform();
        t.SetPosition(target.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
        t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t.LookAt(UseFirePointRotation ? transform().position() : target.transform().position());
        if (!UseWorldSpacePosition) t.SetParent(&gameObject());
        DelayedReturn(effect->ref(), DestroyTimeDelay);
    }
}

void LaserLightningBullet::Jump(engine::GameObject& start, const BigInt& dmg) {
    jumpNumber -= 1;
    MonsterManager* manager = MonsterManager::Existing();
    if (!manager || manager->NoneAlive()) return;
    MonsterBase* next = RandomLiveMonster(world());
    if (!next) return;
    engine::GameObject* copy = SpawnCopyOfSelf();
    LaserLightningBullet* link = copy->GetComponent<LaserLightningBullet>();
    if (!link) return;
    link->jumpNumber = jumpNumber;
    link->Fire(start, next->gameObject(), dmg);
}

engine::GameObject* LaserLightningBullet::SpawnCopyOfSelf() {
    ObjectPool& pool = ObjectPool::Instance();
    try {
        return pool.Spawn(gameObject());
    } catch (const std::runtime_error&) {
        // The links are pooled under their name; the first link that served as the copy source
        // went with its weapon model, so this live link takes its place.
        pool.RegisterSubPool(gameObject());
        return pool.Spawn(gameObject());
    }
}

// ---------------------------------------------------------------- LightningBullet

void LightningBullet::Start() {
    engine::ParticleSystem* ps = gameObject().GetComponent<engine::ParticleSystem>();
    theParticleSystem = engine::Ref<engine::ParticleSystem>(ps);
    if (!ps) return;
    mainModule = ps->main;
    particles.resize(static_cast<std::size_t>(std::max(0, ps->main.maxParticles)));
}

void LightningBullet::Update() {
    if (DestroyTimeDelay < timing) {
        if (engine::ParticleSystem* ps = theParticleSystem.Get()) ps->Stop();
        timing = 0.0f;
    }
    timing += time().deltaTime;
}

void LightningBullet::Fire(engine::GameObject& fireTarget) {
    timing = 0.0f;
    target = fireTarget.ref();
    if (engine::ParticleSystem* ps = theParticleSystem.Get()) ps->Play();
}

// ---------------------------------------------------------------- Suicide

void Suicide::Update() {
    if (timing < 0.0f) {
        ReturnToPool(&gameObject());
        return;
    }
    timing -= time().deltaTime;
}

}  // namespace vantrel
