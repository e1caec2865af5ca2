#pragma once
// Shared by the physics world's own source files, nobody else: the Bullet side of each
// object and the world's private state.
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

namespace physics_detail {

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

struct Entry;

// What a collider's Bullet shape is made of: two colliders with equal keys at the same scale
// make equal shapes.
struct ShapeKey {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 dims{0.0f};  // box size; sphere radius; capsule radius, height, direction
    glm::vec3 center{0.0f};
    bool operator==(const ShapeKey&) const = default;
};

// One Bullet collision object: a static collider, a trigger, or a body with its solid colliders.
struct Proxy {
    Entry* entry = nullptr;
    std::unique_ptr<btCollisionObject> co;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<Collider*> colliders;  // a body's compound children, in order; else one
    std::vector<ShapeKey> keys;        // of the colliders it was built from, in order
    // The colliders' handle serials: every step's contacts are keyed by them, and the
    // colliders themselves are rarely in the cache then.
    std::vector<uint64_t> serials;
    uint64_t firstSerial = 0;  // serials[0], without a second load
    glm::vec3 builtScale{1.0f};
    btTransform local = btTransform::getIdentity();
    bool isBody = false;
    bool dynamic = false;
    bool ghost = false;  // a body without solid colliders: it moves but touches nothing
    bool trigger = false;
    bool inWorld = false;

    // After each change of `colliders`.
    void NoteColliders() {
        serials.clear();
        for (const Collider* c : colliders) serials.push_back(c->handle().serial);
        firstSerial = serials.empty() ? 0 : serials.front();
    }
    uint64_t SerialAt(size_t slot) const { return slot == 0 ? firstSerial : serials[slot]; }
    // Which collider a contact or hit index names: a compound child, else the only one.
    size_t SlotOf(int index) const {
        return isBody && index >= 0 && index < static_cast<int>(colliders.size())
                   ? static_cast<size_t>(index)
                   : 0;
    }
    Collider* ColliderAt(int index) const {
        return colliders.empty() ? nullptr : colliders[SlotOf(index)];
    }
};

struct Entry {
    GameObject* obj = nullptr;
    Handle handle;
    Rigidbody* rb = nullptr;
    std::vector<std::unique_ptr<Proxy>> proxies;
    // Proxies of earlier builds, out of the simulation: a monster's collider goes off at its
    // death and on at its return, and the build it goes back to takes its shapes from here.
    std::vector<std::unique_ptr<Proxy>> spare;
    // A ghost body exists among the proxies or spares (made with the entry's first body).
    bool hasGhost = false;
    Proxy* body = nullptr;
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool removed = false;  // destroyed during the frame: out of the simulation
    bool parked = false;   // its object is switched off: out of the simulation
    glm::vec3 preVelocity{0.0f};
    // The body's basis when its turn was last passed to the object.
    btMatrix3x3 basis;
    bool basisKnown = false;

    btTransform Pose() const { return btTransform(ToBt(rot), ToBt(pos)); }
};

inline Proxy* ProxyOf(const btCollisionObject* co) {
    return static_cast<Proxy*>(co->getUserPointer());
}

// Pairs worth a narrowphase: the layer matrix (group and mask bits) allows them, they belong to
// different objects, and one of them can report something (a dynamic body, or a trigger with
// a body on either side).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const Proxy* pa = ProxyOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const Proxy* pb = ProxyOf(static_cast<btCollisionObject*>(b->m_clientObject));
        if (!pa || !pb || pa->entry == pb->entry) return false;
        if (pa->dynamic || pb->dynamic) return true;
        return (pa->trigger || pb->trigger) && (pa->entry->rb || pb->entry->rb);
    }
};

struct PairKey {
    uint64_t a, b;
    auto operator<=>(const PairKey&) const = default;
};

// A new touch found in a step, delivered after the gathering.
struct Pending {
    Handle objA, objB, colA, colB;
    PairKey key{};
    int manifold = 0;
    bool trigger = false;
    std::vector<ContactPoint> points;  // as A sees them
    glm::vec3 relVel{0.0f};
};

inline int FilterGroup(const Proxy& p) {
    return p.ghost ? 0 : static_cast<int>(LayerMask::Of(p.entry->layer));
}

// Bullet works out a predicted pose of every moving body to decide whether it needs a sweep,
// even for bodies that never sweep; only the small, fast ones do (the shots). The bodies
// that do are handed on in the same order, so the contacts made are the same.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Static colliders get their box where they are placed (Place); refitting them on
    // every step would also keep them in the broadphase's tree of moving proxies, where
    // each step's pair search meets them again.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* co = m_collisionObjects[i];
            if (co->isStaticObject()) continue;
            if (m_forceUpdateAllAabbs || co->isActive()) updateSingleAabb(co);
        }
    }

  protected:
    // As Bullet's own, with the damping factors worked out once per damping and step rather
    // than twice per body and step: every walker has the same. The products are the same.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            body->setLinearVelocity(body->getLinearVelocity() *
                                    DampingOver(body->getLinearDamping(), timeStep));
            body->setAngularVelocity(body->getAngularVelocity() *
                                     DampingOver(body->getAngularDamping(), timeStep));
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

    void createPredictiveContacts(btScalar timeStep) override {
        releasePredictiveContacts();
        swept_.resize(0);
        const bool sweeps = getDispatchInfo().m_useContinuous;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (sweeps && body->getCcdSquareMotionThreshold() != 0)
                swept_.push_back(body);
            else
                body->setHitFraction(1.0f);
        }
        if (swept_.size() > 0)
            createPredictiveContactsInternal(&swept_[0], swept_.size(), timeStep);
    }

  private:
    // What a velocity keeps of itself over a step of damping `damping`.
    btScalar DampingOver(btScalar damping, btScalar timeStep) {
        for (const Damping& d : dampings_)
            if (d.damping == damping && d.timeStep == timeStep) return d.factor;
        const btScalar factor = btPow(btScalar(1) - damping, timeStep);
        dampings_[nextDamping_] = {damping, timeStep, factor};
        nextDamping_ = (nextDamping_ + 1) % dampings_.size();
        return factor;
    }

    struct Damping {
        btScalar damping = -1, timeStep = 0, factor = 1;
    };
    std::array<Damping, 4> dampings_{};
    size_t nextDamping_ = 0;
    btAlignedObjectArray<btRigidBody*> swept_;
};

}  // namespace physics_detail

