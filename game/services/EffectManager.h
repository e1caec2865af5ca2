#pragma once
// Visual-effect templates by name, copied on request.
#include "engine/core/FreshOnCopy.h"
#include "game/core/SingletonBase.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <string>

namespace vantrel {

// What a copy of EffectManager carries.
struct EffectManagerSettings {
    std::string path = "Effect";  // resource folder of the templates
};

// What EffectManager gathers while it runs; a copy starts from these values.
struct EffectManagerState {
    std::map<std::string, engine::ObjectRef> effects;
};

class EffectManager : public SingletonBase<EffectManager>,
                      public EffectManagerSettings,
                      public engine::FreshOnCopy<EffectManagerState> {
  public:
    EffectManager() = default;

    void Start() override;

    // The template named `name`, or null with "Effect was not found" on the error log.
    engine::GameObject* SpawnEffect(const std::string& name);
    engine::GameObject* Instantiate(const std::string& name);
    engine::GameObject* Instantiate(const std::string& name, glm::vec3 position,
                                    glm::quat rotation);
    engine::GameObject* Instantiate(const std::string& name, glm::vec3 position, glm::quat rotation,
                                    engine::GameObject* parent);
    engine::GameObject* Instantiate(const std::string& name, engine::GameObject* parent);
    engine::GameObject* Instantiate(const std::string& name, engine::GameObject* parent,
                                    bool worldPositionStays);
};

}  // namespace vantrel
