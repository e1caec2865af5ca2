// Start-up and the panel manager: price upkeep, the first scene, the offline check, the
// airdrop interval, panels not yet in the game.
#include "GameFixture.h"

#include "engine/audio/Audio.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/services/AudioManager.h"
#include "game/ui/KTXMove.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace vantrel::testing {
namespace {

// Runs the real start-up and steps the world's time until scenes, timed checks and panels appear,
// or calls InitGameData directly where just the stored prices matter. Saved state is written
// through Prefs before the code that reads it: inside the callback given to Start, or ahead of
// InitGameData. Two clocks are in play: world time drives the frames and the airdrop, while the
// offline check compares a fixed tick count with the saved login stamp.
TEST(StartUp, LoadsTheStartSceneThenTheSavedLevelsScene) {
    GameWorld g;
    content::StartGame(g.world);
    g.world.Step(kFrame);
    EXPECT_EQ(g.world.ActiveScene(), "start");
    ASSERT_TRUE(GameSprite::instance && CommonManager::instance && SpritesManager::instance &&
                CombineController::instance);
    // One step reaches the start scene; the level's scene needs this further time.
    g.Run(0.4f);
    EXPECT_EQ(g.world.ActiveScene(), "0");
    // The long-lived managers survive the level load.
    ASSERT_TRUE(GameSprite::instance && CommonManager::instance && SpritesManager::instance &&
                CombineController::instance);
    EXPECT_EQ(g.common().jinbi->text(), Prefs::UserJB().ToShowString());
    EXPECT_EQ(g.world.time().targetFrameRate, 45);
}

TEST(StartUp, FirstSceneByLevel) {
    // The cases fit a change of scene after five levels and a wrap after three scenes: level 12
    // gives (12 - 1) / 5 = 2, level 31 gives 30 / 5 = 6, and 6 mod 3 is 0 again.
    const std::pair<int, const char*> cases[] = {{1, "0"},  {5, "0"},  {6, "1"},  {10, "1"},
                                                 {11, "2"}, {15, "2"}, {16, "0"}, {31, "0"}};
    for (const auto& [level, scene] : cases)
        EXPECT_EQ(SpritesManager::SceneForLevel(level), scene) << "level " << level;

    // The same rule once more through a full start, where the level comes from the saved state.
    GameWorld g;
    g.Start([] { Prefs::SetUserLevel(12); });
    EXPECT_EQ(g.world.ActiveScene(), "2");
}

TEST(StartUp, TheMusicLoopsThroughTheSceneLoadsAndFollowsItsVolume) {
    GameWorld g;
    g.Start([] { Prefs::SetGuide(3); });
    ASSERT_EQ(g.world.ActiveScene(), "0");
    AudioManager& audio = AudioManager::Instance();
    engine::AudioSource* music = audio.bgm.Get();
    ASSERT_NE(music, nullptr) << "no music source under the audio manager";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    const auto& played = engine::AudioSystem::Of(g.world).recorder()->played();
    // The recorder lists the clips that were started, so a second start of the track during
    // start-up or the first level load would make this count two.
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const auto& p) { return p.clip == "bgm" && p.loop; }),
              1);
    audio.SetBgmVolume(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);
    g.world.LoadScene("1");
    g.Run(0.2f);
    // The same source object has to live through another scene load; a fresh one that also plays
    // would not do.
    ASSERT_EQ(audio.bgm.Get(), music);
    EXPECT_TRUE(music->isPlaying());
}

