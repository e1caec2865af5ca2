#pragma once
// Singleton bases: one for scene components, one for plain objects.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/core/WorldInstance.h"

#include <stdexcept>

namespace vantrel {

// The current world's component of type T, made on demand on an object that survives scene
// loads. Each world holds its own, as a handle, so it reads as empty once its component is gone.
//
// Subclasses that override Awake or OnDestroy must call the base's.
template <class T>
class SingletonBase : public engine::Component {
  public:
    static T& Instance() {
        if (T* existing = instance.Get()) return *existing;
        engine::World* world = engine::World::Current();
        if (!world) throw std::logic_error("SingletonBase::Instance needs a current world");
        engine::GameObject* obj = world->CreateObject(engine::ComponentTypeOf<T>().name);
        T* made = obj->AddComponent<T>();
        // Inside a build batch Awake comes later; the caller needs the instance now.
        instance = made;
        obj->DontDestroyOnLoad();
        return *made;
    }

    // The current instance without making one, or null.
    static T* Existing() { return instance.Get(); }

    // A second component of the same type takes over; the first one is left alone.
    void Awake() override { instance = static_cast<T*>(this); }
    // Cleared whichever component of the type goes, current or not.
    void OnDestroy() override { instance.Reset(); }

  protected:
    SingletonBase() = default;
    SingletonBase(const SingletonBase& other) = default;

    inline static engine::WorldInstance<T> instance;
};

// A plain object of which the current world holds one, made on first use and gone with the
// world (see engine::WorldServices).
template <class T>
class SingletonBaseNotMount {
  public:
    static T& Instance() {
        engine::World* world = engine::World::Current();
        if (!world) throw std::logic_error("SingletonBaseNotMount::Instance needs a world");
        return world->Get<T>();
    }

  protected:
    SingletonBaseNotMount() = default;
};

}  // namespace vantrel
