/*
 * Checks how the game's saved values are read, cached, written and defended against bad data. The
 * Prefs functions take no world argument; they work on the store and caches of the world that is
 * current, so each test builds its world before calling them. Many tests write to the store
 * directly, behind the accessors, and then compare what the accessors answer. Some accessors keep
 * their first answer for the life of the world, so the order of writes and reads decides the
 * result. Where several stored values are tried under one key, each gets a new world.
 */
#include "engine_store/TempDir.h"

#include "game/core/DateTimeTicks.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/services/PrefsAds.h"
#include "game/services/PrefsTask.h"

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

using namespace vantrel;

namespace {

// Eighteen digits, more than a double keeps exactly, so a time that passed through floating point
// on its way to the store would come back changed.
constexpr int64_t kNow = 638712345678901234;

class PrefsTest : public ::testing::Test {
  protected:
    PrefsTest() {
        SetTicksSource(world, [] { return kNow; });
    }

    engine::World world;
    // Bound to the world above it, which must therefore be declared first.
    engine::KeyValueStore& store = world.store();
};

// These are the values a new player starts with. Amounts of gold are a number and a unit, and the
// unit is 0 here.
TEST_F(PrefsTest, FreshStoreDefaults) {
    const GoldCount gold = Prefs::UserJB();
    EXPECT_EQ(gold.number, 1000.0f);
    EXPECT_EQ(gold.unit, 0);
    EXPECT_EQ(gold.ToShowString(), "1,000");
    EXPECT_EQ(Prefs::UserZS(), 0);
    EXPECT_EQ(Prefs::UserWeaponLevel(), 1);
    EXPECT_EQ(Prefs::UserLevel(), 1);
    EXPECT_EQ(Prefs::Guide(), 0);
    EXPECT_EQ(Prefs::Versions(), engine::AppVersion());
    EXPECT_EQ(Prefs::GetWeaponGold(3), "");
    EXPECT_EQ(Prefs::GetWeaponGoldCount(3), 0);
    EXPECT_EQ(Prefs::GetBoxWeaponLevel(12), 0);
    EXPECT_EQ(Prefs::GetBoxHaveMan(11), 0);
    EXPECT_EQ(Prefs::CheckInCount(), 0);
    EXPECT_EQ(Prefs::FreeGetZS(), 0);
    EXPECT_EQ(Prefs::FreeGetZSADSNum(), 0);
    // Reading defaults writes nothing, except the first visit's time stamp.
    EXPECT_EQ(Prefs::CheckInOldLoginTime(), 0);
    EXPECT_FALSE(store.HasKey("CheckInOldLoginTime"));
    EXPECT_FALSE(store.HasKey("UserJB"));
    // This read comes after the checks that nothing was written, because it saves the current time
    // itself when no login time exists.
    EXPECT_EQ(Prefs::OldLoginTime(), kNow);
    EXPECT_EQ(store.GetString("OldLoginTime"), std::to_string(kNow));
}

// Each case stores one value, reads it, stores another and reads again. A cached accessor still
// answers with the first value, while an uncached one follows the store. FreeGetZS and guide bring
// their own pairs in place of 7 and 8.
TEST_F(PrefsTest, CachedAccessorsKeepTheirFirstReadUncachedReadTheStore) {
    struct Case {
        const char* key;
        std::function<int()> read;
        bool cached;
        int first = 7, second = 8;  // both within the key's range
    };
    const Case cases[] = {
        {"UserZS", [] { return Prefs::UserZS(); }, true},
        {"UserWeaponLevel", [] { return Prefs::UserWeaponLevel(); }, true},
        {"UserLevel", [] { return Prefs::UserLevel(); }, true},
        {"FreeGetZS", [] { return Prefs::FreeGetZS(); }, true, 1, 0},
        {"FreeGetZSADSNum", [] { return Prefs::FreeGetZSADSNum(); }, true},
        {"guide", [] { return Prefs::Guide(); }, false, 1, 2},
        {"CheckInCount", [] { return Prefs::CheckInCount(); }, false},
        {"BoxWeaponLevel4", [] { return Prefs::GetBoxWeaponLevel(4); }, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.key);
        store.SetInt(tc.key, tc.first);
        EXPECT_EQ(tc.read(), tc.first);
        store.SetInt(tc.key, tc.second);  // behind the accessor's back
        EXPECT_EQ(tc.read(), tc.cached ? tc.first : tc.second);
    }

    // Gold is a float with a unit, not an int, so it gets the same check outside the table.
    store.SetFloat("UserJB", 5.0f);
    EXPECT_EQ(Prefs::UserJB().number, 5.0f);
    store.SetFloat("UserJB", 6.0f);
    EXPECT_EQ(Prefs::UserJB().number, 5.0f);
}

TEST_F(PrefsTest, WritesGoToTheStoreAndTheCache) {
    Prefs::SetUserJB(GoldCount(12.5f, 2));
    EXPECT_EQ(store.GetFloat("UserJB"), 12.5f);
    EXPECT_EQ(store.GetInt("UserJBUnit"), 2);
    EXPECT_EQ(Prefs::UserJB().number, 12.5f);
    EXPECT_EQ(Prefs::UserJB().unit, 2);

    Prefs::SetUserZS(40);
    EXPECT_EQ(store.GetInt("UserZS"), 40);
    EXPECT_EQ(Prefs::UserZS(), 40);

    // The cache keeps the 5 as given while the store receives 1, so a later world would read 1.
    Prefs::SetFreeGetZS(5);
    EXPECT_EQ(Prefs::FreeGetZS(), 5);
    EXPECT_EQ(store.GetInt("FreeGetZS"), 1);

    Prefs::SetCheckInOldLoginTime(kNow - 1);
    EXPECT_EQ(store.GetString("CheckInOldLoginTime"), std::to_string(kNow - 1));
    EXPECT_EQ(Prefs::CheckInOldLoginTime(), kNow - 1);

    // The setter takes no value: calling it marks the position as having its man, which is stored
    // as 1.
    Prefs::SetBoxHaveMan(13);
    EXPECT_EQ(Prefs::GetBoxHaveMan(13), 1);
}

TEST_F(PrefsTest, UserLevelBelowTwoIsStoredAsOne) {
    // The first entry spells out std::pair so that the list has an element type; the bare braces
    // after it take that type.
    for (const auto& [given, stored] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {17, 17}}) {
        SCOPED_TRACE(given);
        Prefs::SetUserLevel(given);
        EXPECT_EQ(store.GetInt("UserLevel"), stored);
        EXPECT_EQ(Prefs::UserLevel(), stored);
    }
}