TEST(WeaponPrices, AnUpdateRebuildsPricesFromTheCounts) {
    GameWorld g;
    // A stored version unlike the running one is what makes InitGameData rebuild the prices.
    Prefs::SetVersions("0.0.1-old");
    // The argument is the weapon level, and each call adds one purchase: three calls give the
    // count of 3 read back below.
    for (int i = 0; i < 3; ++i) Prefs::SetWeaponGoldCount(5);
    Prefs::SetWeaponGold(5, GoldCount(1.0f, 0), false);  // stale
    Prefs::SetWeaponGold(6, GoldCount(7.0f, 0), false);  // stale, never bought
    SpritesManager::InitGameData();

    const double factor = GameAllData::Instance().GetZuanShiGouMaiData().at(5).BeiShu;
    // Multiplied afresh three times, truncated only when stored.
    const GoldCount expected = GameWorld::BasePrice(5) * factor * factor * factor;
    EXPECT_EQ(Prefs::GetWeaponGold(5), expected.ToNumberPrefs());
    // Levels without purchases fall back to the base price, whether a stale value was stored, as
    // for 6, or none was written here, as for 30.
    EXPECT_EQ(Prefs::GetWeaponGold(6), GameWorld::BasePrice(6).ToNumberPrefs());
    EXPECT_EQ(Prefs::GetWeaponGold(30), GameWorld::BasePrice(30).ToNumberPrefs());
    EXPECT_EQ(Prefs::Versions(), engine::AppVersion());
    EXPECT_EQ(Prefs::GetWeaponGoldCount(5), 3);

    // The same version again leaves stored prices alone.
    Prefs::SetWeaponGold(5, GoldCount(9.0f, 0), false);
    SpritesManager::InitGameData();
    EXPECT_EQ(Prefs::GetWeaponGold(5), "9@0");
}

TEST(WeaponPrices, TheFirstStartStoresItsVersionAndANeverStoredOneRebuilds) {
    GameWorld g;
    ASSERT_FALSE(Prefs::HasVersions());
    // A player from a build that never stored its version, with stale stored prices.
    Prefs::SetWeaponGoldCount(4);
    Prefs::SetWeaponGold(4, GoldCount(1.0f, 0), false);
    SpritesManager::InitGameData();
    EXPECT_TRUE(Prefs::HasVersions());
    EXPECT_EQ(Prefs::Versions(), engine::AppVersion());
    const double factor = GameAllData::Instance().GetZuanShiGouMaiData().at(4).BeiShu;
    // One purchase, so the base price is raised by the factor once.
    EXPECT_EQ(Prefs::GetWeaponGold(4), (GameWorld::BasePrice(4) * factor).ToNumberPrefs());
}

TEST(OfflineCheck, OpensThePanelOnlyAfterMoreThanThirtyMinutes) {
    const int64_t now = 638'712'345'678'901'234;
    // Going through Ticks gives the spans the same unit as the stored stamp, so they can be
    // subtracted from it.
    const int64_t thirtyMin = Ticks(std::chrono::minutes(30)).count();
    const int64_t oneSec = Ticks(std::chrono::seconds(1)).count();
    // The limit itself does not count as away: exactly thirty minutes opens nothing, one second
    // more opens the panel.
    for (const auto& [away, due] :
         std::vector<std::pair<int64_t, bool>>{{thirtyMin, false}, {thirtyMin + oneSec, true}}) {
        SCOPED_TRACE(due);
        GameWorld g;
        g.world.resources().RegisterTemplate("UI/OfflineRewards", [](engine::GameObject&) {});
        // With the clock fixed, the frames run below add nothing to the time away, which keeps the
        // boundary case exact.
        GameFunc::SetFixedNowTicks(g.world, now);
        g.Start([&] { Prefs::SetOldLoginTime(now - away); });
        g.Run(0.6f);  // the check runs 1 s after start
        const std::vector<std::string> open = g.panels().OpenPanels();
        EXPECT_EQ(!open.empty() && open.front() == "UI/OfflineRewards", due);
        // A due reward leaves the old stamp in place while the panel is open; otherwise the stamp
        // moves up to the present.
        EXPECT_EQ(Prefs::OldLoginTime(), due ? now - away : now);
    }
}

TEST(OfflineCheck, TheStampFollowsThePlayAndAClockSetBackPaysNothing) {
    const int64_t now = 638'712'345'678'901'234;
    const int64_t minute = Ticks(std::chrono::minutes(1)).count();
    GameWorld g;
    g.world.resources().RegisterTemplate("UI/OfflineRewards", [](engine::GameObject&) {});
    GameFunc::SetFixedNowTicks(g.world, now);
    // Compared as a difference, so errors logged earlier in the same process do not matter.
    const int errors = engine::log::ErrorCount();
    g.Start([&] { Prefs::SetOldLoginTime(now + 120 * minute); });  // stamped "in the future"
    g.Run(0.6f);
    EXPECT_TRUE(g.panels().OpenPanels().empty());
    EXPECT_EQ(Prefs::OldLoginTime(), now);
    EXPECT_EQ(engine::log::ErrorCount(), errors);

    // A long session: the stamp keeps up, so a restart would not pay it as time away.
    GameFunc::SetFixedNowTicks(g.world, now + 45 * minute);
    g.Run(11.0f);
    EXPECT_EQ(Prefs::OldLoginTime(), now + 45 * minute);
}