using physics_detail::DynamicsWorld;
using physics_detail::Entry;
using physics_detail::FilterGroup;
using physics_detail::PairFilter;
using physics_detail::PairKey;
using physics_detail::Pending;
using physics_detail::Proxy;
using physics_detail::ProxyOf;
using physics_detail::ShapeKey;
using physics_detail::ToBt;
using physics_detail::ToGlm;

// Squared velocity change, (m/s)^2, below which the solver's passes end early.
constexpr float kSolverResidual = 1e-4f;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries;
    std::vector<Entry*> list;
    bool listDirty = false;
    bool matrixDirty = false;
    uint64_t syncedAt = ~uint64_t{0};  // the world's transformChanges().all at the last sync
    // Contact bookkeeping, kept between steps so a warm world allocates nothing: the pairs
    // touching after the last step (sorted), this step's, the new touches (their point
    // lists keep their room; only the first `freshCount` are this step's), and the
    // receivers of one delivery.
    std::vector<PairKey> touching;
    std::vector<PairKey> now;
    std::vector<Pending> fresh;
    size_t freshCount = 0;
    std::vector<Handle> receivers;
    Collision collision;
    // A rebuild's component lists; monsters rebuild on every death and respawn.
    std::vector<Rigidbody*> bodiesScratch;
    std::vector<Collider*> collidersScratch;
    std::vector<ShapeKey> keysScratch;
    std::vector<GameObject*> rescaled;

    // The contacts of the step just taken: new touches gathered, then their enter events.
    void GatherContacts();
    void DeliverContacts();

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // The solver stops once its last pass changed no contact's velocity by more than
        // 1 cm/s (the residual is the largest squared change): walkers apart from each other
        // settle in a few of the ten passes, a crowd takes them all.
        world.getSolverInfo().m_leastSquaresResidualThreshold = kSolverResidual;
    }
    ~Impl() {
        for (auto& [key, e] : entries) Teardown(*e);
    }

    const std::vector<Entry*>& List() {
        if (listDirty) {
            list.clear();
            for (auto& [key, e] : entries) list.push_back(e.get());
            // Creation order keeps steps and event order repeatable.
            std::sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) {
                return a->handle.serial < b->handle.serial;
            });
            listDirty = false;
        }
        return list;
    }

    void Add(Proxy& p, const std::array<uint32_t, kLayerCount>& matrix) {
        if (p.inWorld) return;
        const int group = FilterGroup(p);
        const int mask =
            p.ghost ? 0 : static_cast<int>(matrix[static_cast<size_t>(p.entry->layer)]);
        if (p.isBody)
            world.addRigidBody(static_cast<btRigidBody*>(p.co.get()), group, mask);
        else
            world.addCollisionObject(p.co.get(), group, mask);
        // With the reach for contacts a refit gives; a static one is not refitted by steps.
        if (!p.isBody) world.updateSingleAabb(p.co.get());
        p.inWorld = true;
    }
    void Remove(Proxy& p) {
        if (!p.inWorld) return;
        if (p.isBody)
            world.removeRigidBody(static_cast<btRigidBody*>(p.co.get()));
        else
            world.removeCollisionObject(p.co.get());
        p.inWorld = false;
    }

    // keepProxies: the proxies wait in the entry's spares for a later build.
    void Teardown(Entry& e, bool keepProxies = false) {
        if (e.rb) {
            if (e.rb->body_) {
                e.rb->velocity_ = ToGlm(e.rb->body_->getLinearVelocity());
                e.rb->angularVelocity_ = ToGlm(e.rb->body_->getAngularVelocity());
            }
            e.rb->body_ = nullptr;
            e.rb->entry_ = nullptr;
        }
        for (auto& p : e.proxies) Remove(*p);
        if (keepProxies)
            for (auto& p : e.proxies) e.spare.push_back(std::move(p));
        e.proxies.clear();
        e.body = nullptr;
        e.rb = nullptr;
    }

    void Place(Entry& e) {
        e.basisKnown = false;
        const btTransform pose = e.Pose();
        for (auto& p : e.proxies) {
            const btTransform t = pose * p->local;
            p->co->setWorldTransform(t);
            if (p->isBody && p->dynamic) {
                p->co->setInterpolationWorldTransform(t);
                p->co->activate(true);
            }
            if (p->inWorld) world.updateSingleAabb(p->co.get());
        }
    }

    void ReadPose(Entry& e) {
        const Transform& t = e.obj->transform();
        e.pos = t.position();
        e.rot = t.rotation();
    }
};

}  // namespace engine
