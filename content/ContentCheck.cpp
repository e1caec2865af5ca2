/*
 * Tests the content tables by running the game's own readers and gathering what they write to the
 * error log. CheckContent opens a log capture, loads the tables through a GameAllData object, the
 * weapon parser and the helpers here, and returns the captured lines. The helpers return nothing,
 * so their findings reach the caller only while that capture is alive. A problem logged for one
 * table does not keep the next from being checked.
 */
#include "content/ContentCheck.h"

#include "engine/core/Log.h"
#include "game/combat/WeaponInfo.h"
#include "game/data/ContentDir.h"
#include "game/data/GameAllData.h"
#include "game/monsters/MonsterConfig.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

namespace vantrel::content {
namespace {

std::optional<std::string> Text(const std::string& path) {
    return GameAllData::ReadContentFile(path);
}

template <typename Rows>
void CheckUniqueIds(const char* table, const Rows& rows) {
    std::set<int> seen;
    // insert() gives false for an id already in the set, so an id used three times is reported
    // twice.
    for (const auto& row : rows)
        if (!seen.insert(row.XulieID).second)
            engine::log::Error().error("table \"{}\": XulieID {} appears twice", table,
                                       row.XulieID);
}

void CheckCombatTuning() {
    const char* path = "config/CombatTuning";
    const std::optional<std::string> text = Text(path);
    if (!text) return engine::log::Error().error("table \"{}\": text asset not found", path);
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object and
    // so fails the next test.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object())
        return engine::log::Error().error("table \"{}\": not a JSON object", path);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!it->is_number())
            engine::log::Error().error("table \"{}\", field {}: expected a number", path, it.key());
}

void CheckWaves() {
    for (const char* path : {"config/Level", "config/BossInfo"}) {
        const std::optional<std::string> text = Text(path);
        if (!text) {
            engine::log::Error().error("table \"{}\": text asset not found", path);
            continue;
        }
        if (std::string(path) == "config/Level") {
            // Ids are compared only when the parser returns rows.
            if (auto rows = ParseMonsterConfig(path, *text)) CheckUniqueIds(path, *rows);
        } else if (auto rows = ParseBossConfig(path, *text)) {
            CheckUniqueIds(path, *rows);
        }
    }
}

}  // namespace

std::vector<std::string> CheckContent() {
    // The readers report on the error log; what they report is the answer.
    engine::log::Capture capture;
    // A local object, not the shared Instance(); the data it returns is dropped, as only the log
    // matters here.
    GameAllData probe;
    probe.GetZuanShiGouMaiData();
    probe.GetZuanShiQiangData();
    probe.GetKongtouxiangData();
    probe.GetZhuJieMianData();
    probe.GetBoardLayoutData();
    if (const std::optional<std::string> text = Text("config/weaponInfo"))
        ParseWeaponInfo("config/weaponInfo", *text);
    else
        engine::log::Error().error("table \"config/weaponInfo\": text asset not found");
    CheckWaves();
    CheckCombatTuning();
    return capture.ErrorLines();
}

}  // namespace vantrel::content