TEST_F(PrefsTest, WeaponPricesAreStoredAsTextAndCountPurchases) {
    // The price is saved as "mantissa@unit" with the fraction cut off, so 1234.75 in unit 1
    // becomes "1234@1". The last argument says whether this was a purchase: true raises the
    // weapon's count, false changes the price alone. Weapon 6 shows that counts are kept per
    // weapon.
    Prefs::SetWeaponGold(5, GoldCount(1234.75f, 1), true);
    EXPECT_EQ(store.GetString("WeaponGold5"), "1234@1");
    EXPECT_EQ(Prefs::GetWeaponGold(5), "1234@1");
    EXPECT_EQ(Prefs::GetWeaponGoldCount(5), 1);
    Prefs::SetWeaponGold(5, GoldCount(2000.0f, 1), false);
    EXPECT_EQ(Prefs::GetWeaponGold(5), "2000@1");
    EXPECT_EQ(store.GetInt("WeaponGoldCount5"), 1);
    EXPECT_EQ(Prefs::GetWeaponGoldCount(6), 0);
}

// A bad saved value (wrong type, out of range, unparsable) reads as its default and is
// reported once, with its key; the reader goes on.
// Each case needs a world of its own (fresh caches), so these run without the fixture's.
TEST(PrefsChecks, BadSavedValuesReadAsTheirDefaultAndAreReportedOnceWithTheirKey) {
    using Value = engine::KeyValueStore::Value;
    struct Case {
        const char* key;
        Value stored;
        std::function<std::string()> read;  // the accessor's answer, as text
        std::string expected;
    };
    // Turns an accessor that returns a number into one that returns text, so that numbers and
    // strings share one table. The accessor runs when the result is called, by which time the
    // case's own world exists.
    auto text = [](auto f) { return [f] { return std::to_string(f()); }; };
    // The cases mix wrong types, numbers out of range and text that does not parse. A bad unit
    // discards the whole gold amount, not the unit alone, so UserJB answers 1000@0. A bad login
    // time reads as now, as on a first visit, whereas a bad check-in time reads as 0, meaning no
    // claim yet.
    const Case cases[] = {
        {"UserLevel", std::string("abc"), text(Prefs::UserLevel), "1"},
        {"UserLevel", INT_MIN, text(Prefs::UserLevel), "1"},
        {"UserLevel", INT_MAX, text(Prefs::UserLevel), "1"},
        {"UserWeaponLevel", 31, text(Prefs::UserWeaponLevel), "1"},
        {"UserZS", -5, text(Prefs::UserZS), "0"},
        {"UserZS", INT_MAX, text(Prefs::UserZS), "0"},  // the next reward would overflow
        {"UserZS", 2.5f, text(Prefs::UserZS), "0"},
        {"guide", 99, text(Prefs::Guide), "0"},
        {"UserJB", std::string("lots"), [] { return Prefs::UserJB().ToNumberPrefs(); }, "1000@0"},
        {"UserJBUnit", INT_MAX, [] { return Prefs::UserJB().ToNumberPrefs(); }, "1000@0"},
        {"UserJBUnit", -2147483647, [] { return Prefs::UserJB().ToNumberPrefs(); }, "1000@0"},
        {"OldLoginTime", std::string("yesterday"), text(Prefs::OldLoginTime), std::to_string(kNow)},
        {"OldLoginTime", std::string("-9223372036854775808"), text(Prefs::OldLoginTime),
         std::to_string(kNow)},
        {"CheckInOldLoginTime", std::string("9223372036854775807"),
         text(Prefs::CheckInOldLoginTime), "0"},
        {"CheckInOldLoginTime", 12, text(Prefs::CheckInOldLoginTime), "0"},
        {"BoxWeaponLevel4", 40, [] { return std::to_string(Prefs::GetBoxWeaponLevel(4)); }, "0"},
        {"BoxHaveMan12", 7, [] { return std::to_string(Prefs::GetBoxHaveMan(12)); }, "0"},
        {"WeaponGoldCount3", -1, [] { return std::to_string(Prefs::GetWeaponGoldCount(3)); }, "0"},
        {"Versions", 3, [] { return Prefs::Versions(); }, engine::AppVersion()},
        {"TypeTask", 9, text(PrefsTask::TypeTask), "0"},
        {"TaskPush", 5, [] { return std::to_string(PrefsTask::TaskPush()); }, "1"},
        {"TypeTaskOver", std::string("10x1"), [] { return PrefsTask::TypeTaskOver(); }, "0000"},
        {"CountTimeToTask", std::string("-7"), text(PrefsTask::CountTimeToTask), "0"},
        {"LoseAdLevel", std::string("x"), text(PrefsAds::LoseAdLevel), "5"},
    };
    for (const Case& c : cases) {
        engine::World fresh;
        SetTicksSource(fresh, [] { return kNow; });
        // Stores the value under the type the variant holds, which is how a wrong type reaches the
        // store. The branches must be if constexpr, since a string would not compile as an
        // argument of SetInt.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) fresh.store().SetInt(c.key, v);
                if constexpr (std::is_same_v<T, float>) fresh.store().SetFloat(c.key, v);
                if constexpr (std::is_same_v<T, std::string>) fresh.store().SetString(c.key, v);
            },
            c.stored);
        // Capturing starts after the store is filled, so the count covers the two reads alone. The
        // second read must give the default again without a second report.
        engine::log::Capture capture;
        EXPECT_EQ(c.read(), c.expected) << c.key;
        EXPECT_EQ(c.read(), c.expected) << c.key;
        ASSERT_EQ(capture.ErrorLines().size(), 1u)
            << c.key << ": " << ::testing::PrintToString(capture.ErrorLines());
        // The quotes around the key matter: a bare UserJB would also be found in a message about
        // UserJBUnit.
        EXPECT_NE(capture.ErrorLines()[0].find("'" + std::string(c.key) + "'"), std::string::npos)
            << capture.ErrorLines()[0];
    }
}

