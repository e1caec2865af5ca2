#pragma once
// Starts install attribution once when the game starts. The keys are set on the scene object;
// left empty they come from the service settings.
#include "engine/core/Component.h"

#include <string>

namespace vantrel {

class AppFlyerServer : public engine::Component {
  public:
    std::string AppId;
    std::string DevKey;  // secret: never logged

    AppFlyerServer() = default;
    AppFlyerServer(const AppFlyerServer& other)
        : Component(other), AppId(other.AppId), DevKey(other.DevKey) {}

    void Start() override;
};

}  // namespace vantrel
