#pragma once
// A type's one component per world, the way the game's `instance` fields name it. Reads go to
// the current world (see World::Current), a component taking the place writes into its own
// world, so two worlds side by side each keep theirs and a world that goes takes its own along.
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class WorldInstance {
  public:
    T* Get() const {
        const Slot* slot = CurrentSlot();
        return slot ? slot->ref.Get() : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Handle handle() const {
        const Slot* slot = CurrentSlot();
        return slot ? slot->ref.handle() : Handle{};
    }

    WorldInstance& operator=(const T* comp) {
        if (comp)
            comp->world().template Get<Slot>().ref = Ref<T>(comp);
        else
            Reset();
        return *this;
    }
    WorldInstance& operator=(const Ref<T>& ref) { return *this = ref.Get(); }
    void Reset() {
        if (World* world = World::Current())
            if (Slot* slot = world->Find<Slot>()) slot->ref.Reset();
    }

  private:
    struct Slot {
        Ref<T> ref;
    };
    static Slot* CurrentSlot() {
        World* world = World::Current();
        return world ? world->Find<Slot>() : nullptr;
    }
};

}  // namespace engine
