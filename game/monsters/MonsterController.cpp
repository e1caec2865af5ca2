/*
 * Paces a level's monsters and carries news between MonsterManager and the level and reward
 * objects of the same world. After the wiring in Start, frame time adds up until a full cycle asks
 * the manager for one monster. Bus events pause, resume or restart this, and the manager's kill
 * and clear events go on to LevelBoard and KillRewards where the world has them. MonsterTest keeps
 * the wiring but replaces the frame step.
 */
#include "game/monsters/MonsterController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/WorldLink.h"
#include "game/data/Prefs.h"
#include "game/monsters/LevelEvents.h"
#include "game/monsters/MonsterManager.h"

#include <fmt/format.h>

namespace vantrel {

void MonsterController::Start() {
    Wire();
}

void MonsterController::Wire() {
    EventManager& bus = EventManager::Instance();
    bus.AddListener(EventConfig::SetSpawnMonster,
                    MakeEventHandler(this, &MonsterController::SetSpawnMonster));
    bus.AddListener(EventConfig::AnewInitialized,
                    MakeEventHandler(this, &MonsterController::AnewInitialized));
    // The rows arrive half a second after Start; a spawn call before that finds an empty pool, and
    // ReadMonster sets the call count back to 0.
    Invoke("Initialized", 0.5f, [this] { Initialized(); });
    if (LevelBoard* board = WorldLink<LevelBoard>::Of(world())) board->GameStart();
    MonsterManager& manager = MonsterManager::Instance();
    // The handlers check a Ref on each call, so an event raised after this controller is gone does
    // nothing; OnDestroy takes back only the bus listeners.
    manager.OnMonsterClear.Add(this, [ref = engine::Ref<MonsterController>(this)](int type) {
        if (MonsterController* c = ref.Get()) c->OnMonsterClear(type);
    });
    manager.OnKill.Add(this, [ref = engine::Ref<MonsterController>(this)](glm::vec3 p) {
        if (MonsterController* c = ref.Get()) c->OnKill(p);
    });
    manager.OnKillBoss.Add(this,
                           [ref = engine::Ref<MonsterController>(this)](int type, glm::vec3 p) {
                               if (MonsterController* c = ref.Get()) c->OnKillBoss(type, p);
                           });
}

void MonsterController::Update() {
    Step();
}

// The spawning frame adds no time of its own: with cycle 1.0 and frames of 0.25 s, four frames
// fill the timer and the fifth spawns and resets it.
void MonsterController::Step() {
    if (!automatic || !isStart) return;
    if (timing >= cycle) {
        timing = 0.0f;
        MonsterManager::Instance().SpawnMonster();
    } else {
        timing += time().deltaTime;
    }
}

void MonsterController::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(EventConfig::SetSpawnMonster,
                       MakeEventHandler(this, &MonsterController::SetSpawnMonster));
    bus.RemoveListener(EventConfig::AnewInitialized,
                       MakeEventHandler(this, &MonsterController::AnewInitialized));
}

void MonsterController::Initialized() {
    MonsterManager::Instance().ReadMonster(Prefs::UserLevel());
}

// A payload that yields no bool leaves isStart as it was. Pausing keeps timing, so a resumed wave
// finishes the cycle it had begun.
void MonsterController::SetSpawnMonster(const std::string& eventName, const std::any& data) {
    if (const bool* on = EventData<bool>(eventName, data, "MonsterController")) isStart = *on;
}

// Reads the rows at once, without Wire's delay, and lifts a pause so that the restarted level
// spawns.
void MonsterController::AnewInitialized(const std::string&, const std::any&) {
    MonsterManager::Instance().ReadMonster(Prefs::UserLevel());
    isStart = true;
    if (LevelBoard* board = WorldLink<LevelBoard>::Of(world())) board->GameStart();
}

void MonsterController::OnMonsterClear(int type) {
    if (ObjectPool* pool = ObjectPool::Existing()) pool->Clear();
    if (LevelBoard* board = WorldLink<LevelBoard>::Of(world())) board->GameOver(type);
}

void MonsterController::OnKill(glm::vec3 killPosition) {
    if (KillRewards* hud = WorldLink<KillRewards>::Of(world())) hud->CreateJinBi(killPosition);
}

// For bosses, type carries the diamond count worked out in MonsterManager::OnKillMonster, not a
// MonsterType.
void MonsterController::OnKillBoss(int type, glm::vec3 killPosition) {
    if (KillRewards* hud = WorldLink<KillRewards>::Of(world()))
        hud->KillBossRewards(type, killPosition);
}

// ---------------------------------------------------------------- MonsterTest

void MonsterTest::Awake() {
    Prefs::SetGuide(6);
}

void MonsterTest::Start() {
    MonsterController::Start();
    Prefs::SetIsTastMonster(true);
    Prefs::SetIsTastfireRate(fireRate);
    Prefs::SetIsTastdamage(damage);
}

// Neither automatic nor isStart is checked, so a pause from the bus does not stop this countdown.
void MonsterTest::Step() {
    if (number <= 0) return;
    if (timing >= cycle) {
        timing = 0.0f;
        number -= 1;
    } else {
        timing += time().deltaTime;
    }
}

// ---------------------------------------------------------------- AddTimeCount

void AddTimeCount::Update() {
    const MonsterManager* manager = MonsterManager::Existing();
    const MonsterTest* test = world().FindObjectOfType<MonsterTest>();
    // When neither condition holds, the clock stops without being reset and the last text stays.
    const bool running = (manager && !manager->NoneAlive()) || (test && test->number > 0);
    if (!running) return;
    clock += time().deltaTime;
    // Seconds are not padded: a clock of 125.7 gives 125 whole seconds and the text "2: 5".
    const int whole = static_cast<int>(clock);
    text = fmt::format("{0}: {1}", whole / 60, whole % 60);
}

}  // namespace vantrel
