/*
 * Sets up and tears down the physics world and holds its global settings, gravity and the layer
 * matrix. Gravity reaches Bullet at once, while a matrix edit only marks the world dirty and takes
 * effect at the next SyncTransforms.
 */
#include "engine/physics/PhysicsInternal.h"

#include "engine/core/Log.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    matrix_.fill(kAllLayers);
    impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // A part still registered (its object parked) must not call back into a world gone.
    for (auto& [key, e] : impl_->entries) {
        if (e->rb) {
            // With a null physics_, the destructor of a Rigidbody that outlives this world skips
            // its call to Forget.
            e->rb->physics_ = nullptr;
            e->rb->parked_ = false;
        }
        for (auto& p : e->proxies)
            for (Collider* c : p->colliders) {
                c->physics_ = nullptr;
                c->parked_ = false;
            }
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        log::Error().error("IgnoreLayerCollision: layer {} or {} is outside 0-31", a, b);
        return;
    }
    auto& ra = matrix_[static_cast<size_t>(a)];
    auto& rb = matrix_[static_cast<size_t>(b)];
    // Both rows are changed to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row 3
    // and bit 3 of row 5.
    if (ignore) {
        ra &= ~LayerMask::Of(b);
        rb &= ~LayerMask::Of(a);
    } else {
        ra |= LayerMask::Of(b);
        rb |= LayerMask::Of(a);
    }
    impl_->matrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (matrix_[static_cast<size_t>(a)] & LayerMask::Of(b)) == 0;
}

size_t PhysicsWorld::SimulatedObjectCount() const {
    size_t n = 0;
    // Counts proxies, not objects: an object with two proxies in the world adds 2.
    for (auto& [key, e] : impl_->entries)
        for (auto& p : e->proxies) n += p->inWorld ? 1 : 0;
    return n;
}

Transform& Collision::transform() const {
    return gameObject->transform();
}
Transform& RaycastHit::transform() const {
    return gameObject->transform();
}

}  // namespace engine