// A stored price that is not "<mantissa>@<unit>" gives the table's base price, so the HUD,
// the buys and the state dump keep working.
TEST(PrefsChecks, ABadWeaponPriceReadsAsTheTablesBasePrice) {
    // This world is there for the price table, and it outlives the loop because row refers into
    // that table.
    engine::World tables;
    const ZuanShiGouMai& row = GameAllData::Instance().GetZuanShiGouMaiData().at(7);
    const std::string base =
        GoldCount(static_cast<float>(row.JinBiGouMai), row.GouMaiDanWei).ToNumberPrefs();
    // In turn: a mantissa that is no number, a unit too large, a negative unit, a negative
    // mantissa, no separator, both halves empty, and one separator too many.
    for (const char* bad : {"abc@", "5@2147483647", "5@-1", "-3@1", "12", "@", "1@2@3"}) {
        engine::World fresh;
        fresh.store().SetString("WeaponGold7", bad);
        engine::log::Capture capture;
        EXPECT_EQ(Prefs::GetWeaponGold(7), base) << bad;
        // Parsing the answer back into a GoldCount shows that callers get a well-formed price, not
        // the bad text.
        EXPECT_EQ(GoldCount(Prefs::GetWeaponGold(7)).ToNumberPrefs(), base) << bad;
        EXPECT_EQ(capture.ErrorLines().size(), 1u) << bad;
        EXPECT_TRUE(capture.HasError("'WeaponGold7'")) << bad;
    }
}

TEST(PrefsStore, CachesGoWithTheirWorldAndValuesSurviveAReopen) {
    // Declared first so that it is destroyed last, after the world using the file inside it.
    TempDir dir;
    const auto file = dir.path() / "save.db";
    {
        engine::WorldOptions options;
        options.store = engine::OpenSqliteStore(file);
        engine::World world(std::move(options));
        // This read caches 0, so the 300 written straight to the store below can be seen by the
        // next world but not through this one. The inner scope ends the first world before the
        // same file is opened again.
        EXPECT_EQ(Prefs::UserZS(), 0);  // cached in this world
        Prefs::SetUserJB(GoldCount(12.5f, 2));
        Prefs::SetUserLevel(9);
        world.store().SetInt("UserZS", 300);
    }
    engine::WorldOptions options;
    options.store = engine::OpenSqliteStore(file);
    engine::World world(std::move(options));
    EXPECT_EQ(Prefs::UserZS(), 300);
    EXPECT_EQ(Prefs::UserJB().number, 12.5f);
    EXPECT_EQ(Prefs::UserJB().unit, 2);
    EXPECT_EQ(Prefs::UserLevel(), 9);
}

}  // namespace
