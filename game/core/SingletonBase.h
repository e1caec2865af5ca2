#pragma once
// Singleton bases: one for scene components, one for plain objects.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

#include <memory>
#include <stdexcept>

namespace vantrel {

// The current component of type T, made on demand on an object that survives scene loads.
// The instance is held as a handle, so it reads as empty once its component is gone (also
// when the world that held it was torn down).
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
        instance = engine::Ref<T>(made);
        obj->DontDestroyOnLoad();
        return *made;
    }

    // The current instance without making one, or null.
    static T* Existing() { return instance.Get(); }

    // A second component of the same type takes over; the first one is left alone.
    void Awake() override { instance = engine::Ref<T>(static_cast<T*>(this)); }
    // Cleared whichever component of the type goes, current or not.
    void OnDestroy() override { instance.Reset(); }

  protected:
    SingletonBase() = default;
    SingletonBase(const SingletonBase& other) = default;

    inline static engine::Ref<T> instance;
};

// A plain object made on first use that lives for the whole process.
template <class T>
class SingletonBaseNotMount {
  public:
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

    // Process-wide state outlives the engine world a test makes; a test that needs a clean
    // object (the event bus without the listeners of an earlier test) drops it here.
    static void ResetForTests() { instance.reset(); }

  protected:
    SingletonBaseNotMount() = default;

    inline static std::unique_ptr<T> instance;
};

}  // namespace vantrel
