/*
 * Loads the two wave tables, copies the rows of the current level into pending pools and turns
 * them into pooled monsters, one per SpawnMonster call, with the bosses joining at a fixed call.
 * Initialization has to load the tables before ReadMonster can find rows, and ReadMonster has to
 * fill the pools before anything spawns. Spawned monsters are tracked in currentMonsterList, which
 * Update checks against the road. OnKillMonster announces a death for its reward, and
 * MonsterRemove drops the entry and announces the clear once list and monster pool are both empty.
 */
#include "game/monsters/MonsterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ObjectPool.h"
#include "game/data/ConfigText.h"
#include "game/monsters/MonsterBase.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

// Counts calls to SpawnMonster since the last ReadMonster, including calls that return null, not
// monsters on the road.
constexpr int kBossCall = 25;
// A boss past the tables pays one diamond more per block, up to this.
constexpr long long kMostBossDiamonds = 999;

// Builds into a local map and moves it out only at the end, so a duplicate XulieID leaves out
// unchanged.
template <class T>
bool BuildDictionary(const char* table, const std::vector<T>& rows, std::map<int, T>& out) {
    std::map<int, T> built;
    for (const T& row : rows) {
        if (!built.emplace(row.XulieID, row).second) {
            engine::log::Error().error("table \"{}\": XulieID {} appears twice", table,
                                       row.XulieID);
            return false;
        }
    }
    out = std::move(built);
    return true;
}

// hp × min((percent/100)^blocks, cap/100) in whole hit points, in closed form: a saved level
// in the billions costs what level 201 costs.
std::string GrownHp(const std::string& hp, const MonsterManager::Beyond& rule, long long blocks) {
    // Percentages below 1 count as 1, which keeps both logarithms finite.
    const double growth = std::max(rule.hpGrowthPercent, 1) / 100.0;
    const double cap = std::max(rule.hpCapPercent, 1) / 100.0;
    // With the default 150 and 300 percent, one block gives 1.5, two give 2.25, and three would
    // give 3.375 but stop at 3. When growth is above 1, a cap under 100 percent counts as 100, so
    // hit points never drop below the table's.
    const double logFactor = std::min(static_cast<double>(blocks) * std::log(growth),
                                      std::log(std::max(cap, growth > 1.0 ? 1.0 : cap)));
    // The floor of -700 keeps exp above zero; log10 of zero would be minus infinity.
    const double factor = std::exp(std::max(logFactor, -700.0));
    // factor = mantissa × 10^exponent with a 15-digit mantissa.
    const int exponent = static_cast<int>(std::floor(std::log10(factor))) - 14;
    // For factor 1.5 the exponent is -14 and the mantissa 150000000000000, so "200" becomes 200 ×
    // mantissa / 10^14 = 300. Rounding the mantissa absorbs the tiny error of exp and log, which
    // the truncating division could otherwise turn into 299.
    const BigInt mantissa(static_cast<long long>(std::llround(factor / std::pow(10.0, exponent))));
    BigInt value = BigInt(hp) * mantissa;
    if (exponent >= 0)
        value *= boost::multiprecision::pow(BigInt(10), exponent);
    else
        value /= boost::multiprecision::pow(BigInt(10), -exponent);
    // A shrinking factor can truncate to 0, so one hit point is the least.
    if (value < 1) value = 1;
    return value.str();
}

}  // namespace

// Skips the load if Initialization has already run, even if that load failed, because the flag is
// set before loading.
void MonsterManager::Start() {
    if (!initialized_) Initialization();
}

bool RoadBounds::Holds(glm::vec3 p) const {
    // A monster falls a little through the ground while the solver catches it; a metre
    // below it has fallen off.
    return std::abs(p.x) <= halfWidth && p.y >= groundY - 1.0f && p.z >= barricadeZ && p.z <= endZ;
}

// Dying monsters are left where they are, and entries whose monster is gone are skipped.
void MonsterManager::Update() {
    if (!road.set) return;
    for (const auto& ref : currentMonsterList) {
        MonsterBase* m = ref.Get();
        if (m && m->state != MonsterState::Die && !road.Holds(m->transform().position()))
            Rescue(*m);
    }
}

// A wave ends only on deaths, so a monster no shot can reach would hold its level for ever.
void MonsterManager::Rescue(MonsterBase& monster) {
    const glm::vec3 from = monster.transform().position();
    if (rescueLoggedLevel_ != level) {
        rescueLoggedLevel_ = level;
        engine::log::Dev().info(
            "MonsterManager: a monster off the road at ({:.1f}, {:.1f}, {:.1f}) on level {} was "
            "put back at the start (logged once a level)",
            from.x, from.y, from.z, level);
    }
    const glm::vec3 to = SpawnPoint();
    // A monster with a body is moved through it, and its speeds are zeroed first so that it does
    // not carry its fall on from the start.
    if (engine::Rigidbody* body = monster.rig.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->MovePosition(to);
    } else {
        monster.transform().SetPosition(to);
    }
}

