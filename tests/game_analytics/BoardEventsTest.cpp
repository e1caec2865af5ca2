// The analytics events the board raises when a level ends and when a merge sets a new best
// weapon level, and a headless run against the loopback peer.
#include "PhpPeer.h"
#include "UrlWorld.h"
#include "game_board/BoardTest.h"

#include "game/services/PrefsAds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <thread>

namespace vantrel::testing {
namespace {

// Fixture with a recorder behind the analytics system and a fake web client, so no event or
// request leaves the process. The systems are added to the world before Build and before the
// controller exists. Only four seconds are run, short of the ten-second delay that drops events in
// ReportingClientTest.cpp, so the tests here count on the UpFirebase call.
class BoardEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        b.world.AddSystem<engine::ServiceConfig>(engine::ServiceSettings{});
        b.world.AddSystem<engine::WebSystem>(std::make_unique<engine::FakeWebClient>());
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        // The pointer is taken before the move because the analytics system owns the recorder from
        // then on.
        events = recording.get();
        b.world.AddSystem<engine::AnalyticsSystem>(std::move(recording));
        Prefs::SetGuide(3);
        b.Build();
        b.world.CreateObject("Url")->AddComponent<UrlController>()->UpFirebase();
        b.Run(4.0f);
    }
    // Searches from the newest event back, so a repeated name gives the latest one, and null means
    // it was not raised. The pointer leads into the recorder's own list, so read it before further
    // events are raised.
    const engine::AnalyticsEvent* Last(const std::string& name) const {
        for (auto it = events->Events().rbegin(); it != events->Events().rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    BoardWorld b;
    engine::RecordingAnalytics* events = nullptr;
};

TEST_F(BoardEvents, LevelEndCarriesTheNewLevelItsGroupEndAndTheResult) {
    // The level is the one stored before the game ends. Type 0 is a win and 1 a loss. The expected
    // values are texts because the recorded parameters are texts.
    struct Case {
        int level, type;
        const char *name, *lessHan, *state;
    };
    // Winning level 4 gives level 5, which as a multiple of 5 belongs to the group ending at 10,
    // while 8 gives 9 and the same group end. Losing at 10 falls back to 6, still in that group.
    const Case cases[] = {
        {4, 0, "5", "10", "1"},   // won
        {9, 0, "10", "15", "1"},  // a multiple of 5 counts into the next group
        {8, 0, "9", "10", "1"},  {10, 1, "6", "10", "0"},  // boss lost: four levels back
        {5, 0, "6", "10", "1"},                            // boss won
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Prefs::SetUserLevel(c.level);
        // One board plays all the cases, so each round puts the state back to Run before ending
        // the level.
        b.ctl().gameState = GameState::Run;
        b.ctl().GameOver(c.type);
        const engine::AnalyticsEvent* e = Last("event_level");
        ASSERT_NE(e, nullptr);
        const engine::AnalyticsParams expected{
            {"level_name", c.name}, {"level_less_han", c.lessHan}, {"level_state", c.state}};
        EXPECT_EQ(e->params, expected);
    }
    // One event per ended level and nothing else: an extra event of another name would slip past
    // Last but not past this count.
    EXPECT_EQ(events->Events().size(), std::size(cases));
}

TEST_F(BoardEvents, NewBestWeaponCountsTheBoardAfterTheMerge) {
    // The stored best is 2, so a merge of two level 2 weapons is the smallest one that beats it.
    Prefs::SetUserWeaponLevel(2);
    Prefs::SetUserZS(37);
    b.Slot(1).CreateWeapon(1);
    b.Slot(2).CreateWeapon(1);
    // A level 3 weapon placed directly is above the stored best too, yet it must raise no event.
    // The count at the end of the test would show it.
    b.Slot(3).CreateWeapon(3);
    b.Slot(4).CreateWeapon(2);
    b.Slot(5).CreateWeapon(2);
    b.Drag(4, 5);
    ASSERT_EQ(b.WeaponOn(5), 3);
    const engine::AnalyticsEvent* e = Last("event_WeaponLevel");
    ASSERT_NE(e, nullptr);
    // The two level-2 weapons are gone and the new one not yet made: 1 + 1 + 4, plus 4 for the
    // new best level 3.
    const engine::AnalyticsParams expected{{"level_name", "3"},
                                           {"cur_gold", Prefs::UserJB().ToShowString()},
                                           {"cur_diamond", "37"},
                                           {"cur_game", "10"}};
    EXPECT_EQ(e->params, expected);

    // Two level 1 weapons give level 2, while the first merge has raised the best to 3.
    b.Slot(6).CreateWeapon(1);
    b.Slot(7).CreateWeapon(1);
    b.Drag(6, 7);  // below the best level: no event
    EXPECT_EQ(std::count_if(events->Events().begin(), events->Events().end(),
                            [](const auto& ev) { return ev.name == "event_WeaponLevel"; }),
              1);
}

TEST(BoardHeadlessRun, RegistersAtThePeerAndWritesLevelLines) {
    // The peer and the data directory are declared before the board so that they are destroyed
    // after it, and the world never outlives its server or its files.
    PhpPeer peer;
    if (!peer.HasPhp()) GTEST_SKIP() << "php is not on PATH (scripts/install-deps.sh)";
    ASSERT_TRUE(peer.Running());
    TempDir data;
    engine::WorldOptions options;
    options.dataDir = data.path();
    BoardWorld b(std::move(options));
    engine::ServiceSettings settings;
    settings.reportingServer = peer.BaseUrl();
    // No fake web client or recorder is added here, so registration goes over the loopback
    // connection and the events are read back from a file.
    b.world.AddSystem<engine::ServiceConfig>(settings);
    Prefs::SetGuide(3);
    Prefs::SetUserLevel(2);
    b.Build();
    UrlController* url = b.world.CreateObject("Url")->AddComponent<UrlController>();
    url->SetGameUser();
    b.Run(10.5f);  // past the analytics delay; the peer answers meanwhile
    // Run advances game time, which can pass much faster than real time, so the answer may still
    // be on its way. The wall-clock limit turns a silent peer into a failed check instead of an
    // endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (PrefsAds::UserID().empty() && std::chrono::steady_clock::now() < deadline) {
        b.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(PrefsAds::UserID(), "1000");

    // Each win builds on the level stored by the one before: 2 becomes 3, then 3 becomes 4.
    for (int played = 0; played < 2; ++played) {
        b.ctl().gameState = GameState::Run;
        b.ctl().GameOver(0);
        b.Run(1.5f);
    }
    std::istringstream lines(TempDir::Read(data.path() / "analytics.jsonl"));
    std::vector<std::string> levels;
    for (std::string line; std::getline(lines, line);) {
        const auto json = nlohmann::json::parse(line);
        // Other events may share the file, so only the level lines are compared, in the order
        // written.
        if (json["name"] == "event_level") levels.push_back(json["params"]["level_name"]);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"3", "4"}));
}

}  // namespace
}  // namespace vantrel::testing
