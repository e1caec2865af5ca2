/*
 * Reports an install to the attribution server through the world's web client. Start settles the
 * developer key and app id, then posts only if a server is set and the world's store holds no mark
 * of an earlier success. The post's callback writes that mark, so a failed post is tried again on
 * a later run.
 */
#include "engine/analytics/Attribution.h"

#include "engine/analytics/ServiceSettings.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/net/IWebClient.h"
#include "engine/net/WebSystem.h"

namespace engine {

InstallAttribution::InstallAttribution(World& world, std::string serverUrl,
                                       std::function<IWebClient*()> web)
    : world_(world), serverUrl_(std::move(serverUrl)), web_(std::move(web)) {}

void InstallAttribution::Start(const std::string& devKey) {
    if (started_) return;
    // Set before the checks below, so a start that finds no key or app id still uses up this run's
    // one start.
    started_ = true;
    // An empty argument keeps the key given earlier through SetDevKey.
    if (!devKey.empty()) devKey_ = devKey;
    if (devKey_.empty() || appId_.empty()) {
        // An install without attribution settings is normal (a desktop build): not an error.
        log::Dev().warn("attribution: no {} set; installs are not attributed",
                        devKey_.empty() ? "developer key" : "app id");
        return;
    }
    log::Dev().info("attribution: started for app {}", appId_);
    if (serverUrl_.empty() || world_.store().GetInt(kReportedKey, 0) == 1) return;
    IWebClient* web = web_ ? web_() : nullptr;
    if (!web) return;
    World* world = &world_;
    web->Post(serverUrl_,
              {{"app_id", appId_},
               {"dev_key", devKey_},
               {"device_id", DeviceUniqueId(world_)},
               {"platform", PlatformName()},
               {"version", AppVersion()}},
              // The client belongs to the world, so the world outlives this callback.
              [world](const WebResult& result) {
                  if (result.ok) world->store().SetInt(kReportedKey, 1);
              });
}

IAttribution& AttributionSystem::Of(World& world) {
    if (auto* sys = world.GetSystem<AttributionSystem>()) return sys->attribution();
    World* w = &world;
    auto real = std::make_unique<InstallAttribution>(
        world, ServiceConfig::Of(world).attributionServer, [w]() -> IWebClient* {
            // Looked up at each call, so a web system added after this object is still found.
            WebSystem* web = w->GetSystem<WebSystem>();
            return web ? &web->client() : nullptr;
        });
    return world.AddSystem<AttributionSystem>(std::move(real)).attribution();
}

}  // namespace engine
