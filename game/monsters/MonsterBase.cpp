/*
 * Carries a pooled monster from spawn to death and back. Spawn parks it and sets timers; WakeUp
 * then sets the Move state that Update waits for, while Initialization gives it hit points and a
 * place on the road. Hit lowers the hit points and calls Die once they reach 0, and Die tells the
 * MonsterManager. WalkingMonster adds the clips and the delayed return to the pool, where the next
 * Spawn undoes what Die did to the body, collider and layer.
 */
#include "game/monsters/MonsterBase.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameLayer.h"
#include "game/core/ObjectPool.h"
#include "game/monsters/MonsterManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameStats.h"

namespace vantrel {

namespace {
const glm::vec3 kParked(0.0f, -50.0f, 50.0f);
}

void MonsterBase::SetMaxHp(const BigInt& value) {
    // Leaves hp alone, so after lowering the maximum hp can lie above it until the next SetHp.
    maxHp = value < 0 ? BigInt(0) : value;
}

void MonsterBase::SetHp(const BigInt& value) {
    if (value < 0)
        hp = 0;
    else if (value > maxHp)
        hp = maxHp;
    else
        hp = value;
}

void MonsterBase::Awake() {
    rig = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
    col = engine::Ref<engine::Collider>(gameObject().GetComponent<engine::Collider>());
}

void MonsterBase::Update() {
    if (state != MonsterState::Move) return;
    engine::Rigidbody* body = rig.Get();
    if (!body) return;
    // A boss with speed 1 and speedMul 6 walks at 1 * 6 * 0.7 = 4.2. The whole velocity is
    // replaced on each update, its vertical part included.
    float walk = speed * speedMul;
    if (type == MonsterType::Boss) walk *= 0.7f;
    body->SetVelocity(glm::vec3(0.0f, 0.0f, -1.0f) * walk);
}

void MonsterBase::Initialization(const BigInt& hitPoints, glm::vec3 startLocation) {
    // The maximum goes first because SetHp cuts to it; the other way round, a reused monster would
    // be held to its previous maximum.
    SetMaxHp(hitPoints);
    SetHp(maxHp);
    transform().SetPosition(startLocation);
    transform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
}

void MonsterBase::Hit(const BigInt& damage) {
    SetHp(hp - damage);
    // The state check keeps further hits on a dying monster from counting and rewarding the kill
    // again.
    if (hp <= 0 && state != MonsterState::Die) Die();
}

void MonsterBase::Die() {
    // The calls to the manager may destroy this monster. Position, type, id and world are
    // therefore copied to locals beforehand, and the member deathCry is written only if this
    // reference still finds it.
    const engine::Ref<MonsterBase> alive(this);
    state = MonsterState::Die;
    GameStats::Count(Stat::MonstersKilled);
    if (engine::Rigidbody* body = rig.Get()) {
        body->SetVelocity(glm::vec3(0.0f, -1.0f, 0.0f) * 0.5f);
        body->SetUseGravity(false);
    }
    if (engine::Collider* c = col.Get()) c->SetEnabled(false);
    gameObject().SetLayer(GameLayer::Default);
    const glm::vec3 position = transform().position();
    const MonsterType kind = type;
    const int id = Id;
    engine::World& w = world();
    if (MonsterManager* manager = MonsterManager::Existing()) {
        manager->MonsterRemove(*this);
        manager->OnKillMonster(kind, id, position);
    }
    // The death cry: about three deaths in ten.
    const bool cry = w.random().Range(0, 100) < 30;
    // The draw is made before looking for an AudioManager, so the random sequence does not depend
    // on whether there is one.
    if (cry)
        if (AudioManager* audio = AudioManager::Existing()) audio->Play("debut_die");
    if (alive.Get()) deathCry = cry;
}

void MonsterBase::Spawn() {
    transform().SetPosition(kParked);
    if (engine::Rigidbody* body = rig.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetUseGravity(true);
    }
    if (engine::Collider* c = col.Get()) c->SetEnabled(true);
    gameObject().SetLayer(GameLayer::Monster);
    // Die leaves the state at Die, so a reused monster stands still until this timer fires.
    Invoke("WakeUp", 0.1f, [this] { WakeUp(); });
    // The monster rushes in at six times its speed; 0.6 s later StopStartEx starts easing the
    // factor back to 1.
    speedMul = 6.0f;
    Invoke("StopStartEx", 0.6f, [this] { StopStartEx(); });
}

void MonsterBase::UnSpawn() {
    transform().SetPosition(kParked);
    // A tween left running would go on changing speedMul while the monster lies in the pool.
    startDot.Kill(false);
}

void MonsterBase::WakeUp() {
    state = MonsterState::Move;
}

void MonsterBase::StopStartEx() {
    startDot = engine::tween::Float(*this, speedMul, 1.0f, 2.0f);
}

}  // namespace vantrel

namespace vantrel {

void WalkingMonster::Awake() {
    MonsterBase::Awake();
    anim = engine::Ref<engine::Animation>(gameObject().GetComponent<engine::Animation>());
}

void WalkingMonster::Update() {
    MonsterBase::Update();
    // With speed 2 and speedMul 6 the clip runs at 12, or at 6 when clipSpeedIsMulOnly is set. The
    // boss factor of 0.7 affects only the walk, not the clip.
    if (engine::Animation* a = anim.Get())
        a->SetSpeed(walkClip, clipSpeedIsMulOnly ? speedMul : speed * speedMul);
}

void WalkingMonster::Die() {
    const engine::Ref<WalkingMonster> self(this);
    MonsterBase::Die();
    if (!self.Get()) return;  // cleared with its wave
    if (engine::Animation* a = anim.Get()) a->Play(dieClip);
    // The wait leaves the body in view for the death clip before the pool takes it.
    Invoke("Recycle", 3.0f, [this] { Recycle(); });
}

void WalkingMonster::Spawn() {
    MonsterBase::Spawn();
    if (engine::Animation* a = anim.Get()) a->Play(walkClip);
}

void WalkingMonster::Recycle() {
    if (ObjectPool* pool = ObjectPool::Existing()) pool->UnSpawn(&gameObject());
}

}  // namespace vantrel
