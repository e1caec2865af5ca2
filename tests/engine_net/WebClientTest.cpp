#include "engine/net/WebClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/WebLog.h"
#include "engine_net/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using engine::CurlWebClient;
using engine::WebFields;
using engine::WebResult;
using vantrel_test::LoopbackHttpServer;
using vantrel_test::RefusingPort;
using vantrel_test::ServerReply;
using Clock = std::chrono::steady_clock;

// Generous: a frame must not wait on the network, but the machine may be busy.
constexpr auto kMaxPoll = 50ms;

struct PollStats {
    Clock::duration longestPoll{};
    int polls = 0;
};

// Polls the way the frame loop does, about 200 times a second, until done() or the limit.
template <class Done>
PollStats PollUntil(engine::IWebClient& client, Done done, Clock::duration limit = 5s) {
    PollStats stats;
    const auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) {
        const auto start = Clock::now();
        client.Poll();
        stats.longestPoll = std::max(stats.longestPoll, Clock::now() - start);
        ++stats.polls;
        std::this_thread::sleep_for(5ms);
    }
    return stats;
}

TEST(CurlWebClient, PostSendsFieldsInOrderUrlEncodedAndDeliversTheBodyOnPoll) {
    LoopbackHttpServer server(ServerReply{.status = 200, .body = "42"});
    CurlWebClient client;
    const WebFields fields = {{"UserName", "a&b=c d"},
                              {"Text", "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C"},
                              {"Empty", ""},
                              {"Game Name", "VantrelIos"}};
    std::optional<WebResult> result;
    std::thread::id callbackThread;
    client.Post(server.Url("/index.php?m=GameRec&c=index&a=SetGameUser"), fields,
                [&](const WebResult& r) {
                    result = r;
                    callbackThread = std::this_thread::get_id();
                });
    EXPECT_FALSE(result) << "the callback must wait for Poll";
    EXPECT_EQ(client.PendingCount(), 1u);

    PollUntil(client, [&] { return result.has_value(); });

    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "42");
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(client.PendingCount(), 0u);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/index.php?m=GameRec&c=index&a=SetGameUser");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body,
              "UserName=a%26b%3Dc%20d&Text=h%C3%A9llo%20%E4%B8%96%E7%95%8C&Empty=&"
              "Game%20Name=VantrelIos");
}

TEST(CurlWebClient, GetDeliversTheBody) {
    LoopbackHttpServer server(ServerReply{.status = 200, .body = "127.0.0.1"});
    CurlWebClient client;
    std::optional<WebResult> result;
    client.Get(server.Url("/ip?x=1"), [&](const WebResult& r) { result = r; });
    PollUntil(client, [&] { return result.has_value(); });

    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->body, "127.0.0.1");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/ip?x=1");
}

TEST(CurlWebClient, FailuresArriveAsResultsAndInTheErrorLogWithoutQueryOrFieldValues) {
    RefusingPort refused;
    const std::string refusedPort = std::to_string(refused.Port());
    struct Case {
        const char* name;
        std::optional<ServerReply> reply;  // nullopt: nothing listens
        const char* scheme;
        double timeoutSec;
        long status;
        const char* body;
        const char* errorHas;
    };
    const Case cases[] = {
        {"refused connection", std::nullopt, "http", 10.0, 0, "", "connect"},
        {"server never answers", ServerReply{.delay = std::nullopt}, "http", 0.5, 0, "",
         "timed out"},
        {"server error status", ServerReply{.status = 500, .body = "oops"}, "http", 10.0, 500,
         "oops", "HTTP status 500"},
        {"redirect to another scheme",
         ServerReply{.status = 302,
                     .body = "",
                     .extraHeaders = {"Location: ftp://127.0.0.1:" + refusedPort + "/x"}},
         "http", 10.0, 302, "", "not supported or disabled"},
        {"scheme other than http(s)", std::nullopt, "ftp", 10.0, 0, "",
         "not supported or disabled"},
        {"time-out of zero", std::nullopt, "http", 0.0, 0, "", "time-out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LoopbackHttpServer> server;
        if (c.reply) server.emplace(*c.reply);
        const std::string base = std::string(c.scheme) + "://127.0.0.1:" +
                                 std::to_string(server ? server->Port() : refused.Port());

        engine::log::Capture capture;
        CurlWebClient client;
        std::optional<WebResult> result;
        const auto start = Clock::now();
        client.Post(
            base + "/index.php?m=GameRec&a=Rec&UserName=secret-user-77",
            {{"UserName", "secret-user-77"}, {"GameName", "VantrelIos"}},
            [&](const WebResult& r) { result = r; }, c.timeoutSec);
        const PollStats stats = PollUntil(client, [&] { return result.has_value(); });
        const auto elapsed = Clock::now() - start;

        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ok);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->body, c.body);
        EXPECT_NE(result->error.find(c.errorHas), std::string::npos) << result->error;
        EXPECT_LT(stats.longestPoll, kMaxPoll);
        if (c.timeoutSec == 0.5) {
            EXPECT_GE(elapsed, 450ms);
            EXPECT_LT(elapsed, 3s);
        }

        EXPECT_TRUE(capture.HasError("web: POST " + base + "/index.php failed: " + result->error));
        for (const std::string& line : capture.ErrorLines()) {
            EXPECT_EQ(line.find("secret-user-77"), std::string::npos) << line;
            EXPECT_EQ(line.find("m=GameRec"), std::string::npos) << line;
        }
    }
}

