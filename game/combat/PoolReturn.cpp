/*
 * Forwards returns and leases to the object pool if one exists; without a pool, returns do
 * nothing.
 */
#include "game/combat/PoolReturn.h"

#include "engine/core/GameObject.h"
#include "game/core/ObjectPool.h"

namespace vantrel {

void ReturnToPool(engine::GameObject* obj) {
    if (!obj) return;
    if (ObjectPool* pool = ObjectPool::Existing()) pool->UnSpawn(obj);
}

PoolLease LeaseOf(const engine::GameObject& obj) {
    if (const ObjectPool* pool = ObjectPool::Existing()) return pool->LeaseOf(obj);
    // With no pool to count uses, the lease carries the object's handle and use 0.
    return PoolLease{obj.handle(), 0};
}

void ReturnToPool(const PoolLease& lease) {
    if (ObjectPool* pool = ObjectPool::Existing()) pool->UnSpawnIfSameUse(lease);
}

}  // namespace vantrel
