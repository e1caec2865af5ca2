#pragma once
// Holder of the balance tables and the board layout. Each table is read on first use and then
// shared: every caller gets the same map and must not change it. A table that cannot be used (no
// text, bad JSON, a wrong value type, a duplicate key, a row the game looks up is missing) is
// reported on the error log with table, row and field, once, and its getter returns an empty map;
// the next call reads the text again and tries again only if it changed.
#include "game/core/SingletonBase.h"
#include "game/data/ConfigRows.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vantrel {

class GameAllData : public SingletonBaseNotMount<GameAllData> {
  public:
    GameAllData();
    // Text of an asset by resource path ("config/ZuanShiGouMai"), nullopt when there is none.
    using TextSource = std::function<std::optional<std::string>(const std::string& path)>;

    // The tables load lazily.
    void InitData() {}

    const std::map<int, ZuanShiGouMai>& GetZuanShiGouMaiData();
    const std::map<int, ZuanShiQiang>& GetZuanShiQiangData();
    const std::map<int, Kongtouxiang>& GetKongtouxiangData();
    const std::map<int, ZhuJieMian>& GetZhuJieMianData();
    // The board's slots by number (game/board/BoardLayout reads them).
    const std::map<int, BoardSlot>& GetBoardLayoutData();

    // Row lookups that log a missing key with the table's name; nullptr when absent.
    const ZuanShiGouMai* FindZuanShiGouMai(int weaponLevel);
    const ZuanShiQiang* FindZuanShiQiang(int bestWeaponLevel);

    // Where table text comes from; an empty function restores the default, which reads
    // ContentDir()/<path>.json. Swapping the source drops the loaded tables.
    void SetTextSource(TextSource source);
    static std::optional<std::string> ReadContentFile(const std::string& path);
    // Drops the loaded tables so the next getter reads them again.
    void Clear();

  private:
    TextSource textSource_;
    std::map<std::string, std::optional<std::string>> failedText_;  // by path
    std::map<int, ZuanShiGouMai> zuanShiGouMai;
    std::map<int, ZuanShiQiang> zuanShiQiang;
    std::map<int, Kongtouxiang> kongtouxiang;
    std::map<int, ZhuJieMian> zhujiemiam;
    std::map<int, BoardSlot> boardLayout;
};

}  // namespace vantrel
