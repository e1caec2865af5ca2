#pragma once
// Rows of the wave tables "config/Level" (monsters) and "config/BossInfo" (bosses).
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct MonsterConfig {
    int XulieID = 0;
    int Level = 0;
    std::string MingCheng;
    std::string MoXing;
    int Shuliang = 0;
    std::string HP;
    double YiDong = 0.0;
    int AI = 0;
};

struct BossConfig {
    int XulieID = 0;
    int Level = 0;
    double Time = 0.0;
    std::string MingCheng;
    std::string MoXing;
    int Shuliang = 0;
    std::string HP;
    int DiaoLuo = 0;
    double YiDong = 0.0;
    int AI = 0;
};

// Rows in file order; a bad row is reported (table, row, field) and left out, so one typo
// does not empty a whole table. nullopt when the text is not a JSON array.
std::optional<std::vector<MonsterConfig>> ParseMonsterConfig(const std::string& table,
                                                             const std::string& text);
std::optional<std::vector<BossConfig>> ParseBossConfig(const std::string& table,
                                                       const std::string& text);

}  // namespace vantrel
