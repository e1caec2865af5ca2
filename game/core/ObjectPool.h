#pragma once
// The scene-wide pool of reusable objects (monsters, projectiles, effects): one sub-pool per
// template, grown when it runs dry, emptied as a whole when a wave is cleared.
#include "engine/core/FreshOnCopy.h"
#include "game/core/IReusable.h"
#include "game/core/PoolLease.h"
#include "game/core/SingletonBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class SubPool {
  public:
    // `knownPeak`: the most members in use at once in the last wave that used this template
    // (0 when none did); growth aims for it instead of guessing.
    SubPool(engine::ObjectRef pref, std::string name, std::size_t knownPeak = 0);

    // A free member (the latest created of them) or a fresh copy of the template. Throws when
    // the template is missing.
    engine::GameObject* Spawn();
    // Does nothing for an object that is not a member.
    void UnSpawn(engine::GameObject* obj);
    void UnSpawnAllObject();
    bool ContainObjectInSubPool(const engine::GameObject* obj) const;
    // Counts the member's spawns; 0 for an object that is not a member.
    uint64_t UseOf(const engine::GameObject* obj) const;
    // Destroys every member, in use or not.
    void Clear();
    void SetCashePos(glm::vec3 position) { cache = position; }

    const std::string& Name() const { return name_; }
    // The most members in use at once since the sub-pool was made.
    std::size_t Peak() const { return peak_; }
    const std::vector<engine::ObjectRef>& Members() const { return subPool; }

  private:
    std::ptrdiff_t IndexOf(const engine::GameObject* obj) const;
    engine::GameObject* AddMember(const engine::GameObject& pref);
    // After a spawn that found no free member.
    void Grow();
    std::size_t SparesToMake() const;

    std::vector<engine::ObjectRef> subPool;
    // Alongside subPool: each member's spawn count.
    std::vector<uint64_t> uses_;
    engine::ObjectRef m_Pref;
    // Where new members appear before their user places them: far off the field.
    glm::vec3 cache{10000.0f, 10000.0f, 10000.0f};
    std::string name_;
    std::size_t knownPeak_ = 0;
    std::size_t peak_ = 0;
};

// ObjectPool's own run-time bookkeeping; a copy starts from these values.
struct ObjectPoolOwnState {
    std::map<std::string, SubPool, std::less<>> Pools;
    // Each key's peak in the wave before the last clear: one entry per template ever used.
    std::map<std::string, std::size_t, std::less<>> LastPeaks;
};

class ObjectPool : public SingletonBase<ObjectPool>,
                   private engine::FreshOnCopy<ObjectPoolOwnState> {
  public:
    ObjectPool() = default;

    // By resource path ("Monster/Zombie"), keyed by the path.
    engine::GameObject* Spawn(std::string_view objName);
    // By a held template (or live object), keyed by its name.
    engine::GameObject* Spawn(const engine::GameObject& prefab);

    void RegisterSubPool(std::string_view objName);
    void RegisterSubPool(const engine::GameObject& prefab);

    // False, with the object untouched, when no sub-pool holds it.
    bool UnSpawn(engine::GameObject* obj);
    // The object's current use; a lease of a non-member returns nothing.
    PoolLease LeaseOf(const engine::GameObject& obj) const;
    // Returns the member only while it is still in the leased use: false, with the object
    // untouched, once it was handed out again, or when it is gone or no member.
    bool UnSpawnIfSameUse(const PoolLease& lease);
    void UnSpawnAllObject();
    // Templates are loaded again on the next spawn by name.
    void Clear();
    void SetCashePos(std::string_view objName, glm::vec3 position);

    const SubPool* FindSubPool(std::string_view key) const;

  private:
    std::size_t LastPeakOf(std::string_view key) const;
};

}  // namespace vantrel
