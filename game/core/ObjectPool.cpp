#include "game/core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <stdexcept>

namespace vantrel {

// ---------------------------------------------------------------- SubPool

SubPool::SubPool(engine::ObjectRef pref, std::string name, std::size_t knownPeak)
    : m_Pref(std::move(pref)), name_(std::move(name)), knownPeak_(knownPeak) {}

engine::GameObject* SubPool::Spawn() {
    engine::GameObject* chosen = nullptr;
    std::size_t index = 0;
    std::size_t inUse = 1;  // this spawn's
    // Members destroyed by other code stay listed; they are skipped here.
    for (std::size_t i = 0; i < subPool.size(); ++i) {
        engine::GameObject* obj = subPool[i].Get();
        if (!obj || obj->destroyRequested()) continue;
        if (obj->activeSelf()) {
            ++inUse;
        } else {
            chosen = obj;
            index = i;
        }
    }
    peak_ = std::max(peak_, inUse);
    const bool dry = !chosen;
    if (dry) {
        const engine::GameObject* pref = m_Pref.Get();
        if (!pref)
            throw std::runtime_error("ObjectPool: no template for '" + name_ +
                                     "' (nothing loads under that name)");
        chosen = AddMember(*pref);
        index = subPool.size() - 1;
    }
    // Before the member hears of its spawn, so a lease it takes then is of this use.
    ++uses_[index];
    chosen->SetActive(true);
    // A body comes back from the pool at rest: a velocity or spin from its last use would
    // carry over into the next (a relaunched missile spinning faster than it may turn).
    if (engine::Rigidbody* body = chosen->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (IReusable* reusable = chosen->GetComponent<IReusable>()) reusable->Spawn();
    if (dry) Grow();
    return chosen;
}

void SubPool::Grow() {
    // Spare members, woken and put away at once, so a busier moment than any yet finds them
    // ready instead of building objects mid-fight. The member asked for came first, as it did.
    // Only when dry: growing a busy pool early as well kept memory for good as the late
    // game's pools grew.
    const engine::GameObject* pref = m_Pref.Get();
    if (!pref) return;
    for (std::size_t i = SparesToMake(); i > 0; --i) AddMember(*pref)->SetActive(false);
}

std::size_t SubPool::SparesToMake() const {
    // n counts the member just made.
    const std::size_t n = subPool.size();
    // With no earlier wave to go by, the pool doubles. A pool of one asked for a second keeps
    // a spare, or doubling would leave it dry again (a boss arriving while the last one still
    // dies).
    const std::size_t doubling = n >= 2 ? std::max<std::size_t>(n - 2, 1) : 0;
    if (knownPeak_ == 0) return doubling;
    // The last wave's peak is what this one most likely needs: doubling on the way up would
    // keep up to twice that for the whole wave, and the late game's pools are the largest.
    if (n < knownPeak_) return std::min(doubling, knownPeak_ - n);
    // Busier than the last wave: one member at a time. Waves grow busier by a little, and
    // spares made past the peak were kept for the whole wave (a quarter more cost about
    // 0.35 MB by the late game).
    return 0;
}

engine::GameObject* SubPool::AddMember(const engine::GameObject& pref) {
    engine::GameObject* obj =
        pref.world().Instantiate(pref, cache, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    subPool.emplace_back(obj);
    uses_.push_back(0);
    return obj;
}

void SubPool::UnSpawn(engine::GameObject* obj) {
    if (!ContainObjectInSubPool(obj)) return;
    if (IReusable* reusable = obj->GetComponent<IReusable>()) reusable->UnSpawn();
    obj->SetActive(false);
}

void SubPool::UnSpawnAllObject() {
    for (size_t i = 0; i < subPool.size(); ++i) {
        engine::GameObject* obj = subPool[i].Get();
        if (obj && obj->activeSelf()) UnSpawn(obj);
    }
}

bool SubPool::ContainObjectInSubPool(const engine::GameObject* obj) const {
    return IndexOf(obj) >= 0;
}

uint64_t SubPool::UseOf(const engine::GameObject* obj) const {
    const std::ptrdiff_t i = IndexOf(obj);
    return i < 0 ? 0 : uses_[static_cast<std::size_t>(i)];
}

std::ptrdiff_t SubPool::IndexOf(const engine::GameObject* obj) const {
    if (!obj) return -1;
    for (std::size_t i = 0; i < subPool.size(); ++i)
        if (subPool[i].handle() == obj->handle()) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void SubPool::Clear() {
    for (const engine::ObjectRef& ref : subPool)
        if (engine::GameObject* obj = ref.Get()) obj->world().Destroy(obj);
    subPool.clear();
    uses_.clear();
}

// ---------------------------------------------------------------- ObjectPool

engine::GameObject* ObjectPool::Spawn(std::string_view objName) {
    auto it = Pools.find(objName);
    if (it == Pools.end()) {
        RegisterSubPool(objName);
        it = Pools.find(objName);
    }
    return it->second.Spawn();
}

engine::GameObject* ObjectPool::Spawn(const engine::GameObject& prefab) {
    auto it = Pools.find(prefab.name());
    if (it == Pools.end()) {
        RegisterSubPool(prefab);
        it = Pools.find(prefab.name());
    }
    return it->second.Spawn();
}

void ObjectPool::RegisterSubPool(std::string_view objName) {
    std::string key(objName);
    // A path that loads nothing still gets its sub-pool; its spawns fail until Clear.
    engine::GameObject* pref = world().resources().LoadTemplate(key);
    Pools.insert_or_assign(key, SubPool(engine::ObjectRef(pref), key, LastPeakOf(key)));
}

void ObjectPool::RegisterSubPool(const engine::GameObject& prefab) {
    Pools.insert_or_assign(prefab.name(), SubPool(engine::ObjectRef(&prefab), prefab.name(),
                                                  LastPeakOf(prefab.name())));
}

std::size_t ObjectPool::LastPeakOf(std::string_view key) const {
    auto it = LastPeaks.find(key);
    return it == LastPeaks.end() ? 0 : it->second;
}

bool ObjectPool::UnSpawn(engine::GameObject* obj) {
    for (auto& [key, pool] : Pools) {
        if (!pool.ContainObjectInSubPool(obj)) continue;
        pool.UnSpawn(obj);
        return true;
    }
    return false;
}

PoolLease ObjectPool::LeaseOf(const engine::GameObject& obj) const {
    for (const auto& [key, pool] : Pools)
        if (const uint64_t use = pool.UseOf(&obj)) return PoolLease{obj.handle(), use};
    return PoolLease{obj.handle(), 0};
}

bool ObjectPool::UnSpawnIfSameUse(const PoolLease& lease) {
    if (lease.use == 0) return false;
    engine::GameObject* obj = engine::ObjectRef(lease.object).Get();
    if (!obj) return false;
    for (auto& [key, pool] : Pools) {
        if (pool.UseOf(obj) != lease.use) continue;
        pool.UnSpawn(obj);
        return true;
    }
    return false;
}

void ObjectPool::UnSpawnAllObject() {
    for (auto& [key, pool] : Pools) pool.UnSpawnAllObject();
}

void ObjectPool::Clear() {
    for (auto& [key, pool] : Pools) {
        // A template the wave never spawned keeps its earlier peak.
        if (pool.Peak() > 0) LastPeaks.insert_or_assign(key, pool.Peak());
        pool.Clear();
    }
    Pools.clear();
}

void ObjectPool::SetCashePos(std::string_view objName, glm::vec3 position) {
    auto it = Pools.find(objName);
    if (it == Pools.end()) {
        RegisterSubPool(objName);
        it = Pools.find(objName);
    }
    it->second.SetCashePos(position);
}

const SubPool* ObjectPool::FindSubPool(std::string_view key) const {
    auto it = Pools.find(key);
    return it == Pools.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- BulletReusable

void BulletReusable::Spawn() {
    engine::log::Dev().debug("生成Bullet");
    // The call outlives a return to the pool: it must not end a later use.
    const uint64_t use = ObjectPool::Instance().LeaseOf(gameObject()).use;
    Invoke("DelayDestroy", 3.0f, [this, use] {
        ObjectPool::Instance().UnSpawnIfSameUse(PoolLease{gameObject().handle(), use});
    });
}

void BulletReusable::UnSpawn() {
    engine::log::Dev().debug("销毁Bullet");
}

void BulletReusable::DelayDestroy() {
    ObjectPool::Instance().UnSpawn(&gameObject());
}

}  // namespace vantrel
