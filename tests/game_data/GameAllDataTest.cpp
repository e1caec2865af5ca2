/*
 * Checks the shipped data tables against the rules the game relies on, and checks how broken
 * tables are reported. The fixture owns a world and that world's GameAllData; a test either reads
 * the shipped text or swaps one table through Feed, then calls a getter, which loads on demand. A
 * log capture made before the load collects the error lines. Broken tables are shipped tables with
 * one change or short handwritten texts, and they must come back empty, with an error naming the
 * table and the place.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/BoardLayout.h"
#include "game/core/GoldCount.h"
#include "game/data/GameAllData.h"
#include "game/data/WeaponGold.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Every test starts from the shipped tables, read fresh: its world holds its own.
class GameAllDataTest : public ::testing::Test {
  protected:
    // Serves the shipped text for every table but `path`, which gets `text`.
    void Feed(const std::string& path, std::string text) {
        // The path and text are captured by value because the source is called after Feed has
        // returned and its parameters are gone. Requests are counted by path, whether the answer
        // is the fed text or the shipped one.
        data.SetTextSource([=, this](const std::string& asked) -> std::optional<std::string> {
            ++reads[asked];
            if (asked == path) return text;
            return GameAllData::ReadContentFile(asked);
        });
    }

    // Parses the file anew, so a test can alter the result freely.
    static nlohmann::json Shipped(const std::string& path) {
        return nlohmann::json::parse(*GameAllData::ReadContentFile(path));
    }

    engine::World world;
    // Must stay below world: members are initialised in declaration order, and Instance() has to
    // find this fixture's world already there.
    GameAllData& data = GameAllData::Instance();
    std::map<std::string, int> reads;
};

TEST_F(GameAllDataTest, ShippedWeaponTableHoldsWhatTheGameReads) {
    engine::log::Capture capture;
    const auto& weapons = data.GetZuanShiGouMaiData();
    ASSERT_EQ(weapons.size(), 30u);
    std::set<int> ids;
    std::set<std::string> names;
    for (int level = 1; level <= 30; ++level) {
        // Thirty rows in total and a row for each level from 1 to 30 leave no room for a stray
        // key. The assertion also stops the test before at() would throw.
        ASSERT_EQ(weapons.count(level), 1u) << level;
        const ZuanShiGouMai& w = weapons.at(level);
        EXPECT_EQ(w.ZuanShiLv, level);
        ids.insert(w.ID);
        names.insert(w.MingCheng);
        EXPECT_EQ(w.TuXiang, level);
        EXPECT_GE(w.Atk, 0);
        EXPECT_LE(w.Atk, 100);
        EXPECT_GE(w.Spd, 0);
        EXPECT_LE(w.Spd, 100);
        EXPECT_GT(w.BeiShu, 1.0) << level;
        EXPECT_GT(w.ZuanShGouMai, 0) << level;
        EXPECT_GT(w.MiaoChan, 0) << level;
        if (level > 1) {
            const ZuanShiGouMai& prev = weapons.at(level - 1);
            // CompareGoldCount means "at least", so a false result here demands that the price
            // rises strictly: two equal neighbours would fail. The same holds for the output
            // below, while ZuanShGouMai may stay level from one row to the next.
            EXPECT_FALSE(BasePrice(prev).CompareGoldCount(BasePrice(w))) << "price of " << level;
            EXPECT_FALSE(GoldPerSecond(prev).CompareGoldCount(GoldPerSecond(w)))
                << "output of " << level;
            EXPECT_GE(w.ZuanShGouMai, prev.ZuanShGouMai) << level;
        }
    }
    // Sets drop duplicates, so 30 entries after 30 inserts prove that the values are all
    // different.
    EXPECT_EQ(ids.size(), 30u);
    EXPECT_EQ(names.size(), 30u);
    EXPECT_FALSE(names.count(""));
    // Merging two weapons makes the next level, so level h is worth 2^(h-l) of level l: a sale
    // (a tenth of the base price) must never pay more than buying what is sold, and buying
    // the parts must never be much cheaper than the whole.
    auto value = [&](int level) {
        // Brings prices of different units to one scale: 5 at unit 2 becomes 5 * 1000^2 =
        // 5,000,000.
        const GoldCount p = BasePrice(weapons.at(level));
        return p.number * std::pow(1000.0, p.unit);
    };
    for (int high = 2; high <= 30; ++high) {
        for (int low = 1; low < high; ++low) {
            // For high 3 and low 1 the parts are 2^2 = 4 level-1 weapons. Level 3 must then be
            // worth less than 40 times level 1 to pass the sale check, and less than 20 times to
            // pass the building check.
            const double parts = value(low) * std::pow(2.0, high - low);
            EXPECT_LT(value(high) / 10, parts) << "a sold " << high << " against " << low << "s";
            EXPECT_LT(value(high), parts * 5) << "building " << high << " from " << low << "s";
        }
    }
    EXPECT_TRUE(capture.ErrorLines().empty());
}

TEST_F(GameAllDataTest, ShippedProgressTableUnlocksInOrder) {
    const auto& progress = data.GetZuanShiQiangData();
    ASSERT_EQ(progress.size(), 30u);
    for (int best = 1; best <= 30; ++best) {
        ASSERT_EQ(progress.count(best), 1u) << best;
        const ZuanShiQiang& p = progress.at(best);
        EXPECT_EQ(p.XulieID, best);
        EXPECT_GE(p.JinBi, 1);
        // Together with the next two checks this gives 1 <= JinBi < ADS < ZuanShiLv <= 30, so
        // ZuanShiLv is at least 3 even in the first row.
        EXPECT_LT(p.JinBi, p.ADS) << best;
        EXPECT_LT(p.ADS, p.ZuanShiLv) << best;
        EXPECT_LE(p.ZuanShiLv, 30) << best;
        EXPECT_GE(p.DiaoluoZuiDi, 1);
        EXPECT_LE(p.DiaoluoZuiDi, p.DiaoluoZuiGao);
        // With the two checks above, the range lies within 1 to best; for best 1 both ends must be
        // 1.
        EXPECT_LE(p.DiaoluoZuiGao, best) << "a timed box above the best level";
        if (best > 1) {
            const ZuanShiQiang& prev = progress.at(best - 1);
            EXPECT_GE(p.JinBi, prev.JinBi);
            EXPECT_GE(p.ADS, prev.ADS);
            EXPECT_GE(p.ZuanShiLv, prev.ZuanShiLv);
            EXPECT_GE(p.DiaoluoZuiDi, prev.DiaoluoZuiDi);
        }
    }
}

TEST_F(GameAllDataTest, ShippedWheelsHaveSixSegmentsAddingToOneHundred) {
    // Generic because the two wheels have different row types. A failed ASSERT leaves just this
    // lambda, so the other wheel is still checked.
    auto check = [](const auto& wheel, const char* name) {
        ASSERT_EQ(wheel.size(), 6u) << name;
        int sum = 0;
        for (int segment = 1; segment <= 6; ++segment) {
            ASSERT_EQ(wheel.count(segment), 1u) << name << " " << segment;
            // A segment may have a share of 0, but a negative one could hide behind a sum of 100.
            EXPECT_GE(wheel.at(segment).Gailu, 0);
            sum += wheel.at(segment).Gailu;
        }
        EXPECT_EQ(sum, 100) << name;
    };
    check(data.GetKongtouxiangData(), "Kongtouxiang");
    check(data.GetZhuJieMianData(), "ZhuJieMian");
    for (const auto& [segment, row] : data.GetKongtouxiangData()) EXPECT_GE(row.Beishu, 1);
    for (const auto& [segment, row] : data.GetZhuJieMianData()) {
        // The amount that must be positive depends on Wupin: Second for 1, Shuliang for 4. Other
        // values of Wupin are not checked here.
        if (row.Wupin == 1) {
            EXPECT_GT(row.Second, 0) << segment;
        }
        if (row.Wupin == 4) {
            EXPECT_GT(row.Shuliang, 0) << segment;
        }
    }
}

// Ten merge slots, then seven firing positions: 11 open from the start, 12-15 opened by the
// new-weapon panels of best levels 2, 4, 7 and 10, 16 and 17 bought for 100 and 200 diamonds.
TEST_F(GameAllDataTest, ShippedBoardLayoutHasTheSlotsTheSavedKeysName) {
    // Made before the layout so that errors from loading the table and from building the layout
    // are both caught.
    engine::log::Capture capture;
    const BoardLayout layout(data.GetBoardLayoutData());
    EXPECT_TRUE(capture.ErrorLines().empty());
    ASSERT_EQ(layout.MergeSlots(), 10);
    struct Position {
        int number;
        Unlock unlock;
        int weaponLevel, price;
    };
    // Ordered by firing index, so entry i describes the slot numbered 11 + i. Positions open at
    // the start expect weapon level 1, those sold for diamonds expect 0.
    const Position positions[] = {
        {11, Unlock::AtStart, 1, 0},        {12, Unlock::AtWeaponLevel, 2, 0},
        {13, Unlock::AtWeaponLevel, 4, 0},  {14, Unlock::AtWeaponLevel, 7, 0},
        {15, Unlock::AtWeaponLevel, 10, 0}, {16, Unlock::ForDiamonds, 0, 100},
        {17, Unlock::ForDiamonds, 0, 200},
    };
    // Asserted because the loop below indexes positions by the layout's own count and would run
    // past the array if the layout had more.
    ASSERT_EQ(layout.FiringPositions(), static_cast<int>(std::size(positions)));
    for (int i = 0; i < layout.FiringPositions(); ++i) {
        const Position& p = positions[i];
        const SlotId id = SlotId::Firing(i);
        EXPECT_EQ(layout.Number(id), p.number);
        EXPECT_EQ(layout.Find(p.number), id);
        EXPECT_EQ(layout.UnlockOf(i), p.unlock) << p.number;
        EXPECT_EQ(layout.WeaponLevelOf(i), p.weaponLevel) << p.number;
        EXPECT_EQ(layout.Price(id), p.price) << p.number;
        // The lookup must also work backwards: weapon level 4 leads to the slot numbered 13. The
        // other kinds of unlock are not looked up by level.
        if (p.unlock == Unlock::AtWeaponLevel) {
            EXPECT_EQ(layout.OpenedAtWeaponLevel(p.weaponLevel), id);
        }
        // The firing line stands in front of the merge slots, one row wide.
        EXPECT_GT(layout.Place(id).z, layout.Place(SlotId::Merge(0)).z) << p.number;
    }
    // Slot numbers count from 1 and merge indices from 0, so number 10 is index 9. Numbers on
    // either side of the valid range find nothing instead of a nearby slot.
    EXPECT_EQ(layout.Find(1), SlotId::Merge(0));
    EXPECT_EQ(layout.Find(10), SlotId::Merge(9));
    EXPECT_EQ(layout.Find(0), std::nullopt);
    EXPECT_EQ(layout.Find(layout.Slots() + 1), std::nullopt);
}

TEST_F(GameAllDataTest, BrokenBoardLayoutIsReportedAndGivesNoBoard) {
    const nlohmann::json shipped = Shipped("config/BoardLayout");
    // Starts from a new copy of the shipped rows on each call, so no case inherits another's
    // change.
    auto changed = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json rows = shipped;
        change(rows);
        return rows.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        std::string inError;
    };
    // Row indices count from 0 and slots from 1: erasing index 4 removes slot 5, and index 12 is
    // slot 13. Index 10 is the one position open at the start, so selling it for 50 diamonds
    // leaves a row that is valid by itself but a board with nowhere to fire from.
    const Case cases[] = {
        {"a gap in the numbers", changed([](auto& r) { r.erase(4); }), "field Slot: no row for 5"},
        {"a merge slot after the line", changed([](auto& r) { r[12]["Kind"] = "merge"; }),
         "slot 13: a merge slot after the firing positions"},
        {"an unknown kind", changed([](auto& r) { r[3]["Kind"] = "shelf"; }),
         "slot 4, field Kind: expected \"merge\" or \"firing\""},
        {"an unknown unlock", changed([](auto& r) { r[15]["Unlock"] = "gold"; }),
         "slot 16, field Unlock"},
        {"a price of nothing", changed([](auto& r) { r[16]["Value"] = 0; }),
         "slot 17, field Value: diamonds needs a value above 0"},
        {"no position open at the start",
         changed([](auto& r) { r[10]["Unlock"] = "diamonds", r[10]["Value"] = 50; }),
         "no firing position is open at the start"},
        {"a position without its unlock", changed([](auto& r) { r[11].erase("Unlock"); }),
         "(Slot 12), field Unlock: missing"},
    };
    for (const Case& c : cases) {
        Feed("config/BoardLayout", c.text);
        // A new capture for each case, so an error line from an earlier case cannot satisfy this
        // one.
        engine::log::Capture capture;
        const BoardLayout layout(data.GetBoardLayoutData());
        // One bad row costs the whole board: no partial layout is built from the rows that are
        // fine.
        EXPECT_EQ(layout.Slots(), 0) << c.name;
        EXPECT_TRUE(capture.HasError("table \"config/BoardLayout\"")) << c.name;
        EXPECT_TRUE(capture.HasError(c.inError)) << c.name << ": no error line with " << c.inError;
    }
}

TEST_F(GameAllDataTest, LoadsOnceAndSharesTheMap) {
    Feed("config/Kongtouxiang", GameAllData::ReadContentFile("config/Kongtouxiang").value());
    const auto* first = &data.GetKongtouxiangData();
    const auto* second = &data.GetKongtouxiangData();
    // The same address shows that the map is shared and not rebuilt; the read count below shows
    // that the source was not asked a second time.
    EXPECT_EQ(first, second);
    EXPECT_EQ(reads["config/Kongtouxiang"], 1);

    // An empty table stays empty and is read again on the next call.
    Feed("config/ZhuJieMian", "[]");
    EXPECT_TRUE(data.GetZhuJieMianData().empty());
    EXPECT_TRUE(data.GetZhuJieMianData().empty());
    EXPECT_EQ(reads["config/ZhuJieMian"], 2);
}

TEST_F(GameAllDataTest, BrokenTableIsReportedWithTableRowAndField) {
    nlohmann::json weapons = Shipped("config/ZuanShiGouMai");
    nlohmann::json duplicate = weapons;
    // The third row now repeats key 2, so the error has to name both rows: row 3, where the clash
    // shows, and row 2, where the key came first.
    duplicate[2]["ZuanShiLv"] = 2;
    nlohmann::json missing = weapons;
    // Index 6 holds level 7, hence the expected "no row for 7".
    missing.erase(6);
    nlohmann::json wrongType = weapons;
    // The number is put in quotes: text that looks like a number must still be refused.
    wrongType[1]["BeiShu"] = "1.2";
    nlohmann::json fraction = weapons;
    fraction[4]["JinBiGouMai"] = 12.5;
    nlohmann::json noField = weapons;
    noField[9].erase("MiaoChan");

    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> inError;
    };
    // The cut text keeps the opening bracket, two full rows and two commas. Of the 20 extra
    // characters those take 3, so the text ends 17 characters into the third row, and the error
    // must say row 3. The literal 1e400 is well-formed JSON but too large for a double, and is
    // expected to be reported as invalid too.
    const Case cases[] = {
        {"bad JSON", "[{\"ZuanShiLv\": 1,}]", {"\"config/ZuanShiGouMai\" row 1", "not valid JSON"}},
        {"cut off in the third row",
         weapons.dump().substr(0, weapons[0].dump().size() + weapons[1].dump().size() + 20),
         {"\"config/ZuanShiGouMai\" row 3: not valid JSON"}},
        {"number out of range",
         "[{\"ZuanShiLv\": 1e400}]",
         {"\"config/ZuanShiGouMai\"", "not valid JSON"}},
        {"not an array", "{\"ZuanShiLv\": 1}", {"\"config/ZuanShiGouMai\"", "expected an array"}},
        {"duplicate key",
         duplicate.dump(),
         {"\"config/ZuanShiGouMai\" row 3 (ZuanShiLv 2)", "field ZuanShiLv",
          "duplicate key 2 (first in row 2)"}},
        {"missing row", missing.dump(), {"\"config/ZuanShiGouMai\"", "no row for 7 "}},
        {"wrong type",
         wrongType.dump(),
         {"row 2 (ZuanShiLv 2), field BeiShu: expected a number, got \"1.2\""}},
        {"fraction in an integer column",
         fraction.dump(),
         {"row 5 (ZuanShiLv 5), field JinBiGouMai: expected an integer, got 12.5"}},
        {"missing field", noField.dump(), {"row 10 (ZuanShiLv 10), field MiaoChan: missing"}},
    };
    for (const auto& c : cases) {
        Feed("config/ZuanShiGouMai", c.text);
        engine::log::Capture capture;
        EXPECT_TRUE(data.GetZuanShiGouMaiData().empty()) << c.name;
        // Level 1 is not found even where its own row is intact, because a broken table is dropped
        // as a whole.
        EXPECT_EQ(data.FindZuanShiGouMai(1), nullptr) << c.name;
        for (const std::string& part : c.inError) {
            EXPECT_TRUE(capture.HasError(part)) << c.name << ": no error line with " << part;
        }
        // Asked again every frame, the same broken text is not reported again.
        const size_t reported = capture.ErrorLines().size();
        for (int frame = 0; frame < 3; ++frame) data.GetZuanShiGouMaiData();
        EXPECT_EQ(capture.ErrorLines().size(), reported) << c.name;
        // The other tables are unaffected.
        EXPECT_EQ(data.GetZuanShiQiangData().size(), 30u) << c.name;
    }
}

TEST_F(GameAllDataTest, MissingAssetAndMissingLookupAreReported) {
    // An empty optional means there is no such asset, which has its own message; an asset holding
    // "[]" would be an empty table.
    data.SetTextSource([](const std::string&) { return std::nullopt; });
    engine::log::Capture capture;
    EXPECT_TRUE(data.GetZhuJieMianData().empty());
    EXPECT_TRUE(capture.HasError("table \"config/ZhuJieMian\": text asset not found"));

    // A null source brings back the default reading, so the shipped table loads and its last key,
    // 30, is found. Key 31 is one past it and must give null along with an error line naming the
    // key column.
    data.SetTextSource(nullptr);
    EXPECT_NE(data.FindZuanShiQiang(30), nullptr);
    EXPECT_EQ(data.FindZuanShiQiang(31), nullptr);
    EXPECT_TRUE(capture.HasError("table \"config/ZuanShiQiang\": no row with XulieID 31"));
}

}  // namespace
}  // namespace vantrel
