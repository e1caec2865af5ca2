/*
 * Fills whichever key was left empty from the world's service settings, so values set on the
 * component win, then hands both to the attribution system before starting it.
 */
#include "game/services/AppFlyerServer.h"

#include "engine/analytics/Attribution.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/World.h"

namespace vantrel {

void AppFlyerServer::Start() {
    engine::World& w = world();
    const engine::ServiceSettings& settings = engine::ServiceConfig::Of(w);
    if (DevKey.empty()) DevKey = settings.attributionDevKey;
    if (AppId.empty()) AppId = settings.attributionAppId;
    engine::IAttribution& attribution = engine::AttributionSystem::Of(w);
    attribution.SetDevKey(DevKey);
    attribution.SetAppId(AppId);
    attribution.Start(DevKey);
}

}  // namespace vantrel
