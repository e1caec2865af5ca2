#pragma once
// Visual-effect templates by name, copied on request.
#include "game/core/SingletonBase.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <string>

namespace vantrel {

class EffectManager : public SingletonBase<EffectManager> {
  public:
    EffectManager() = default;
    EffectManager(const EffectManager& other)
        : SingletonBase<EffectManager>(other), path(other.path) {}

    std::string path = "Effect";  // resource folder of the templates
    std::map<std::string, engine::ObjectRef> effects;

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
