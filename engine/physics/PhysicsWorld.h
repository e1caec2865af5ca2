#pragma once
// The physics of a world, on Bullet: colliders and bodies, a layer-pair collision matrix,
// casts and overlaps against layer masks, and enter events after each physics step.
//
//   world.AddSystem<PhysicsWorld>();
//
// Queries first bring every collider up to date with its transform, so objects moved this
// frame are found where they are now. Hit and contact pointers stay valid until the end of
// the frame (destruction is deferred); hold an ObjectRef to keep one longer.
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

#include <glm/vec3.hpp>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from the other collider towards this one
    float separation = 0.0f;             // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a component gets in OnCollisionEnter: the other side of the contact.
struct Collision {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null when the other side is static
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's, before the step
    Transform& transform() const;
    const ContactPoint& GetContact(size_t i) const { return contacts.at(i); }
};

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Transform& transform() const;
};

enum class QueryTriggers { Ignore, Collide };

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld : public WorldSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current world's physics, or null.
    static PhysicsWorld* Current();

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(glm::vec3 g);

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Nearest hit along the ray; direction need not be of unit length.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                 float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    // First collider a sphere meets when swept along direction.
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                    float maxDistance = kInfiniteDistance, uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider along the sweep, one hit each, nearest first.
    std::vector<RaycastHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                          float maxDistance = kInfiniteDistance,
                                          uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider touching or inside the sphere.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                         uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // The same two queries into a caller's list (cleared first), which keeps its room for
    // the next call: nothing allocated once it is big enough.
    void SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                       std::vector<RaycastHit>& hits, float maxDistance = kInfiniteDistance,
                       uint32_t layerMask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
    void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found,
                       uint32_t layerMask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);

    // Pushes moved transforms, layer changes and destroyed objects to the simulation.
    // Queries and the step do this themselves.
    void SyncTransforms();
    // A raycast that skips the sync, for callers making many casts in one go after one
    // SyncTransforms() (particle collision).
    bool RaycastNoSync(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                       uint32_t layerMask, QueryTriggers triggers);

    void PhysicsStep(float dtSec) override;

    // Colliders and bodies currently simulated (for tests and diagnostics).
    size_t SimulatedObjectCount() const;

    // ---- used by Collider and Rigidbody
    void Rebuild(GameObject& obj);
    void Forget(GameObject& obj);
    // An object switched off keeps its bodies out of the simulation, ready for its return
    // (pooled shots come and go every frame); a change made meanwhile rebuilds it.
    void Park(GameObject& obj);
    void Unpark(GameObject& obj);
    // A collider's or body's OnEnable and OnDisable: its registration with the world's
    // physics (`physics`, and `parked` while its object is switched off).
    static void Enabled(GameObject& obj, PhysicsWorld*& physics, bool& parked);
    static void Disabled(GameObject& obj, PhysicsWorld*& physics, bool& parked);
    void TeleportBody(Rigidbody& rb);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, kLayerCount> matrix_;  // bit b of row a: layers a and b collide
};

}  // namespace engine
