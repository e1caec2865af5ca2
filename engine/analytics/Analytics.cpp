/*
 * Turns each analytics event into one line of JSON, keeps it locally and, when a collector address
 * is set, posts the same line there. Events go to a file under the data directory, or to memory
 * when there is no such directory. The world's AnalyticsSystem creates the sink on first use and
 * gives it a function for finding the web client.
 */
#include "engine/analytics/Analytics.h"

#include "engine/analytics/ServiceSettings.h"
#include "engine/core/Log.h"
#include "engine/net/IWebClient.h"
#include "engine/net/WebSystem.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

namespace engine {

// The dump has no indentation and JSON escapes line breaks inside text, so an event is always a
// single line. The ordered type keeps time, name and params in that order.
std::string AnalyticsLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.params) params[key] = value;
    nlohmann::ordered_json line;
    line["time"] = event.timeMs;
    line["name"] = event.name;
    line["params"] = std::move(params);
    // Replace, not throw, on bad UTF-8: a stray byte in a label must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

AnalyticsSink::AnalyticsSink(std::filesystem::path dataDir, std::string collectorUrl,
                             std::function<IWebClient*()> web)
    : dataDir_(std::move(dataDir)), collectorUrl_(std::move(collectorUrl)), web_(std::move(web)) {}

std::filesystem::path AnalyticsSink::FilePath() const {
    return dataDir_.empty() ? std::filesystem::path() : dataDir_ / "analytics.jsonl";
}

void AnalyticsSink::LogEvent(const std::string& name, const AnalyticsParams& params) {
    AnalyticsEvent event;
    event.timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    event.name = name;
    event.params = params;
    // Built before the event is moved into memory, since the upload needs it too.
    const std::string line = AnalyticsLine(event);

    if (dataDir_.empty()) {
        memory_.push_back(std::move(event));
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
        out << line << '\n';
        out.flush();
        // The flag limits the log to one message, but later events still try the file, and a
        // failed write does not stop the upload.
        if (!out && !writeFailed_) {
            writeFailed_ = true;
            log::Error().error("analytics: cannot append to {}; events are not kept",
                               FilePath().string());
        }
    }

    if (collectorUrl_.empty()) return;
    if (IWebClient* web = web_ ? web_() : nullptr)
        web->Post(collectorUrl_, {{"event", line}}, [](const WebResult&) {});
}

IAnalytics& AnalyticsSystem::Of(World& world) {
    if (auto* sys = world.GetSystem<AnalyticsSystem>()) return sys->analytics();
    // The client is looked up at each event, so a WebSystem added after analytics is still found.
    // The captured world must outlive the sink.
    World* w = &world;
    auto sink = std::make_unique<AnalyticsSink>(
        world.dataDir(), ServiceConfig::Of(world).analyticsCollector, [w]() -> IWebClient* {
            WebSystem* web = w->GetSystem<WebSystem>();
            return web ? &web->client() : nullptr;
        });
    return world.AddSystem<AnalyticsSystem>(std::move(sink)).analytics();
}

}  // namespace engine
