/*
 * Builds a world in which the reporting client runs without a network. The constructor adds the
 * settings, a fake web client and an analytics recorder, then the controller. The world owns them
 * all, and the public pointers let a test answer requests and read events. An answer given to the
 * fake reaches the controller on a later step.
 */
#pragma once
// A world with the reporting client on a recording web client and recording analytics.
#include "engine/analytics/Analytics.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebClient.h"
#include "engine/net/WebSystem.h"
#include "game/services/UrlController.h"

#include <memory>
#include <string>

namespace vantrel::testing {

// An empty address is allowed and gives a client that sends nothing.
inline engine::ServiceSettings ServerAt(std::string base) {
    engine::ServiceSettings settings;
    settings.reportingServer = std::move(base);
    return settings;
}

class UrlWorld {
  public:
    explicit UrlWorld(engine::ServiceSettings settings = ServerAt("http://peer.test/"),
                      engine::WorldOptions options = {})
        : world(std::move(options)) {
        world.AddSystem<engine::ServiceConfig>(std::move(settings));
        auto fake = std::make_unique<engine::FakeWebClient>();
        web = fake.get();
        world.AddSystem<engine::WebSystem>(std::move(fake));
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        events = recording.get();
        world.AddSystem<engine::AnalyticsSystem>(std::move(recording));
        url = world.CreateObject("Url")->AddComponent<UrlController>();
    }

    void Run(float seconds) {
        // The margin absorbs rounding in the summed steps, so 5.0 seconds give 50 steps and not a
        // 51st.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) world.Step(0.1f);
    }

    // Form field `name` of request `index`, or "<none>".
    std::string Field(std::size_t index, const std::string& name) const {
        for (const auto& [key, value] : web->Requests().at(index).fields)
            if (key == name) return value;
        // Tells a field that was not sent from one sent empty. An index past the last request
        // throws instead.
        return "<none>";
    }

    engine::World world;
    engine::FakeWebClient* web = nullptr;
    engine::RecordingAnalytics* events = nullptr;
    UrlController* url = nullptr;
};

}  // namespace vantrel::testing
