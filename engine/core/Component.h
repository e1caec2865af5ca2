#pragma once
// Base class of everything that runs on a scene object.
//
// Lifecycle, as the world guarantees it:
// - Awake: once, when the object is first active in the hierarchy (for objects built by a
//   scene or copied from a template: after the whole tree exists and holds its values).
// - OnEnable / OnDisable: each time the component becomes active-and-enabled or stops being so.
// - Start: once, before the component's first Update, after every Awake of the same batch.
//   A component made during a frame starts on the next frame.
// - Update / LateUpdate / FixedUpdate: only for types that override them, in creation order,
//   while active-and-enabled.
// - OnDestroy: once, at the end of the frame in which it (or its object) was destroyed,
//   if it was awake.
// A hook that throws is written to the error log with the object's and the component's
// names; the frame goes on with the next callback.
//
// Components are copied with their copy constructor when a template or a live object is
// copied; handles (Ref, ObjectRef) that point inside the copied tree are re-pointed at the copy.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision;
struct Time;

enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

struct ComponentType {
    std::string name;  // unqualified class name, e.g. "CombineController"
    uint32_t hooks = 0;
    Component* (*clone)(const Component&) = nullptr;  // null when the type cannot be copied
};

std::string ShortTypeName(const std::type_info& info);

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    const std::string& TypeName() const { return type_->name; }
    const Handle& handle() const { return handle_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(GameObject&) {}
    virtual void OnParticleCollision(GameObject&) {}

    // Delayed calls by name on scaled time; skipped once this component is gone.
    // A delay of 0 runs on a later frame, never inside the call that scheduled it.
    void Invoke(std::string_view name, float delaySec, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delaySec, float intervalSec,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Routines run on this component's object and stop when it is deactivated or destroyed.
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();

    // Deferred to the end of the frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* comp);

  protected:
    // Copies what the subclass copies; the engine's own state starts fresh.
    Component(const Component& other) : enabled_(other.enabled_) {}

  private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
};

template <class T>
const ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType type = [] {
        ComponentType t;
        t.name = ShortTypeName(typeid(T));
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            t.hooks |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            t.hooks |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            t.hooks |= kHookLateUpdate;
        if constexpr (std::is_copy_constructible_v<T>) {
            t.clone = [](const Component& c) -> Component* {
                return new T(static_cast<const T&>(c));
            };
        }
        return t;
    }();
    return type;
}

template <class T>
Ref<T>::Ref(const T* comp)
    : handle_(comp ? static_cast<const Component*>(comp)->handle() : Handle{}) {}

}  // namespace engine
