#pragma once
// Addresses and keys of the outside services (reporting server, analytics collector, install
// attribution). They come from "services.json" in the settings directory; nothing is built in,
// so an empty value means the service is not used. Tests put their own settings in the world.
#include "engine/core/World.h"
#include "engine/net/IWebClient.h"

#include <cstddef>

#include <filesystem>
#include <string>

namespace engine {

struct ServiceSettings {
    std::string reportingServer;     // base address the server actions are appended to
    std::string analyticsCollector;  // where each analytics line is also posted
    std::string attributionServer;   // where the install is reported
    std::string attributionDevKey;   // secret: never logged
    std::string attributionAppId;
    // "maxAnswerBytes": a longer server answer is a failed request.
    std::size_t maxAnswerBytes = IWebClient::kDefaultMaxAnswerBytes;
};

// Beyond this the cap would no longer protect anything.
constexpr std::size_t kMaxAnswerBytesLimit = std::size_t{1} << 30;

// A missing file gives the defaults quietly; an unreadable or malformed file, or a key holding
// something of the wrong kind (addresses and keys are text, maxAnswerBytes a whole number from
// 1 to kMaxAnswerBytesLimit), is reported on the error log (naming file and key) and that part
// falls back to its default.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file);

// The world's settings; the first lookup reads the world's configDir()/"services.json" unless a
// test added its own with world.AddSystem<ServiceConfig>(settings).
class ServiceConfig : public WorldSystem {
  public:
    explicit ServiceConfig(ServiceSettings s) : settings(std::move(s)) {}
    static ServiceSettings& Of(World& world);

    ServiceSettings settings;
};

}  // namespace engine
