#pragma once
// Objects of which a world holds one each: the game's buses, tables and registries. Each is
// made on first use (with the world when its constructor takes one) and destroyed with the
// world, newest first, after every scene object is gone; so an OnDestroy may still reach them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class World;

namespace detail {
inline uint32_t NextServiceId() {
    static std::atomic<uint32_t> next{0};
    return next++;
}
}  // namespace detail

// A small number per type, the same in every world: a lookup is an index, not a search.
template <class T>
uint32_t ServiceId() {
    static const uint32_t id = detail::NextServiceId();
    return id;
}

class WorldServices {
  public:
    WorldServices() = default;
    WorldServices(const WorldServices&) = delete;
    WorldServices& operator=(const WorldServices&) = delete;
    ~WorldServices() { Clear(); }

    template <class T>
    T* Find() const {
        const uint32_t id = ServiceId<T>();
        return id < byId_.size() ? static_cast<T*>(byId_[id]) : nullptr;
    }

    template <class T>
    T& Get(World& world) {
        if (T* found = Find<T>()) return *found;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, World&>)
            made = std::make_unique<T>(world);
        else
            made = std::make_unique<T>();
        // A constructor may have asked for this type itself (through the world).
        if (T* found = Find<T>()) return *found;
        T* raw = made.get();
        const uint32_t id = ServiceId<T>();
        if (id >= byId_.size()) byId_.resize(id + 1, nullptr);
        owned_.push_back(Owned{id, raw, [](void* p) { delete static_cast<T*>(p); }});
        byId_[id] = made.release();
        return *raw;
    }

    // Newest first: a service may use the ones that were there when it was made. One made by
    // a destructor on the way goes too.
    void Clear() {
        while (!owned_.empty()) {
            const Owned last = owned_.back();
            last.destroy(last.ptr);
            byId_[last.id] = nullptr;
            std::erase_if(owned_, [&](const Owned& o) { return o.ptr == last.ptr; });
        }
    }

  private:
    struct Owned {
        uint32_t id;
        void* ptr;
        void (*destroy)(void*);
    };
    std::vector<void*> byId_;
    std::vector<Owned> owned_;
};

}  // namespace engine
