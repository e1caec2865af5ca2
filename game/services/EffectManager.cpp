/*
 * Keeps effect templates by name and makes copies of them on request. Start fills the table, so
 * lookups before it fail. The Instantiate overloads share SpawnEffect for the lookup and return
 * null when it finds nothing, so callers have to check the result.
 */
#include "game/services/EffectManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vantrel {

void EffectManager::Start() {
    for (engine::GameObject* t : world().resources().LoadTemplates(path)) {
        // The first template with a name stays; a later one is only reported.
        if (!effects.emplace(t->name(), engine::ObjectRef(t)).second)
            engine::log::Error().error("EffectManager: two effects are named \"{}\"", t->name());
    }
    gameObject().DontDestroyOnLoad();
}

// Despite its name this returns the template itself, not a copy, so changing the result changes
// later copies. A template that no longer exists is reported like an unknown name.
engine::GameObject* EffectManager::SpawnEffect(const std::string& name) {
    auto it = effects.find(name);
    engine::GameObject* found = it == effects.end() ? nullptr : it->second.Get();
    if (!found) engine::log::Error().error("Effect was not found");
    return found;
}

engine::GameObject* EffectManager::Instantiate(const std::string& name) {
    engine::GameObject* t = SpawnEffect(name);
    return t ? world().Instantiate(*t) : nullptr;
}

engine::GameObject* EffectManager::Instantiate(const std::string& name, glm::vec3 position,
                                               glm::quat rotation) {
    engine::GameObject* t = SpawnEffect(name);
    return t ? world().Instantiate(*t, position, rotation) : nullptr;
}

engine::GameObject* EffectManager::Instantiate(const std::string& name, glm::vec3 position,
                                               glm::quat rotation, engine::GameObject* parent) {
    engine::GameObject* t = SpawnEffect(name);
    return t ? world().Instantiate(*t, position, rotation, parent) : nullptr;
}

engine::GameObject* EffectManager::Instantiate(const std::string& name,
                                               engine::GameObject* parent) {
    // By default the copy is placed relative to the parent rather than keeping its world
    // placement.
    return Instantiate(name, parent, false);
}

engine::GameObject* EffectManager::Instantiate(const std::string& name, engine::GameObject* parent,
                                               bool worldPositionStays) {
    engine::GameObject* t = SpawnEffect(name);
    if (!t) return nullptr;
    if (!worldPositionStays) return world().Instantiate(*t, parent);
    // The copy keeps the template's own placement as its world placement.
    engine::GameObject* copy = world().Instantiate(*t);
    // Passing true keeps the world placement while attaching, so the parent has to be set after
    // the copy is made, not during it.
    copy->transform().SetParent(parent, true);
    return copy;
}

}  // namespace vantrel