TEST(Airdrop, ShownAt180sThenEvery200sAcrossTheSceneLoadAndATapOpensItsPanel) {
    // The whole start, so the box has to outlive the first level scene's load.
    GameWorld g;
    g.Start([] {
        Prefs::SetGuide(3);
        // No time away, so no offline panel joins the list of open panels compared below.
        Prefs::SetOldLoginTime(GameFunc::NowTicks());
    });
    ASSERT_EQ(g.world.ActiveScene(), "0");
    KTXMove* box = g.panels().ktx.Get();
    ASSERT_NE(box, nullptr) << "the airdrop box did not survive the scene load";
    // Holds the moments at which the box turns from hidden to shown; wasShown keeps the previous
    // frame's state so that a visible stretch is recorded once.
    std::vector<double> shownAt;
    bool wasShown = false;
    bool tapped = false;
    while (g.world.time().time < 400.0) {
        g.world.Step(kFrame);
        ASSERT_TRUE(g.panels().ktx.Get());
        const bool shown = box->gameObject().activeInHierarchy();
        if (shown && !wasShown) shownAt.push_back(g.world.time().time);
        wasShown = shown;
        // Five seconds into the first stretch, which lasts from 180 to 200, the box is tapped
        // where the camera shows it at that moment. The flag limits this to one tap.
        if (shown && !tapped && g.world.time().time > 185.0) {
            tapped = true;
            const glm::vec3 s =
                engine::Camera::Main(g.world)->WorldToScreenPoint(box->transform().position());
            g.world.input().QueuePress({s.x, s.y});
            g.world.input().QueueRelease({s.x, s.y});
            g.Run(2 * kFrame);
            EXPECT_EQ(g.panels().OpenPanels(), (std::vector<std::string>{"UI/KTXSptiite"}));
        }
    }
    EXPECT_TRUE(tapped);
    // 180 + 200 = 380 falls before the loop's end at 400, while the next showing would be due at
    // 580, so exactly two are seen.
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_NEAR(shownAt[0], 180.0, 0.1);
    EXPECT_NEAR(shownAt[1], 380.0, 0.1);
    // The box stays 20 s.
    g.Run(1.0f);
    EXPECT_FALSE(box->gameObject().activeSelf());
}

TEST(Panels, MissingTemplateIsReportedOnceAndOpensNothing) {
    // A world without the panels' content: every template the manager asks for is missing.
    engine::World world;
    engine::log::Capture capture;
    SpritesManager* panels = nullptr;
    world.Build([&] {
        panels = world.CreateObject("SpritesManager")->AddComponent<SpritesManager>();
        panels->isTest = true;
    });
    world.Step(kFrame);
    panels->UpFire(false);
    panels->UpFire(true);
    panels->Store();
    // UpFire ran twice with its template missing, but only the first failure may write an error
    // line. The count picks out that template because Store logs its own.
    int fireLines = 0;
    for (const std::string& line : capture.ErrorLines())
        if (line.find("UI/Fire") != std::string::npos) ++fireLines;
    EXPECT_EQ(fireLines, 1);
    EXPECT_TRUE(panels->OpenPanels().empty());
    // The flag marks an open store, so a failed opening must leave it unset.
    EXPECT_FALSE(panels->store);
}

TEST(Panels, StoreOpensOnce) {
    GameWorld g;
    g.world.resources().RegisterTemplate("UI/StoreSprite", [](engine::GameObject&) {});
    g.Start();
    g.panels().Store();
    // With the store already open, a second call must not add another panel to the list.
    g.panels().Store();
    EXPECT_EQ(g.panels().OpenPanels(), std::vector<std::string>{"UI/StoreSprite"});
    EXPECT_TRUE(g.panels().store);
}

}  // namespace
}  // namespace vantrel::testing
