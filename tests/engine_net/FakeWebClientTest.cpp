/*
 * Takes one failed POST and one successful GET through the fake client: record them, queue an
 * answer for each by its index, then call Poll to run the callbacks.
 */
#include "engine/net/FakeWebClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"

namespace {

using engine::FakeWebClient;
using engine::WebResult;

// Game tests lean on the double behaving like the real client: answers only during Poll, each
// request answered once, failures logged without the query.
TEST(FakeWebClient, RecordsRequestsAndDeliversAnswersOnlyOnPoll) {
    FakeWebClient client;
    // Empty until the callback runs, which tells "not delivered yet" from a failed result.
    std::optional<WebResult> first, second;
    client.Post(
        "https://host/index.php?a=Rec", {{"b", "2"}, {"a", "1"}},
        [&](const WebResult& r) { first = r; }, 3.0);
    client.Get("https://host/ip", [&](const WebResult& r) { second = r; });

    ASSERT_EQ(client.Requests().size(), 2u);
    EXPECT_EQ(client.Requests()[0].method, "POST");
    EXPECT_EQ(client.Requests()[0].fields, (engine::WebFields{{"b", "2"}, {"a", "1"}}));
    EXPECT_EQ(client.Requests()[0].timeoutSec, 3.0);
    EXPECT_EQ(client.Last().method, "GET");
    EXPECT_EQ(client.Last().timeoutSec, engine::IWebClient::kDefaultTimeoutSec);

    engine::log::Capture capture;
    client.RespondError(0, "boom");
    client.RespondOk(1, "1.2.3.4");
    EXPECT_FALSE(first);
    // Answered requests stay pending until Poll delivers them.
    EXPECT_EQ(client.PendingCount(), 2u);
    // Index 0 already has its answer, and with two requests index 2 does not exist.
    EXPECT_THROW(client.RespondOk(0, "again"), std::logic_error);
    EXPECT_THROW(client.RespondOk(2, "none"), std::out_of_range);

    client.Poll();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->ok);
    EXPECT_EQ(first->error, "boom");
    EXPECT_TRUE(second->ok);
    EXPECT_EQ(second->body, "1.2.3.4");
    EXPECT_EQ(client.PendingCount(), 0u);
    // The request was sent with "?a=Rec", which must not show up in the log.
    EXPECT_TRUE(capture.HasError("web: POST https://host/index.php failed: boom"));
}

}  // namespace
