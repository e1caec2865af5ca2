#pragma once
// A simulated body on the object's colliders. Dynamic bodies move under forces, gravity and
// their velocity, and write their pose back to the transform after each physics step;
// kinematic bodies follow their transform. Moving the transform from game code teleports
// the body (its velocity is kept). Settings made before the body exists are applied when it
// is created; a copied Rigidbody copies the settings and gets its own body.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btRigidBody;

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct Entry;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// What a copy of a body carries: its settings, and its velocities (see the copy constructor).
struct RigidbodyOwnSettings {
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = kFreezeNone;
};

// A body's registration with the world's physics; a copy gets its own body.
struct RigidbodyOwnState {
    PhysicsWorld* physics_ = nullptr;  // set while registered
    bool parked_ = false;              // registered, its object switched off
    btRigidBody* body_ = nullptr;      // set while the body exists
    physics_detail::Entry* entry_ = nullptr;
};

class Rigidbody : public Component,
                  private RigidbodyOwnSettings,
                  private FreshOnCopy<RigidbodyOwnState> {
  public:
    Rigidbody() = default;
    // Copies the settings as they are, but the velocities as the live body has them.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(glm::vec3 w);

    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Damping as a fraction of velocity lost per second and unit of drag, as in v' = v/(1+drag*dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t freezeBits);

    // Nothing happens to a kinematic body or one not in a physics world yet.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `center` along the line to the body, lifted by `upwardsModifier`
    // (the centre is taken that far lower), falling off linearly from full at the centre to
    // nothing at `radius` (measured to the body's nearest bound); radius 0 means no falloff.
    void AddExplosionForce(float force, glm::vec3 center, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Set the pose through the body at once (and the transform with it).
    void MovePosition(glm::vec3 p);
    void MoveRotation(glm::quat r);
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct physics_detail::Entry;
    void Changed();
    void ApplyDamping();
    void ApplyGravityFlag();
};

}  // namespace engine
