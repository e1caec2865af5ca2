// The content tables as designers edit them: the first byte picks the table, the rest is its
// text. Every table is read through the game's own loaders and, when it loads, used.
#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "game/combat/WeaponInfo.h"
#include "game/data/GameAllData.h"
#include "game/monsters/MonsterConfig.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kBalanceTables = {
    "config/ZuanShiGouMai", "config/ZuanShiQiang", "config/Kongtouxiang", "config/ZhuJieMian"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantrel_fuzz::QuietLogs();
    if (size == 0) return 0;
    const std::string text(vantrel_fuzz::AsText(data + 1, size - 1));
    const unsigned pick = data[0] % 7;
    if (pick < kBalanceTables.size()) {
        engine::World world;  // the tables of this input only
        vantrel::GameAllData& tables = vantrel::GameAllData::Instance();
        const std::string fuzzed = kBalanceTables[pick];
        // The other tables are the shipped ones, so lookups across tables run too.
        tables.SetTextSource([&](const std::string& path) -> std::optional<std::string> {
            if (path == fuzzed) return text;
            return vantrel::GameAllData::ReadContentFile(path);
        });
        tables.GetZuanShiGouMaiData();
        tables.GetZuanShiQiangData();
        tables.GetKongtouxiangData();
        tables.GetZhuJieMianData();
        for (int level : {-1, 0, 1, 15, 30, 31, 2147483647}) {
            tables.FindZuanShiGouMai(level);
            tables.FindZuanShiQiang(level);
        }
    } else if (pick == 4) {
        vantrel::ParseWeaponInfo("config/weaponInfo", text);
    } else if (pick == 5) {
        vantrel::ParseMonsterConfig("config/Level", text);
    } else {
        vantrel::ParseBossConfig("config/BossInfo", text);
    }
    return 0;
}
