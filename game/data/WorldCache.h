#pragma once

#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace vantrel {

// Saved values read once and kept for the current world. The cache is parked among that
// world's resources, so it dies with the world and its store; a later world (another store)
// starts with a fresh one. An address would not do: a new store may well sit where the old one
// was.
template <typename T>
class WorldCache {
  public:
    // `owner` names the caller in the error when no world is current; `path` is the resource
    // path the cache is registered under.
    constexpr WorldCache(const char* owner, const char* path) : owner_(owner), path_(path) {}

    engine::World& World() const {
        engine::World* world = engine::World::Current();
        if (!world)
            throw std::logic_error(std::string(owner_) + " needs a current world (its store)");
        return *world;
    }

    engine::KeyValueStore& Store() const { return World().store(); }

    T& Get() {
        if (owned_.expired()) {
            auto cache = std::make_shared<T>();
            World().resources().template Register<T>(path_, cache);
            owned_ = cache;
            cache_ = cache.get();
        }
        return *cache_;
    }

  private:
    const char* owner_;
    const char* path_;
    std::weak_ptr<T> owned_;
    T* cache_ = nullptr;
};

}  // namespace vantrel