void MonsterManager::Initialization() {
    initialized_ = true;
    if (!LoadConfig()) return;
    // A start location already set on the component wins over the tag search.
    if (!startLocation.Get()) startLocation = world().FindWithTag("StartLocation");
    engine::log::Dev().debug("MonsterManager id Initialized");
}

bool MonsterManager::LoadConfig() {
    auto levelText = LoadConfigText("config/Level");
    auto bossText = LoadConfigText("config/BossInfo");
    if (!levelText || !bossText) {
        engine::log::Error().error("table \"{}\" is missing",
                                   levelText ? "config/BossInfo" : "config/Level");
        return false;
    }
    auto monsterRows = ParseMonsterConfig("config/Level", *levelText);
    auto bossRows = ParseBossConfig("config/BossInfo", *bossText);
    if (!monsterRows || !bossRows) return false;
    std::map<int, MonsterConfig> monsterDict;
    std::map<int, BossConfig> bossDict;
    if (!BuildDictionary("config/Level", *monsterRows, monsterDict) ||
        !BuildDictionary("config/BossInfo", *bossRows, bossDict))
        return false;
    // The members change only after both tables have parsed and both dictionaries are built, so a
    // failure in either keeps the old set whole.
    monsters = std::move(*monsterRows);
    bossConfigs = std::move(*bossRows);
    monsterDictionary = std::move(monsterDict);
    bossDictionary = std::move(bossDict);
    return true;
}

// Returns 0 when both tables are empty, which ReadMonster takes as nothing to repeat.
int MonsterManager::HighestLevel() const {
    int highest = 0;
    for (const auto& row : monsters) highest = std::max(highest, row.Level);
    for (const auto& row : bossConfigs) highest = std::max(highest, row.Level);
    return highest;
}

void MonsterManager::ReadMonster(int currentLevel) {
    level = currentLevel;
    monsterNumber = 0;
    // Past the last level of the tables the last `span` levels repeat with growing hit
    // points, so the game never runs out of monsters; a level below the first (a damaged
    // save) plays the first.
    int rowsLevel = std::max(currentLevel, 1);
    long long blocks = 0;
    const int last = HighestLevel();
    // Clamping to 1..last avoids a modulo by zero and keeps the repeated level at 1 or above.
    const int span = std::clamp(beyond.span, 1, std::max(1, last));
    if (last > 0 && currentLevel > last) {
        // With last 50 and span 5, level 51 has past 0 and plays level 46 in block 1, level 55
        // plays 50 in block 1, and level 56 plays 46 again in block 2.
        const long long past = static_cast<long long>(currentLevel) - last - 1;
        rowsLevel = last - span + 1 + static_cast<int>(past % span);
        blocks = past / span + 1;
    }
    for (const auto& row : monsters) {
        if (row.Level != rowsLevel) continue;
        // The pool holds copies, so growing HP here and counting Shuliang down in SpawnMonster
        // leave the table rows intact.
        monsterPool.push_back(row);
        if (blocks > 0) monsterPool.back().HP = GrownHp(row.HP, beyond, blocks);
    }
    for (const auto& row : bossConfigs) {
        if (row.Level != rowsLevel) continue;
        bossPool.push_back(row);
        if (blocks > 0) bossPool.back().HP = GrownHp(row.HP, beyond, blocks);
    }
    // Capped before the cast, so a huge block count still fits an int.
    bossDiamondBonus_ = static_cast<int>(std::min(blocks, kMostBossDiamonds));
}

// Only height and depth come from the start location; x is drawn within horizontalRandom either
// side of 0. Without a location, y and z are 0.
glm::vec3 MonsterManager::SpawnPoint() {
    glm::vec3 start(0.0f);
    if (engine::GameObject* loc = startLocation.Get()) start = loc->transform().position();
    const float x = world().random().Range(-horizontalRandom, horizontalRandom);
    return {x, start.y, start.z};
}

