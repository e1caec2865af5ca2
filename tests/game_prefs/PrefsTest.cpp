#include "engine_store/TempDir.h"

#include "game/core/DateTimeTicks.h"
#include "game/data/Prefs.h"

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace vantrel;

namespace {

constexpr int64_t kNow = 638712345678901234;

class PrefsTest : public ::testing::Test {
  protected:
    PrefsTest() {
        SetTicksSource([] { return kNow; });
    }
    ~PrefsTest() override { SetTicksSource({}); }

    engine::World world;
    engine::KeyValueStore& store = world.store();
};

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
    EXPECT_EQ(Prefs::OldLoginTime(), kNow);
    EXPECT_EQ(store.GetString("OldLoginTime"), std::to_string(kNow));
}

TEST_F(PrefsTest, CachedAccessorsKeepTheirFirstReadUncachedReadTheStore) {
    struct Case {
        const char* key;
        std::function<int()> read;
        bool cached;
    };
    const Case cases[] = {
        {"UserZS", [] { return Prefs::UserZS(); }, true},
        {"UserWeaponLevel", [] { return Prefs::UserWeaponLevel(); }, true},
        {"UserLevel", [] { return Prefs::UserLevel(); }, true},
        {"FreeGetZS", [] { return Prefs::FreeGetZS(); }, true},
        {"FreeGetZSADSNum", [] { return Prefs::FreeGetZSADSNum(); }, true},
        {"guide", [] { return Prefs::Guide(); }, false},
        {"CheckInCount", [] { return Prefs::CheckInCount(); }, false},
        {"BoxWeaponLevel4", [] { return Prefs::GetBoxWeaponLevel(4); }, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.key);
        store.SetInt(tc.key, 7);
        EXPECT_EQ(tc.read(), 7);
        store.SetInt(tc.key, 8);  // behind the accessor's back
        EXPECT_EQ(tc.read(), tc.cached ? 7 : 8);
    }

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

    Prefs::SetFreeGetZS(5);
    EXPECT_EQ(Prefs::FreeGetZS(), 5);
    EXPECT_EQ(store.GetInt("FreeGetZS"), 1);

    Prefs::SetCheckInOldLoginTime(kNow - 1);
    EXPECT_EQ(store.GetString("CheckInOldLoginTime"), std::to_string(kNow - 1));
    EXPECT_EQ(Prefs::CheckInOldLoginTime(), kNow - 1);

    Prefs::SetBoxHaveMan(13);
    EXPECT_EQ(Prefs::GetBoxHaveMan(13), 1);
}

TEST_F(PrefsTest, UserLevelBelowTwoIsStoredAsOne) {
    for (const auto& [given, stored] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {17, 17}}) {
        SCOPED_TRACE(given);
        Prefs::SetUserLevel(given);
        EXPECT_EQ(store.GetInt("UserLevel"), stored);
        EXPECT_EQ(Prefs::UserLevel(), stored);
    }
}

TEST_F(PrefsTest, WeaponPricesAreStoredAsTextAndCountPurchases) {
    Prefs::SetWeaponGold(5, GoldCount(1234.75f, 1), true);
    EXPECT_EQ(store.GetString("WeaponGold5"), "1234@1");
    EXPECT_EQ(Prefs::GetWeaponGold(5), "1234@1");
    EXPECT_EQ(Prefs::GetWeaponGoldCount(5), 1);
    Prefs::SetWeaponGold(5, GoldCount(2000.0f, 1), false);
    EXPECT_EQ(Prefs::GetWeaponGold(5), "2000@1");
    EXPECT_EQ(store.GetInt("WeaponGoldCount5"), 1);
    EXPECT_EQ(Prefs::GetWeaponGoldCount(6), 0);
}

TEST_F(PrefsTest, AMalformedTimeStampStopsTheReaderWithItsKey) {
    store.SetString("OldLoginTime", "yesterday");
    store.SetString("CheckInOldLoginTime", "12x");
    for (const auto& read : {std::function<void()>([] { Prefs::OldLoginTime(); }),
                             std::function<void()>([] { Prefs::CheckInOldLoginTime(); })}) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("LoginTime"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(store.GetString("OldLoginTime"), "yesterday");  // nothing overwritten
}

TEST(PrefsStore, CachesGoWithTheirWorldAndValuesSurviveAReopen) {
    TempDir dir;
    const auto file = dir.path() / "save.db";
    {
        engine::WorldOptions options;
        options.store = engine::OpenSqliteStore(file);
        engine::World world(std::move(options));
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
