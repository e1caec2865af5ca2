#pragma once
// Box, sphere, capsule and ground-plane colliders. A collider on an object with a Rigidbody moves
// with that body; one without is static (game code may still move its object). Colliders on child
// objects are not merged into a parent's body: put them on the body's own object.
// Shape settings go through setters so a live collider is rebuilt when they change.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"

#include <glm/vec3.hpp>

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct Entry;
}

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(glm::vec3 p) const;
};

enum class ColliderShape { Box, Sphere, Capsule, Plane };

// What a copy of a collider carries.
struct ColliderOwnSettings {
    ColliderShape shape_ = ColliderShape::Box;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
};

// A collider's registration with the world's physics; a copy registers on its own.
struct ColliderOwnState {
    PhysicsWorld* physics_ = nullptr;  // set while registered
    bool parked_ = false;              // registered, its object switched off
};

class Collider : public Component,
                 private ColliderOwnSettings,
                 private FreshOnCopy<ColliderOwnState> {
  public:
    using Shape = ColliderShape;

    Shape shape() const { return shape_; }
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // World-space box around the collider (also without a physics world).
    Bounds bounds() const;
    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

  protected:
    explicit Collider(Shape shape) { shape_ = shape; }
    Collider(const Collider& other) = default;
    void Changed();
    // False, with the error logged, for a size with a negative side.
    bool SizeAccepted(const char* kind, glm::vec3 s) const;
    // Half extents in the object's local axes, before scale, and where their box's middle
    // lies from the centre.
    virtual glm::vec3 LocalHalfExtents() const = 0;
    virtual glm::vec3 LocalBoundsOffset() const { return glm::vec3(0.0f); }

  private:
    friend class PhysicsWorld;
    friend struct physics_detail::Entry;
};

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    BoxCollider(const BoxCollider&) = default;
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 s);

  protected:
    glm::vec3 LocalHalfExtents() const override { return size_ * 0.5f; }

  private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}
    SphereCollider(const SphereCollider&) = default;
    float radius() const { return radius_; }
    void SetRadius(float r);

  protected:
    glm::vec3 LocalHalfExtents() const override { return glm::vec3(radius_); }

  private:
    float radius_ = 0.5f;
};

// Flat ground or a wall: the plane through the collider's centre, facing the object's up.
// Endless unless given a size: then it is a face size.x by size.z (local x and z) that holds
// what presses on it from the front, down to size.y behind it. Whatever reaches past the
// face's edges meets it as the plane going on, so a sized plane suits faces nothing gets
// round, such as walls that reach into each other. Resting or pressing on a plane costs a
// fraction of a box; it is always static (a Rigidbody on its object does not carry it).
class PlaneCollider : public Collider {
  public:
    PlaneCollider() : Collider(Shape::Plane) {}
    PlaneCollider(const PlaneCollider&) = default;
    glm::vec3 size() const { return size_; }
    // All zero: endless.
    void SetSize(glm::vec3 s);
    bool endless() const { return size_ == glm::vec3(0.0f); }

  protected:
    glm::vec3 LocalHalfExtents() const override {
        return endless() ? glm::vec3(kReach, 0.0f, kReach) : size_ * 0.5f;
    }
    glm::vec3 LocalBoundsOffset() const override { return {0.0f, -size_.y * 0.5f, 0.0f}; }

  private:
    static constexpr float kReach = 1.0e5f;  // what bounds() reports for "endless"
    glm::vec3 size_{0.0f};
};

// Upright along the local axis `direction` (0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    CapsuleCollider(const CapsuleCollider&) = default;
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

  protected:
    glm::vec3 LocalHalfExtents() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
