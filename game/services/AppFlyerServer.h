#pragma once
// Starts install attribution once when the game starts. The keys are set on the scene object;
// left empty they come from the service settings.
#include "engine/core/Component.h"

#include <string>

namespace vantrel {

// What a copy of AppFlyerServer carries.
struct AppFlyerServerSettings {
    std::string AppId;
    std::string DevKey;  // secret: never logged
};

class AppFlyerServer : public engine::Component, public AppFlyerServerSettings {
  public:
    AppFlyerServer() = default;

    void Start() override;
};

}  // namespace vantrel
