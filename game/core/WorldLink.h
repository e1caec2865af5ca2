#pragma once
// An interface that a lower game folder declares and a higher one implements, held by the
// world: the board reaches the HUD, and the waves reach the board, without including them.
// The side that implements it installs it when its object wakes (a second install keeps the
// first); before that, and in a world without that side, the caller gets null and does
// without, as it did when the object it asked for was not there. It is one of the world's
// services, so it goes with the world, after the objects that use it.
#include "engine/core/World.h"

#include <memory>

namespace vantrel {

template <class Interface>
class WorldLink {
  public:
    static Interface* Of(const engine::World& world) {
        const WorldLink* link = world.Find<WorldLink>();
        return link ? link->impl_.get() : nullptr;
    }
    template <class Impl>
    static void Install(engine::World& world) {
        WorldLink& link = world.Get<WorldLink>();
        if (!link.impl_) link.impl_ = std::make_unique<Impl>();
    }

  private:
    std::unique_ptr<Interface> impl_;
};

}  // namespace vantrel
