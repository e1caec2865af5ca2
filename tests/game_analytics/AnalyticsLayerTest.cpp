// The engine's analytics sink, the service settings file and install attribution.
#include "TempDir.h"

#include "engine/analytics/Analytics.h"
#include "engine/analytics/Attribution.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebClient.h"
#include "engine/net/WebSystem.h"
#include "game/services/AppFlyerServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace vantrel::testing {
namespace {

using nlohmann::ordered_json;

// Parsing throws on a malformed or blank line, which fails the calling test. The ordered type
// keeps the keys as they were written, so dump() can be compared with exact text.
std::vector<ordered_json> JsonLines(const std::string& text) {
    std::vector<ordered_json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(ordered_json::parse(line));
    return lines;
}

TEST(AnalyticsSink, AppendsOneOrderedLinePerEventAndPostsItToTheCollector) {
    TempDir dir;
    engine::FakeWebClient web;
    // The client comes through a callback, so the sink asks for it instead of holding it from the
    // start.
    engine::AnalyticsSink sink(dir.path(), "http://collector.test/events", [&] { return &web; });
    sink.LogEvent("event_level",
                  {{"level_name", "5"}, {"level_less_han", "10"}, {"level_state", "1"}});
    sink.LogEvent("ad_event_show", {{"ad_type", "insert_ad"}, {"now_page", ""}});

    const auto lines = JsonLines(TempDir::Read(dir.path() / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "event_level");
    // A time in seconds would be about a thousand times smaller and fail here.
    EXPECT_GT(lines[0]["time"].get<int64_t>(), 1600000000000);  // milliseconds, wall clock
    EXPECT_EQ(lines[0]["params"].dump(),
              R"({"level_name":"5","level_less_han":"10","level_state":"1"})");
    // An empty value is written as an empty string, not dropped.
    EXPECT_EQ(lines[1]["params"]["now_page"], "");
    // Events that go to the file are not kept in memory as well.
    EXPECT_TRUE(sink.MemoryEvents().empty());

    ASSERT_EQ(web.Requests().size(), 2u);
    EXPECT_EQ(web.Requests()[1].url, "http://collector.test/events");
    // The first form field carries the same JSON object as the line in the file, so collector and
    // file agree, time included.
    EXPECT_EQ(ordered_json::parse(web.Requests()[1].fields.at(0).second), lines[1]);
}

TEST(AnalyticsSink, WithoutADataDirectoryEventsStayInMemoryAndNothingIsPosted) {
    engine::FakeWebClient web;
    // An empty path selects memory and an empty address turns posting off, even though a client is
    // available.
    engine::AnalyticsSink sink({}, "", [&] { return &web; });
    sink.LogEvent("UnlockPlayer", {{"pos", "12"}, {"state", "0"}});
    ASSERT_EQ(sink.MemoryEvents().size(), 1u);
    EXPECT_EQ(sink.MemoryEvents()[0].params,
              (engine::AnalyticsParams{{"pos", "12"}, {"state", "0"}}));
    EXPECT_TRUE(web.Requests().empty());
}

TEST(AnalyticsSink, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
    TempDir dir;
    // A directory under the file's name makes opening it for writing fail on every platform,
    // without touching permissions.
    std::filesystem::create_directories(dir.path() / "analytics.jsonl");  // a folder in the way
    engine::log::Capture capture;
    engine::AnalyticsSink sink(dir.path(), "", nullptr);
    sink.LogEvent("a", {});
    sink.LogEvent("b", {});
    // Two events fail but only the first is reported; otherwise a long game would fill the log
    // with the same line.
    EXPECT_EQ(capture.ErrorLines().size(), 1u);
    EXPECT_TRUE(capture.HasError("analytics.jsonl"));
}

TEST(ServiceSettings, FileIsReadAndBadPartsFallBackWithAnError) {
    TempDir dir;
    const auto file = dir.path() / "services.json";
    struct Case {
        const char* text;
        const char* server;
        const char* error;  // "" for none
    };
    // The cases separate two kinds of damage. Text that does not parse loses the whole file: 1e400
    // overflows a double, so even the good server beside it is dropped. A wrong value in a file
    // that parses loses only its own field: with maxAnswerBytes at 0 or at the largest unsigned
    // 64-bit number, the server is kept.
    const Case cases[] = {
        {R"({"reportingServer":"http://127.0.0.1:9/","attributionAppId":"app"})",
         "http://127.0.0.1:9/", ""},
        {R"({"reportingServer": "http://a/", )", "", "not a JSON object"},
        {R"([1, 2])", "", "not a JSON object"},
        {R"({"reportingServer": 5, "attributionDevKey": ["S3CR3T"]})", "",
         "\"reportingServer\" must be text"},
        {R"({"reportingServer": "http://a/", "maxAnswerBytes": 1e400})", "", "number overflow"},
        {R"({"reportingServer": "http://a/", "maxAnswerBytes": 0})", "http://a/",
         "\"maxAnswerBytes\" must be a whole number from 1"},
        {R"({"reportingServer": "http://a/", "maxAnswerBytes": 18446744073709551615})", "http://a/",
         "\"maxAnswerBytes\" must be a whole number from 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir::Write(file, c.text);
        // New for each case, so errors from an earlier text cannot satisfy or spoil a later one.
        engine::log::Capture capture;
        const engine::ServiceSettings s = engine::LoadServiceSettings(file);
        EXPECT_EQ(s.reportingServer, c.server);
        if (*c.error) {
            EXPECT_TRUE(capture.HasError(c.error));
            // The error names the file as well as the problem, so whoever edits it knows where to
            // look.
            EXPECT_TRUE(capture.HasError("services.json"));
        } else {
            EXPECT_TRUE(capture.ErrorLines().empty());
        }
        // An error about a bad file may name a key but must not quote the value of the attribution
        // key.
        EXPECT_FALSE(capture.HasError("S3CR3T"));
    }
    TempDir::Write(file, R"({"maxAnswerBytes": 4096})");
    EXPECT_EQ(engine::LoadServiceSettings(file).maxAnswerBytes, 4096u);
    // A missing file is normal: it gives the defaults without an error, unlike a damaged one.
    engine::log::Capture capture;
    EXPECT_EQ(engine::LoadServiceSettings(dir.path() / "missing.json").maxAnswerBytes,
              engine::IWebClient::kDefaultMaxAnswerBytes);
    EXPECT_EQ(engine::LoadServiceSettings(dir.path() / "missing.json").reportingServer, "");
    EXPECT_TRUE(capture.ErrorLines().empty());
}

// Distinct enough that finding it in a log line can only mean the key was logged.
constexpr const char* kDevKey = "DEVKEY-8f3a-secret";

TEST(Attribution, StartsOnceReportsTheInstallAndNeverLogsTheKey) {
    // Declared outside both worlds, so the search at the end covers the lines of both starts.
    engine::log::Capture capture;
    engine::ServiceSettings settings;
    settings.attributionServer = "http://attribution.test/install";
    {
        // One world at a time: this one is gone before the next is made.
        engine::World world;
        settings.attributionDevKey = kDevKey;
        settings.attributionAppId = "vantrel.app";
        world.AddSystem<engine::ServiceConfig>(settings);
        auto fake = std::make_unique<engine::FakeWebClient>();
        engine::FakeWebClient& web = *fake;
        world.AddSystem<engine::WebSystem>(std::move(fake));

        world.CreateObject("AppFlyer")->AddComponent<AppFlyerServer>();
        // Both components start in the same world, yet only one request may go out.
        world.CreateObject("AppFlyer2")->AddComponent<AppFlyerServer>();  // a second start
        world.Step(0.1f);
        world.Step(0.1f);

        ASSERT_EQ(web.Requests().size(), 1u);
        const engine::WebFields& fields = web.Requests()[0].fields;
        EXPECT_EQ(fields.at(0), (std::pair<std::string, std::string>{"app_id", "vantrel.app"}));
        EXPECT_EQ(fields.at(1), (std::pair<std::string, std::string>{"dev_key", kDevKey}));
        // The answer is handed over here and the step after it lets the failure reach the log.
        web.RespondError(0, std::string("refused by ") + "attribution.test");
        world.Step(0.1f);
        EXPECT_TRUE(capture.HasDev("vantrel.app"));
        // The key is in the body, not in the failure line.
        EXPECT_TRUE(capture.HasError("refused"));
    }

    // Without an app id the failure is reported, still without the key.
    engine::World second;
    // Only the app id is cleared. The key stays set, so this path could still leak it.
    settings.attributionAppId.clear();
    second.AddSystem<engine::ServiceConfig>(settings);
    second.CreateObject("AppFlyer")->AddComponent<AppFlyerServer>();
    second.Step(0.1f);
    EXPECT_TRUE(capture.HasDev("no app id"));

    // Covers both kinds of log line, and a failure prints the line that held the key.
    for (const auto* lines : {&capture.DevLines(), &capture.ErrorLines()})
        for (const std::string& line : *lines)
            EXPECT_EQ(line.find(kDevKey), std::string::npos) << line;
}

TEST(Attribution, AnAcceptedInstallIsNotReportedAgain) {
    engine::World world;
    auto fake = std::make_unique<engine::FakeWebClient>();
    engine::FakeWebClient& web = *fake;
    world.AddSystem<engine::WebSystem>(std::move(fake));
    // Both objects below get the same client, so its request count covers the two runs together.
    auto webOf = [&]() -> engine::IWebClient* { return &web; };
    {
        // The inner block ends the first object before the next is made. The world stays, as the
        // place where an accepted install can be remembered between them.
        engine::InstallAttribution first(world, "http://attribution.test/", webOf);
        first.SetDevKey(kDevKey);
        first.SetAppId("app");
        first.Start(kDevKey);
        web.RespondOk(0, "ok");
        // Lets the accepted answer arrive while the first object is still alive.
        world.Step(0.1f);
    }
    engine::InstallAttribution next(world, "http://attribution.test/", webOf);  // next run
    next.SetDevKey(kDevKey);
    next.SetAppId("app");
    next.Start(kDevKey);
    // The second start counts as started although it sends nothing; the single request is still
    // the one from the first run.
    EXPECT_TRUE(next.Started());
    EXPECT_EQ(web.Requests().size(), 1u);
}

}  // namespace
}  // namespace vantrel::testing
