#pragma once
// Handles to objects and components that read as empty once the target is gone.
// A handle is its world's id, a slot index and a serial that the world never hands out twice:
// it resolves in its own world whichever world runs, never to a newer occupant of the same
// slot, and reads as empty once its world is gone.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

class GameObject;
class Component;
class World;

struct Handle {
    uint32_t index = std::numeric_limits<uint32_t>::max();
    uint32_t world = 0;  // World::id(); sits in what would be padding
    uint64_t serial = 0;

    bool IsNull() const { return serial == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

namespace detail {
// The living world with this id, or null.
World* WorldOf(uint32_t id);
GameObject* ResolveObject(Handle h);
Component* ResolveComponent(Handle h);
// While an object tree is being copied, every handle into that world copied meanwhile reports
// its own address so the copy can be re-pointed at the copied objects.
void NoteCopiedHandle(Handle* h, bool isComponent);
}  // namespace detail

// A handle to a scene object. Get() is null once the object was destroyed.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    explicit ObjectRef(Handle h) : handle_(h) {}
    ObjectRef(const GameObject* obj);
    ObjectRef(const ObjectRef& other) : handle_(other.handle_) { NoteCopy(); }
    // Noted as a copy too: a copy constructor may assign its handles in its body.
    ObjectRef& operator=(const ObjectRef& other) {
        handle_ = other.handle_;
        NoteCopy();
        return *this;
    }

    GameObject* Get() const { return handle_.IsNull() ? nullptr : detail::ResolveObject(handle_); }
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    const Handle& handle() const { return handle_; }
    void Reset() { handle_ = {}; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.handle_ == b.handle_;
    }

  private:
    void NoteCopy() {
        if (!handle_.IsNull()) detail::NoteCopiedHandle(&handle_, false);
    }
    Handle handle_;
};

// A handle to a component of type T (or a base of it).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* comp);
    Ref(const Ref& other) : handle_(other.handle_) { NoteCopy(); }
    template <class U>
    Ref(const Ref<U>& other) : handle_(other.handle()) {
        static_assert(std::is_base_of_v<T, U>, "Ref<T> from Ref<U> needs U derived from T");
        NoteCopy();
    }
    Ref& operator=(const Ref& other) {
        handle_ = other.handle_;
        NoteCopy();
        return *this;
    }

    T* Get() const {
        if (handle_.IsNull()) return nullptr;
        return static_cast<T*>(detail::ResolveComponent(handle_));
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    const Handle& handle() const { return handle_; }
    void Reset() { handle_ = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

  private:
    void NoteCopy() {
        if (!handle_.IsNull()) detail::NoteCopiedHandle(&handle_, true);
    }
    Handle handle_;
};

}  // namespace engine
