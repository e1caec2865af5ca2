#pragma once

#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"

#include <stdexcept>
#include <string>

namespace vantrel {

// Saved values read once and kept by the current world, so they die with the world and its
// store; a later world (another store), or one beside it, has its own.
template <typename T>
class WorldCache {
  public:
    // `owner` names the caller in the error when no world is current.
    constexpr explicit WorldCache(const char* owner) : owner_(owner) {}

    engine::World& World() const {
        engine::World* world = engine::World::Current();
        if (!world)
            throw std::logic_error(std::string(owner_) + " needs a current world (its store)");
        return *world;
    }

    engine::KeyValueStore& Store() const { return World().store(); }

    T& Get() { return World().template Get<T>(); }

  private:
    const char* owner_;
};

}  // namespace vantrel
