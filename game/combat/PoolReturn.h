#pragma once
// Giving pooled objects back, and doing so later, with or without a pool in the world.
#include "game/core/PoolLease.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace vantrel {

void ReturnToPool(engine::GameObject* obj);
// The object's present use, so a return made later leaves a newer use alone.
PoolLease LeaseOf(const engine::GameObject& obj);
void ReturnToPool(const PoolLease& lease);

}  // namespace vantrel
