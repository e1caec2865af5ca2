// The reporting client over the real web client against the loopback PHP peer, a port nobody
// listens on, and a server that takes the connection but never answers.
#include "PhpPeer.h"

#include "engine/analytics/Analytics.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebSystem.h"
#include "game/services/PrefsAds.h"
#include "game/services/UrlController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <thread>

namespace vantrel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A world with the real web client, so requests take real time, while analytics are only recorded.
// The services are added before the controller, and the world owns the controller behind url.
class LiveWorld {
  public:
    explicit LiveWorld(const std::string& base) {
        engine::ServiceSettings settings;
        settings.reportingServer = base;
        world.AddSystem<engine::ServiceConfig>(settings);
        world.AddSystem<engine::WebSystem>();  // libcurl
        world.AddSystem<engine::AnalyticsSystem>(std::make_unique<engine::RecordingAnalytics>());
        url = world.CreateObject("Url")->AddComponent<UrlController>();
    }

    // Frames at 45 per second until `done` or the wall-clock limit; false on the limit.
    bool RunUntil(const std::function<bool()>& done, double limitSec = 10.0) {
        // The limit is in real time because the answers come over a real connection, whatever game
        // time has passed.
        const auto deadline = Clock::now() + std::chrono::duration<double>(limitSec);
        // The condition is tested before the first step, so one that already holds runs no frame
        // at all.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            // Only the step is timed, not the sleep below, so the maximum shows how long the
            // game's own work held up a frame.
            const auto start = Clock::now();
            world.Step(1.0f / 45.0f);
            longestFrameSec = std::max(longestFrameSec,
                                       std::chrono::duration<double>(Clock::now() - start).count());
            // A quick frame takes little more than these 5 ms but moves the world on by about 22
            // ms, so game time can run ahead of the clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Also true before anything has been sent, so it says something only after a request was
    // started.
    bool Settled() { return world.GetSystem<engine::WebSystem>()->client().PendingCount() == 0; }

    engine::World world;
    UrlController* url = nullptr;
    double longestFrameSec = 0.0;
};

// A line that is not valid JSON makes parse throw, so a damaged record fails the test instead of
// being skipped.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A macro rather than a function because skipping and asserting return from the enclosing
// function, which has to be the test itself. A missing php skips the test, but a php that does not
// start fails it.
#define REQUIRE_PEER(peer)                                                                \
    if (!(peer).HasPhp()) GTEST_SKIP() << "php is not on PATH (scripts/install-deps.sh)"; \
    ASSERT_TRUE((peer).Running()) << "php -S did not start"

TEST(ReportingPeer, RegistersThenDeliversAFormFieldIntact) {
    PhpPeer peer;
    REQUIRE_PEER(peer);
    LiveWorld w(peer.BaseUrl());
    w.url->SetGameUser();
    // The id must be there before the upload below, since without one the client sends another
    // registration in its place.
    ASSERT_TRUE(w.RunUntil([] { return !PrefsAds::UserID().empty(); }));
    EXPECT_EQ(PrefsAds::UserID(), "1000");
    EXPECT_EQ(PrefsAds::UserName(), "PLAY1000");

    // The text holds characters that have a meaning in form encoding, plus multi-byte ones. An
    // unescaped & would end the field after "a", and a bare + would arrive as a space.
    const std::string param = "a&b=c d+%20, état ✓ 合成";
    std::string answer;
    w.url->UploadGameMove("Board", "Note", param, [&](const std::string& b) { answer = b; });
    ASSERT_TRUE(w.RunUntil([&] { return !answer.empty(); }));
    EXPECT_EQ(answer, "ok");

    const auto lines = Lines(peer.Received());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["action"], "Get_game_user");
    EXPECT_EQ(lines[1]["action"], "UploadGameMoveDate");
    const engine::WebFields sent{{"GameName", "VantrelIos"}, {"UserID", "1000"},
                                 {"ModuleName", "Board"},    {"EventName", "Note"},
                                 {"Param", param},           {"Version", engine::AppVersion()}};
    // An array of pairs keeps the order of the fields, which a JSON object would lose.
    nlohmann::json expected = nlohmann::json::array();
    for (const auto& [name, value] : sent) expected.push_back(nlohmann::json::array({name, value}));
    EXPECT_EQ(lines[1]["fields"], expected);
}

TEST(ReportingPeer, RefusedRegistrationLeavesTheUserUnregistered) {
    PhpPeer peer;
    REQUIRE_PEER(peer);
    peer.Refuse();
    LiveWorld w(peer.BaseUrl());
    w.url->UploadGameMove("Board", "Note", "x", nullptr);  // goes out as a registration
    // No id will come to wait for, so the end of all pending requests is the signal.
    ASSERT_TRUE(w.RunUntil([&] { return w.Settled(); }));
    EXPECT_EQ(PrefsAds::UserID(), "");
    // The refusal must not be stored as an id either, so the key itself has to be absent.
    EXPECT_FALSE(w.world.store().HasKey("UserID"));
    const auto lines = Lines(peer.Received());
    // One line means the refused registration was neither repeated nor followed by the movement
    // record.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["action"], "Get_game_user");
}

TEST(ReportingPeer, DownOrHangingServerGivesAnErrorLineAndNoStalledFrame) {
    // A listener that never accepts: the connection is made, no answer ever comes.
    const int hung = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one, which getsockname reads back
    // below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The system completes connections into this queue without any accept call, which is what lets
    // the client connect and then wait in vain.
    ASSERT_EQ(::listen(hung, 8), 0);
    socklen_t len = sizeof addr;
    ::getsockname(hung, reinterpret_cast<sockaddr*>(&addr), &len);
    const int hungPort = ntohs(addr.sin_port);

    struct Case {
        const char* what;
        int port;
    };
    // The first port has no listener, so connecting fails. The second accepts the connection, so
    // only the request timeout can end the wait.
    for (const Case& c : {Case{"down", FreeLoopbackPort()}, Case{"hanging", hungPort}}) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the error count of one does not carry over into the
        // next.
        engine::log::Capture capture;
        LiveWorld w("http://127.0.0.1:" + std::to_string(c.port) + "/");
        // Must stay well under the 8 second limit below, or the hanging case would end the wait
        // before the request has failed.
        w.url->requestTimeoutSec = 1.0;
        bool called = false;
        w.url->LoadLevelData("3", 0, [&](const std::string&) { called = true; });
        ASSERT_TRUE(w.RunUntil([&] { return w.Settled(); }, 8.0));
        EXPECT_FALSE(called);
        ASSERT_EQ(capture.ErrorLines().size(), 1u);
        EXPECT_TRUE(capture.HasError("POST http://127.0.0.1:" + std::to_string(c.port) +
                                     "/index.php failed"))
            << capture.ErrorLines()[0];
        // A request that blocked the frame would hold the hanging case for about its 1 second
        // timeout, four times this limit.
        EXPECT_LT(w.longestFrameSec, 0.25);
    }
    ::close(hung);
}

}  // namespace
}  // namespace vantrel::testing
