/*
 * Holds the collider settings, reports changes to the physics world and computes world-space
 * bounds from the transform. While physics_ is set, Changed asks for the whole object to be
 * rebuilt; otherwise a setter only stores its value. OnEnable and OnDisable hand physics_ and
 * parked_ to PhysicsWorld, and the destructor has it forget the object.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Points on the faces count as inside.
bool Bounds::Contains(glm::vec3 p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

Collider::~Collider() {
    if (physics_) physics_->Forget(gameObject());
}

void Collider::OnEnable() {
    PhysicsWorld::Enabled(gameObject(), physics_, parked_);
}

void Collider::OnDisable() {
    PhysicsWorld::Disabled(gameObject(), physics_, parked_);
}

void Collider::Changed() {
    if (physics_) physics_->Rebuild(gameObject());
}

void Collider::SetCenter(glm::vec3 c) {
    center_ = c;
    Changed();
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again costs no rebuild; the other setters here rebuild even then.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    // A body that is switched off counts as none, so the answer can change while the collider
    // itself stays the same.
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::quat rot = t.rotation();
    glm::vec3 half = LocalHalfExtents() * glm::abs(scale);
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with scale
    // (1, 2, 3) gives 1.5 on every side.
    if (shape_ == Shape::Sphere)
        half = glm::vec3(LocalHalfExtents().x *
                         std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
    Bounds b;
    b.center = t.position() + rot * ((center_ + LocalBoundsOffset()) * scale);
    // Extents of a rotated box: |R| times the half sizes.
    const glm::mat3 r = glm::mat3_cast(rot);
    // r[column][row] is glm's order, so this reads row i. Half sizes (2, 1, 0.5) turned 90 degrees
    // about z give (1, 2, 0.5).
    for (int i = 0; i < 3; ++i)
        b.extents[i] =
            std::abs(r[0][i]) * half.x + std::abs(r[1][i]) * half.y + std::abs(r[2][i]) * half.z;
    if (shape_ == Shape::Sphere) b.extents = half;
    return b;
}

bool Collider::SizeAccepted(const char* kind, glm::vec3 s) const {
    // NaN fails these comparisons as well, so it is refused along with negative sides. Zero is
    // accepted.
    if (s.x >= 0 && s.y >= 0 && s.z >= 0) return true;
    log::Error().error("{} on '{}': size ({}, {}, {}) has a negative side", kind,
                       gameObject().name(), s.x, s.y, s.z);
    return false;
}

void BoxCollider::SetSize(glm::vec3 s) {
    if (!SizeAccepted("BoxCollider", s)) return;
    size_ = s;
    Changed();
}

void PlaneCollider::SetSize(glm::vec3 s) {
    if (!SizeAccepted("PlaneCollider", s)) return;
    size_ = s;
    Changed();
}

void SphereCollider::SetRadius(float r) {
    // Written as a negated >= so that NaN is refused too; the old radius then stays.
    if (!(r >= 0.0f)) {
        log::Error().error("SphereCollider on '{}': radius {} is negative", gameObject().name(), r);
        return;
    }
    radius_ = r;
    Changed();
}

void CapsuleCollider::SetRadius(float r) {
    if (!(r >= 0.0f)) {
        log::Error().error("CapsuleCollider on '{}': radius {} is negative", gameObject().name(),
                           r);
        return;
    }
    radius_ = r;
    Changed();
}

void CapsuleCollider::SetHeight(float h) {
    if (!(h >= 0.0f)) {
        log::Error().error("CapsuleCollider on '{}': height {} is negative", gameObject().name(),
                           h);
        return;
    }
    height_ = h;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log::Error().error("CapsuleCollider on '{}': direction {} is not 0, 1 or 2",
                           gameObject().name(), axis);
        return;
    }
    direction_ = axis;
    Changed();
}

glm::vec3 CapsuleCollider::LocalHalfExtents() const {
    glm::vec3 h(radius_);
    // The height includes the caps, so it cannot be less than the diameter: radius 0.5 with height
    // 2 gives 1 along the axis, and with height 0.4 it gives 0.5, a sphere.
    h[direction_] = std::max(height_ * 0.5f, radius_);
    return h;
}

}  // namespace engine