// The count goes up before the other checks, so the bosses come on their call even when the normal
// rows are used up or the list is full. Returns null when no normal monster was spawned.
MonsterBase* MonsterManager::SpawnMonster() {
    monsterNumber += 1;
    if (monsterNumber == kBossCall) CreateBoss();
    if (monsterPool.empty()) return nullptr;
    // The limit holds back normal monsters only; bosses count towards it but are not stopped by
    // it. At the default of 0 no normal monster spawns.
    if (static_cast<int>(currentMonsterList.size()) >= maxMonsters) return nullptr;
    // Draws among rows, not among monsters left, so a large Shuliang does not make a row likelier.
    const int index = world().random().Range(0, static_cast<int>(monsterPool.size()));
    MonsterConfig& row = monsterPool[static_cast<std::size_t>(index)];
    engine::GameObject* obj = ObjectPool::Instance().Spawn("Monster/" + row.MoXing);
    MonsterBase* monster = obj->GetComponent<MonsterBase>();
    if (!monster)
        throw std::runtime_error("template \"Monster/" + row.MoXing + "\" has no MonsterBase");
    currentMonsterList.emplace_back(monster);
    monster->Initialization(BigInt(row.HP), SpawnPoint());
    // Scale and type are written on each spawn because CreateBoss sets other values on objects
    // from the same pool.
    obj->transform().SetLocalScale(glm::vec3(1.0f));
    monster->type = MonsterType::Normal;
    monster->speed = static_cast<float>(row.YiDong);
    monster->Id = row.XulieID;
    row.Shuliang -= 1;
    // The erase ends the life of the row reference, so it must stay the last use. A row with
    // Shuliang 3 goes down to 2, 1, 0 and leaves on its third spawn.
    if (row.Shuliang < 1) monsterPool.erase(monsterPool.begin() + index);
    return monster;
}

// Spawns one boss per pending row, then empties the pool, so a further call does nothing until
// ReadMonster refills it.
void MonsterManager::CreateBoss() {
    if (bossPool.empty()) return;
    for (const BossConfig& row : bossPool) {
        engine::GameObject* obj = ObjectPool::Instance().Spawn("Monster/" + row.MoXing);
        MonsterBase* monster = obj->GetComponent<MonsterBase>();
        if (!monster)
            throw std::runtime_error("template \"Monster/" + row.MoXing + "\" has no MonsterBase");
        currentMonsterList.emplace_back(monster);
        monster->Initialization(BigInt(row.HP), SpawnPoint());
        obj->transform().SetLocalScale(glm::vec3(3.0f));
        monster->type = MonsterType::Boss;
        monster->Id = row.XulieID;
        monster->speed = static_cast<float>(row.YiDong);
    }
    bossPool.clear();
}

// The clear is checked only on a removal, so the last monster has to pass through here for the
// level to end.
void MonsterManager::MonsterRemove(MonsterBase& monster) {
    const engine::Ref<MonsterBase> ref(&monster);
    // Entries whose monster was destroyed elsewhere must not hold the wave open.
    std::erase_if(currentMonsterList,
                  [&](const engine::Ref<MonsterBase>& r) { return r == ref || !r.Get(); });
    if (currentMonsterList.empty() && monsterPool.empty()) {
        ObjectPool::Instance().Clear();
        OnMonsterClear.Invoke(0);
    }
}

void MonsterManager::OnKillMonster(MonsterBase& monster) {
    OnKillMonster(monster.type, monster.Id, monster.transform().position());
}

void MonsterManager::OnKillMonster(MonsterType type, int id, glm::vec3 position) {
    switch (type) {
        case MonsterType::Boss: {
            auto it = bossDictionary.find(id);
            // Without a row there is no drop to pay, so the kill is logged and no event is raised.
            if (it == bossDictionary.end()) {
                engine::log::Error().error("boss {} has no row in \"config/BossInfo\"", id);
                return;
            }
            // Summed as long long so that it cannot overflow: DiaoLuo 20 in the third block pays
            // 23, while 998 in the fifth pays 999.
            OnKillBoss.Invoke(static_cast<int>(std::min<long long>(
                                  static_cast<long long>(it->second.DiaoLuo) + bossDiamondBonus_,
                                  kMostBossDiamonds)),
                              position);
            return;
        }
        case MonsterType::Normal:
            OnKill.Invoke(position);
            return;
    }
    engine::log::Error().error("the monster's Type is null");
}

// The index counts gone entries too, and it can shift when MonsterRemove erases, so it should not
// be kept across removals.
MonsterBase* MonsterManager::LiveAt(std::size_t i) const {
    return i < currentMonsterList.size() ? currentMonsterList[i].Get() : nullptr;
}

// Looks only at whether the references still resolve, so a monster in the Die state counts until
// it is removed or destroyed.
bool MonsterManager::NoneAlive() const {
    for (const auto& ref : currentMonsterList)
        if (ref.Get()) return false;
    return true;
}

}  // namespace vantrel
