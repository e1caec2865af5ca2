#pragma once
// The game's analytics: an event is a name with parameters in a fixed order, all text. The sink
// appends each event as one JSON line to "analytics.jsonl" in the world's data directory (kept in
// memory when the world has none) and, when a collector address is set, also posts the line
// there. Posting never blocks a frame; a failed post reaches the error log through the web client.
#include "engine/core/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class IWebClient;

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsEvent {
    int64_t timeMs = 0;  // wall clock, milliseconds since 1970 UTC
    std::string name;
    AnalyticsParams params;
};

// {"time":..,"name":..,"params":{..}} with the parameters in their order.
std::string AnalyticsLine(const AnalyticsEvent& event);

class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

class AnalyticsSink final : public IAnalytics {
  public:
    // `web` is asked for the client at each post (null: no client, nothing posted).
    AnalyticsSink(std::filesystem::path dataDir, std::string collectorUrl,
                  std::function<IWebClient*()> web);

    void LogEvent(const std::string& name, const AnalyticsParams& params) override;

    // Events kept when there is no data directory.
    const std::vector<AnalyticsEvent>& MemoryEvents() const { return memory_; }
    std::filesystem::path FilePath() const;

  private:
    std::filesystem::path dataDir_;
    std::string collectorUrl_;
    std::function<IWebClient*()> web_;
    std::vector<AnalyticsEvent> memory_;
    bool writeFailed_ = false;  // reported once, not per event
};

// Test double: keeps every event.
class RecordingAnalytics final : public IAnalytics {
  public:
    void LogEvent(const std::string& name, const AnalyticsParams& params) override {
        events_.push_back({0, name, params});
    }
    const std::vector<AnalyticsEvent>& Events() const { return events_; }

  private:
    std::vector<AnalyticsEvent> events_;
};

class AnalyticsSystem : public WorldSystem {
  public:
    explicit AnalyticsSystem(std::unique_ptr<IAnalytics> analytics)
        : analytics_(std::move(analytics)) {}

    // The world's analytics; the first lookup makes the sink from the world's data directory,
    // the collector setting and the world's web system.
    static IAnalytics& Of(World& world);

    IAnalytics& analytics() { return *analytics_; }

  private:
    std::unique_ptr<IAnalytics> analytics_;
};

}  // namespace engine
