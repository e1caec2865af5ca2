#pragma once
// Turns the wave tables into the monsters of the current level: pending rows, one monster per
// spawn call, the bosses on the 25th call, the live list that combat aims at, kill events.
#include "engine/core/FreshOnCopy.h"
#include "game/core/ActionList.h"
#include "game/core/SingletonBase.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterConfig.h"

#include "engine/core/Handle.h"

#include <glm/vec3.hpp>

#include <map>
#include <vector>

namespace vantrel {

class MonsterBase;

// Which level rows to use for a level past the last one the tables hold: the rows of the
// level lastLevel - (span - 1) + (level - lastLevel - 1) mod span, i.e. the last `span`
// levels over and over (span 5 keeps the boss on every fifth level), with hit points
// multiplied by hpGrowth per repeated block up to hpCap, so a full line of the best weapon
// keeps winning, and one more boss diamond per block.
struct BeyondLastLevel {
    int span = 5;
    int hpGrowthPercent = 150;  // per block of span levels past the end
    int hpCapPercent = 300;     // of the table's own hit points, whatever the level
};

// Where a walking monster may be: within halfWidth of the road's middle, not below its
// ground, between the barricade and the far end. Unset, nothing is checked.
struct RoadBounds {
    bool set = false;
    float halfWidth = 0.0f;
    float groundY = 0.0f;
    float barricadeZ = 0.0f;
    float endZ = 0.0f;
    bool Holds(glm::vec3 p) const;
};

// What a copy of MonsterManager carries.
struct MonsterManagerSettings {
    engine::ObjectRef startLocation;
    float horizontalRandom = 0.0f;
    int maxMonsters = 0;
    BeyondLastLevel beyond;
};

// What MonsterManager gathers while it runs; a copy starts from these values.
struct MonsterManagerState {
    int level = 0;
    std::vector<MonsterConfig> monsters;
    std::map<int, MonsterConfig> monsterDictionary;
    std::vector<MonsterConfig> monsterPool;
    std::vector<BossConfig> bossConfigs;
    std::map<int, BossConfig> bossDictionary;
    std::vector<BossConfig> bossPool;
    std::vector<engine::Ref<MonsterBase>> currentMonsterList;
    int monsterNumber = 0;
    RoadBounds road;

    ActionList<int> OnMonsterClear;
    ActionList<glm::vec3> OnKill;
    ActionList<int, glm::vec3> OnKillBoss;
};

// MonsterManager's own run-time bookkeeping; a copy starts from these values.
struct MonsterManagerOwnState {
    int rescueLoggedLevel_ = -1;
    bool initialized_ = false;
    int bossDiamondBonus_ = 0;  // the current level's blocks past the tables
};

class MonsterManager : public SingletonBase<MonsterManager>,
                       public MonsterManagerSettings,
                       public engine::FreshOnCopy<MonsterManagerState>,
                       private engine::FreshOnCopy<MonsterManagerOwnState> {
  public:
    using Beyond = BeyondLastLevel;

    MonsterManager() = default;

    void Start() override;
    // The road's guard: a live monster found off the road is put back at the start.
    void Update() override;

    void Initialization();
    // False (tables left as they were) when a table cannot be used.
    bool LoadConfig();
    void ReadMonster(int currentLevel);
    MonsterBase* SpawnMonster();
    void CreateBoss();
    void MonsterRemove(MonsterBase& monster);
    void OnKillMonster(MonsterBase& monster);
    // The same from what a dying monster noted before it was removed (a wave clear outside a
    // frame destroys it at once).
    void OnKillMonster(MonsterType type, int id, glm::vec3 position);

    // Live monsters (skipping any destroyed by a wave clear), in spawn order.
    template <class Fn>
    void ForEachLive(Fn&& fn) const {
        for (const auto& ref : currentMonsterList)
            if (MonsterBase* m = ref.Get()) fn(*m);
    }
    // The i-th listed monster, or null if it is gone.
    MonsterBase* LiveAt(std::size_t i) const;
    bool NoneAlive() const;

  private:
    glm::vec3 SpawnPoint();
    void Rescue(MonsterBase& monster);
    int HighestLevel() const;
};

}  // namespace vantrel