TEST(CurlWebClient, PollNeverWaitsForASlowServer) {
    LoopbackHttpServer server(ServerReply{.body = "late", .delay = 400ms});
    CurlWebClient client;
    std::optional<WebResult> result;
    client.Post(server.Url("/index.php"), {{"a", "b"}}, [&](const WebResult& r) { result = r; });

    const PollStats stats = PollUntil(client, [&] { return result.has_value(); });

    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->body, "late");
    EXPECT_LT(stats.longestPoll, kMaxPoll);
    // The frame loop kept running while the server took its time.
    EXPECT_GT(stats.polls, 20);
}

TEST(CurlWebClient, DestroyedClientNeverCallsBack) {
    // Two answers arrive in the same Poll; the first callback destroys the client (a scene
    // unload would), so the second must be cancelled rather than run on a dead client.
    {
        LoopbackHttpServer server(ServerReply{.delay = 150ms, .answerTogether = 2});
        auto client = std::make_unique<CurlWebClient>();
        int calls = 0;
        const auto destroyOnFirst = [&](const WebResult&) {
            ++calls;
            client.reset();
        };
        client->Post(server.Url("/one"), {}, destroyOnFirst);
        client->Post(server.Url("/two"), {}, destroyOnFirst);
        PollUntil(*client, [&] { return server.Requests().size() == 2; });
        ASSERT_EQ(server.Requests().size(), 2u);
        ASSERT_EQ(calls, 0) << "answers must still be held by the server";
        const auto deadline = Clock::now() + 3s;
        while (server.Answered() < 2 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(100ms);

        client->Poll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(client, nullptr);
    }
    // Destroyed with a transfer in flight: nothing is called, nothing is left behind.
    {
        LoopbackHttpServer server(ServerReply{.delay = std::nullopt});
        auto client = std::make_unique<CurlWebClient>();
        bool called = false;
        client->Post(server.Url("/stall"), {{"a", "b"}}, [&](const WebResult&) { called = true; });
        PollUntil(*client, [&] { return server.Requests().size() == 1; });
        ASSERT_EQ(server.Requests().size(), 1u);
        client.reset();
        EXPECT_FALSE(called);
    }
}

TEST(CurlWebClient, AnAnswerOverTheCapIsAFailedRequest) {
    struct Case {
        const char* name;
        ServerReply reply;
        std::size_t cap;
        bool ok;
    };
    const std::string chunk(64 * 1024, 'x');
    const Case cases[] = {
        // A server that never stops sending: the request ends at the cap, not in memory.
        {"endless body", ServerReply{.body = chunk, .endless = true},
         CurlWebClient::kDefaultMaxAnswerBytes, false},
        // Announced as longer than the cap: refused before the body is read.
        {"long body", ServerReply{.body = std::string(1001, 'y')}, 1000, false},
        {"long error page", ServerReply{.status = 500, .body = std::string(1001, 'y')}, 1000,
         false},
        {"body at the cap", ServerReply{.body = std::string(1000, 'y')}, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(c.reply);
        CurlWebClient client(c.cap);
        std::optional<WebResult> result;
        client.Get(server.Url("/big"), [&](const WebResult& r) { result = r; });
        const PollStats stats = PollUntil(client, [&] { return result.has_value(); });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ok, c.ok) << result->error;
        EXPECT_LE(result->body.size(), c.cap);
        if (!c.ok) {
            EXPECT_EQ(result->error, "answer longer than " + std::to_string(c.cap) + " bytes");
        }
        EXPECT_LT(stats.longestPoll, kMaxPoll);
    }
}

TEST(UrlForLog, KeepsSchemeHostAndPathOnly) {
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://example.org/index.php?m=GameRec&c=index&a=X", "https://example.org/index.php"},
        {"https://example.org/a/b#frag", "https://example.org/a/b"},
        {"https://user:secret@example.org:8443/p?q", "https://example.org:8443/p"},
        {"https://example.org?x=1", "https://example.org"},
        {"http://example.org/path@with-at", "http://example.org/path@with-at"},
        {"example.org/p?q=1", "example.org/p"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::UrlForLog(c.url), c.logged) << c.url;
}

}  // namespace
