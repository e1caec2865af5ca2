/*
 * Implements the body component that game code uses to set velocities, forces and physical
 * properties. While a Bullet body exists, it is the source of velocity and pose; without one, the
 * component's stored values and the transform are used. Gravity and drag are applied to the live
 * body, while mass, constraints and the kinematic switch go through Changed, which asks the
 * physics world to rebuild the object.
 */
#include "engine/physics/PhysicsInternal.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

namespace {

// Bullet multiplies velocity by (1 - damping)^dt in each step. This solves for the damping that
// makes that factor 1 / (1 + drag * dt). With a drag of 1 and a dt of 0.02 the factor is about
// 0.98 per step, and the damping is about 0.63.
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

// The object's own pose from its body's (which sits at the collider's centre).
btTransform ObjectPose(const btRigidBody& body, const physics_detail::Entry* e) {
    // The body's pose is the object's pose times local, so multiplying by the inverse of local
    // gives back the object's.
    const btTransform& t = body.getWorldTransform();
    return e && e->body ? t * e->body->local.inverse() : t;
}

}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), RigidbodyOwnSettings(other), FreshOnCopy<RigidbodyOwnState>(other) {
    // The settings hold the velocities only while no body exists.
    velocity_ = other.velocity();
    angularVelocity_ = other.angularVelocity();
}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Forget(gameObject());
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Enabled(gameObject(), physics_, parked_);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Disabled(gameObject(), physics_, parked_);
}

void Rigidbody::Changed() {
    if (physics_) physics_->Rebuild(gameObject());
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    velocity_ = v;
    // A kinematic body is not pushed; the value is only stored. The linear factor cancels motion
    // along axes where it is 0, and a zero velocity does not wake a sleeping body.
    if (body_ && !isKinematic_) {
        body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
        if (v != glm::vec3(0.0f)) body_->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    angularVelocity_ = w;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
        body_->activate(true);
    }
}

void Rigidbody::ApplyGravityFlag() {
    if (!body_) return;
    if (useGravity_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(physics_ ? physics_->gravity() : glm::vec3(0, -9.81f, 0)));
    } else {
        // The flag stops Bullet from giving the body the world's gravity when it is added or when
        // that gravity changes, so the zero set below lasts.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->activate(true);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    ApplyGravityFlag();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // Saves the live velocity before the rebuild that Changed asks for.
    velocity_ = velocity();
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN is refused as well as zero and negative masses.
    if (!(mass > 0.0f)) {
        log::Error().error("Rigidbody on '{}': mass {} must be above 0", gameObject().name(), mass);
        return;
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::ApplyDamping() {
    if (!body_) return;
    const float dt = world().time().fixedDeltaTime;
    body_->setDamping(DampingFor(drag_, dt), DampingFor(angularDrag_, dt));
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    ApplyDamping();
}

void Rigidbody::SetConstraints(uint32_t freezeBits) {
    constraints_ = freezeBits;
    Changed();
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass makes the result independent of it: an acceleration of 3 on a
            // mass of 2 becomes a force of 6. Forces act over the next step, while the two modes
            // below change velocity at once.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia tensor gives the inertia, which plays the part that
            // mass plays in AddForce.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 center, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btVector3 mn, mx;
    body_->getAabb(mn, mx);
    // Distance is measured to the closest point of the body's bounding box, so a centre inside the
    // box gets the full force.
    const glm::vec3 nearest = glm::clamp(center, ToGlm(mn), ToGlm(mx));
    float scale = 1.0f;
    if (radius > 0.0f) {
        const float d = glm::length(nearest - center);
        if (d >= radius) return;
        // The force falls off linearly: with a radius of 10 and a distance of 4 the scale is 0.6.
        // A radius of 0 or less skips this and gives full force at any distance.
        scale = 1.0f - d / radius;
    }
    // Lowering the apparent centre tilts the push upwards without changing the falloff.
    const glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = ToGlm(body_->getCenterOfMassPosition()) - from;
    const float len = glm::length(dir);
    // A body right at that centre has no direction to be pushed in, so it goes straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * force * scale, mode);
}

glm::vec3 Rigidbody::position() const {
    return body_ ? ToGlm(ObjectPose(*body_, entry_).getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return body_ ? ToGlm(ObjectPose(*body_, entry_).getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(glm::vec3 p) {
    // The transform is written first, because TeleportBody is given only the component and no
    // target pose.
    transform().SetPosition(p);
    if (physics_) physics_->TeleportBody(*this);
}

void Rigidbody::MoveRotation(glm::quat r) {
    transform().SetRotation(r);
    if (physics_) physics_->TeleportBody(*this);
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Without a body this is false, so false does not prove that a body is being simulated.
    return body_ && !body_->isActive();
}

}  // namespace engine
