#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Points closer than this count as touching: the solver already acts on them.
constexpr float kContactSlop = 0.02f;
// Bodies up to this half thickness sweep their motion (continuous collision).
constexpr float kSweptHalfExtent = 0.3f;
// Far enough for an "infinite" query without overflowing the broadphase.
constexpr float kMaxQueryDistance = 1.0e6f;

bool Alive(const GameObject* o) {
    return o && o->activeInHierarchy() && !o->destroyRequested();
}

}  // namespace

namespace physics_detail {

struct Entry;

// One Bullet collision object: a static collider, a trigger, or a body with its solid colliders.
struct Proxy {
    Entry* entry = nullptr;
    std::unique_ptr<btCollisionObject> co;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<Collider*> colliders;  // a body's compound children, in order; else one
    btTransform local = btTransform::getIdentity();
    bool isBody = false;
    bool dynamic = false;
    bool ghost = false;  // a body without solid colliders: it moves but touches nothing
    bool trigger = false;
    bool inWorld = false;

    Collider* ColliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (isBody && index >= 0 && index < static_cast<int>(colliders.size()))
            return colliders[static_cast<size_t>(index)];
        return colliders.front();
    }
};

struct Entry {
    GameObject* obj = nullptr;
    Handle handle;
    Rigidbody* rb = nullptr;
    std::vector<std::unique_ptr<Proxy>> proxies;
    Proxy* body = nullptr;
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool removed = false;  // destroyed during the frame: out of the simulation
    bool parked = false;   // its object is switched off: out of the simulation
    glm::vec3 preVelocity{0.0f};

    btTransform Pose() const { return btTransform(ToBt(rot), ToBt(pos)); }
};

}  // namespace physics_detail

using physics_detail::Entry;
using physics_detail::Proxy;

namespace {

Proxy* ProxyOf(const btCollisionObject* co) {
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

struct QueryFilter {
    uint32_t mask;
    bool triggers;
    bool Accept(const btCollisionObject* co) const {
        const Proxy* p = ProxyOf(co);
        if (!p || !p->inWorld || p->ghost) return false;
        if (p->trigger && !triggers) return false;
        return (mask & LayerMask::Of(p->entry->layer)) != 0;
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

int FilterGroup(const Proxy& p) {
    return p.ghost ? 0 : static_cast<int>(LayerMask::Of(p.entry->layer));
}

RaycastHit MakeHit(const Proxy& p, int childIndex, glm::vec3 point, glm::vec3 normal,
                   float distance) {
    RaycastHit hit;
    hit.gameObject = p.entry->obj;
    hit.collider = p.ColliderAt(childIndex);
    hit.rigidbody = p.entry->rb;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (c.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            return std::make_unique<btBoxShape>(ToBt(glm::max(box.size() * 0.5f * s, 1e-4f)));
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            return std::make_unique<btSphereShape>(
                std::max(sphere.radius() * std::max({s.x, s.y, s.z}), 1e-4f));
        }
        case Collider::Shape::Plane:
            return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.direction();
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(cap.radius() * across, 1e-4f);
            const float h = std::max(cap.height() * along - 2.0f * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

}  // namespace

// ------------------------------------------------------------------------------ world

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries;
    std::vector<Entry*> list;
    bool listDirty = false;
    bool matrixDirty = false;
    uint64_t syncedAt = ~uint64_t{0};  // Transform::ChangeCount() at the last sync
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

    Impl() { world.getPairCache()->setOverlapFilterCallback(&filter); }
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

    void Teardown(Entry& e) {
        if (e.rb) {
            if (e.rb->body_) {
                e.rb->velocity_ = ToGlm(e.rb->body_->getLinearVelocity());
                e.rb->angularVelocity_ = ToGlm(e.rb->body_->getAngularVelocity());
            }
            e.rb->body_ = nullptr;
            e.rb->entry_ = nullptr;
        }
        for (auto& p : e.proxies) Remove(*p);
        e.proxies.clear();
        e.body = nullptr;
        e.rb = nullptr;
    }

    void Place(Entry& e) {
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

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    matrix_.fill(kAllLayers);
    impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // A part still registered (its object parked) must not call back into a world gone.
    for (auto& [key, e] : impl_->entries) {
        if (e->rb) {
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
    for (auto& [key, e] : impl_->entries)
        for (auto& p : e->proxies) n += p->inWorld ? 1 : 0;
    return n;
}

// ------------------------------------------------------------------------------ building

void PhysicsWorld::Forget(GameObject& obj) {
    auto it = impl_->entries.find(obj.handle().serial);
    if (it == impl_->entries.end()) return;
    impl_->Teardown(*it->second);
    impl_->entries.erase(it);
    impl_->listDirty = true;
}

void PhysicsWorld::Enabled(GameObject& obj, PhysicsWorld*& physics, bool& parked) {
    PhysicsWorld* p = obj.world().GetSystem<PhysicsWorld>();
    if (parked && physics == p) {
        parked = false;
        p->Unpark(obj);
        return;
    }
    parked = false;
    physics = p;
    if (physics) physics->Rebuild(obj);
}

void PhysicsWorld::Disabled(GameObject& obj, PhysicsWorld*& physics, bool& parked) {
    PhysicsWorld* p = physics;
    if (p && !obj.activeInHierarchy()) {
        parked = true;
        p->Park(obj);
        return;
    }
    physics = nullptr;
    parked = false;
    if (p) p->Rebuild(obj);
}

void PhysicsWorld::Park(GameObject& obj) {
    auto it = impl_->entries.find(obj.handle().serial);
    if (it == impl_->entries.end() || it->second->parked) return;
    Entry& e = *it->second;
    e.parked = true;
    for (auto& p : e.proxies) impl_->Remove(*p);
}

void PhysicsWorld::Unpark(GameObject& obj) {
    Impl& im = *impl_;
    auto it = im.entries.find(obj.handle().serial);
    if (it == im.entries.end() || !it->second->parked) return;
    Entry& e = *it->second;
    e.parked = false;
    // Parts switched off while the object was away are no longer part of it.
    bool changed = obj.transform().lossyScale() != e.scale;
    if (e.rb && !e.rb->enabled()) {
        e.rb->physics_ = nullptr;
        e.rb->parked_ = false;
        changed = true;
    }
    for (auto& p : e.proxies)
        for (Collider* c : p->colliders)
            if (!c->enabled()) {
                c->physics_ = nullptr;
                c->parked_ = false;
                changed = true;
            }
    if (changed) {
        Rebuild(obj);
        return;
    }
    e.layer = obj.layer();
    e.removed = obj.destroyRequested();
    im.ReadPose(e);
    if (!e.removed)
        for (auto& p : e.proxies) im.Add(*p, matrix_);
    im.Place(e);
}

void PhysicsWorld::Rebuild(GameObject& obj) {
    Impl& im = *impl_;
    auto it = im.entries.find(obj.handle().serial);
    if (it != im.entries.end()) im.Teardown(*it->second);

    Rigidbody* rb = nullptr;
    for (Rigidbody* r : obj.GetComponents<Rigidbody>())
        if (r->physics_ == this) {
            rb = r;
            break;
        }
    std::vector<Collider*> colliders;
    for (Collider* c : obj.GetComponents<Collider>())
        if (c->physics_ == this) colliders.push_back(c);
    if (!rb && colliders.empty()) {
        if (it != im.entries.end()) {
            im.entries.erase(it);
            im.listDirty = true;
        }
        return;
    }
    if (it == im.entries.end()) {
        it = im.entries.emplace(obj.handle().serial, std::make_unique<Entry>()).first;
        im.listDirty = true;
    }
    Entry& e = *it->second;
    e.obj = &obj;
    e.handle = obj.handle();
    e.rb = rb;
    e.layer = obj.layer();
    e.scale = obj.transform().lossyScale();
    e.removed = obj.destroyRequested();
    im.ReadPose(e);
    const btTransform pose = e.Pose();

    auto localOf = [&](const Collider& c) {
        return btTransform(btQuaternion::getIdentity(), ToBt(c.center() * e.scale));
    };

    if (rb) {
        auto p = std::make_unique<Proxy>();
        p->entry = &e;
        p->isBody = true;
        p->dynamic = !rb->isKinematic_;
        auto compound = std::make_unique<btCompoundShape>(false);
        for (Collider* c : colliders) {
            if (c->isTrigger() || c->shape() == Collider::Shape::Plane) continue;
            p->children.push_back(MakeShape(*c, e.scale));
            compound->addChildShape(localOf(*c), p->children.back().get());
            p->colliders.push_back(c);
        }
        btVector3 inertia(0, 0, 0);
        const float mass = p->dynamic ? std::max(rb->mass_, 1e-4f) : 0.0f;
        if (p->colliders.empty()) {
            p->ghost = true;
            p->shape = std::make_unique<btSphereShape>(0.01f);
            inertia = btVector3(mass, mass, mass) * 0.01f;
        } else {
            // A lone collider is the body's own shape, offset by its centre: a compound costs
            // a child algorithm and its allocations on every pair it touches, and Bullet
            // sweeps only convex shapes for continuous collision.
            if (p->colliders.size() == 1) {
                p->shape = std::move(p->children[0]);
                p->children.clear();
                p->local = localOf(*p->colliders[0]);
            } else {
                p->shape = std::move(compound);
            }
            if (mass > 0) p->shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p->shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose * p->local);
        body->setInterpolationWorldTransform(pose * p->local);
        if (!p->dynamic) {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (p->ghost)
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (!rb->useGravity_) {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        const uint32_t k = rb->constraints_;
        body->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1,
                                        k & kFreezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1,
                                         k & kFreezeRotationZ ? 0 : 1));
        if (p->dynamic) {
            body->setLinearVelocity(ToBt(rb->velocity_));
            body->setAngularVelocity(ToBt(rb->angularVelocity_));
        }
        // Small bodies sweep their motion once it passes half their size in a step, so shots
        // cannot pass through what they fly at; a body thicker than kSweptHalfExtent would
        // have to cross more than that per step to tunnel, and sweeping it costs more than
        // it saves.
        btVector3 mn, mx;
        p->shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const float minHalf = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
        if (p->dynamic && minHalf <= kSweptHalfExtent) {
            body->setCcdMotionThreshold(minHalf * 0.5f);
            body->setCcdSweptSphereRadius(minHalf * 0.8f);
        }
        body->setUserPointer(p.get());
        rb->body_ = body.get();
        rb->entry_ = &e;
        p->co = std::move(body);
        e.body = p.get();
        e.proxies.push_back(std::move(p));
        rb->ApplyDamping();
    }
    for (Collider* c : colliders) {
        if (rb && !c->isTrigger() && c->shape() != Collider::Shape::Plane) continue;
        auto p = std::make_unique<Proxy>();
        p->entry = &e;
        p->trigger = c->isTrigger();
        p->colliders.push_back(c);
        p->shape = MakeShape(*c, e.scale);
        p->local = localOf(*c);
        auto co = std::make_unique<btCollisionObject>();
        co->setCollisionShape(p->shape.get());
        co->setWorldTransform(pose * p->local);
        int flags =
            rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (p->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        co->setCollisionFlags(flags);
        if (rb || p->trigger) co->setActivationState(DISABLE_DEACTIVATION);
        co->setUserPointer(p.get());
        p->co = std::move(co);
        e.proxies.push_back(std::move(p));
    }
    if (!e.removed && !e.parked)
        for (auto& p : e.proxies) im.Add(*p, matrix_);
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
    Entry* e = rb.entry_;
    if (!e) return;
    impl_->ReadPose(*e);
    impl_->Place(*e);
}

// ------------------------------------------------------------------------------ sync

void PhysicsWorld::SyncTransforms() {
    Impl& im = *impl_;
    // Most queries of a frame see the same placements: sync only after something changed.
    if (!im.matrixDirty && !im.listDirty && im.syncedAt == Transform::ChangeCount()) return;
    if (im.matrixDirty) {
        im.matrixDirty = false;
        for (Entry* e : im.List())
            for (auto& p : e->proxies)
                if (p->inWorld) {
                    im.Remove(*p);
                    im.Add(*p, matrix_);
                }
    }
    std::vector<GameObject*> rescaled;
    for (Entry* e : im.List()) {
        if (e->parked) continue;
        GameObject& o = *e->obj;
        if (o.destroyRequested()) {
            if (!e->removed) {
                e->removed = true;
                for (auto& p : e->proxies) im.Remove(*p);
            }
            continue;
        }
        const Transform& t = o.transform();
        if (t.lossyScale() != e->scale) {
            rescaled.push_back(&o);
            continue;
        }
        if (o.layer() != e->layer) {
            e->layer = o.layer();
            for (auto& p : e->proxies) {
                im.Remove(*p);
                im.Add(*p, matrix_);
            }
        }
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        if (pos != e->pos || rot != e->rot) {
            e->pos = pos;
            e->rot = rot;
            im.Place(*e);
        }
    }
    for (GameObject* o : rescaled) Rebuild(*o);
    im.syncedAt = Transform::ChangeCount();
}

// ------------------------------------------------------------------------------ step

void PhysicsWorld::PhysicsStep(float dtSec) {
    Impl& im = *impl_;
    SyncTransforms();
    for (Entry* e : im.List())
        e->preVelocity =
            e->body && e->body->dynamic
                ? ToGlm(static_cast<btRigidBody*>(e->body->co.get())->getLinearVelocity())
                : glm::vec3(0.0f);

    im.world.stepSimulation(dtSec, 0);

    for (Entry* e : im.List()) {
        Proxy* b = e->body;
        if (!b || !b->dynamic || !b->inWorld || !b->co->isActive()) continue;
        const btTransform t = b->co->getWorldTransform() * b->local.inverse();
        Transform& tr = e->obj->transform();
        tr.SetPosition(ToGlm(t.getOrigin()));
        tr.SetRotation(ToGlm(t.getRotation()));
        im.ReadPose(*e);
        const btTransform pose = e->Pose();
        for (auto& p : e->proxies)
            if (p.get() != b) {
                p->co->setWorldTransform(pose * p->local);
                if (p->inWorld) im.world.updateSingleAabb(p->co.get());
            }
    }

    // Gather contacts of this step; pairs not touching last step are new.
    im.now.clear();
    im.freshCount = 0;
    const int n = im.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const Proxy* pa = ProxyOf(m->getBody0());
        const Proxy* pb = ProxyOf(m->getBody1());
        if (!pa || !pb || !pa->inWorld || !pb->inWorld) continue;
        const bool trigger = pa->trigger || pb->trigger;
        if (!trigger && !pa->dynamic && !pb->dynamic) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kContactSlop) continue;
            Collider* ca = pa->ColliderAt(pt.m_index0);
            Collider* cb = pb->ColliderAt(pt.m_index1);
            if (!ca || !cb) continue;
            const uint64_t sa = ca->handle().serial, sb = cb->handle().serial;
            const PairKey key{std::min(sa, sb), std::max(sa, sb)};
            im.now.push_back(key);
            if (std::binary_search(im.touching.begin(), im.touching.end(), key)) continue;
            // One event per pair: the points of the manifold that found it first.
            Pending* ev = nullptr;
            for (size_t k = 0; k < im.freshCount && !ev; ++k)
                if (im.fresh[k].key == key) ev = &im.fresh[k];
            if (ev && (ev->manifold != i || ev->colA != ca->handle())) continue;
            if (!ev) {
                if (im.freshCount == im.fresh.size()) im.fresh.emplace_back();
                ev = &im.fresh[im.freshCount++];
                ev->objA = pa->entry->handle;
                ev->objB = pb->entry->handle;
                ev->colA = ca->handle();
                ev->colB = cb->handle();
                ev->key = key;
                ev->manifold = i;
                ev->trigger = trigger;
                ev->points.clear();
                ev->relVel = pa->entry->preVelocity - pb->entry->preVelocity;
            }
            ContactPoint cp;
            cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = ToGlm(pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.thisCollider = ca;
            cp.otherCollider = cb;
            ev->points.push_back(cp);
        }
    }
    std::sort(im.now.begin(), im.now.end());
    im.now.erase(std::unique(im.now.begin(), im.now.end()), im.now.end());
    im.touching.swap(im.now);

    World* w = World::Current();
    if (!w || im.freshCount == 0) return;
    auto deliver = [&](Handle recv, Handle other, auto&& fn) {
        GameObject* r = w->ResolveObject(recv);
        GameObject* o = w->ResolveObject(other);
        if (!Alive(r) || !Alive(o)) return;
        // A receiver's handlers may add or remove components: call the ones there now.
        const size_t first = im.receivers.size();
        for (const auto& c : r->components()) im.receivers.push_back(c->handle());
        const size_t last = im.receivers.size();
        for (size_t k = first; k < last; ++k) {
            Component* c = w->ResolveComponent(im.receivers[k]);
            if (!c || !c->isActiveAndEnabled()) continue;
            if (!Alive(w->ResolveObject(recv)) || !Alive(w->ResolveObject(other))) break;
            fn(*c, *o);
        }
        im.receivers.resize(first);
    };
    for (size_t k = 0; k < im.freshCount; ++k) {
        const Pending& ev = im.fresh[k];
        if (ev.trigger) {
            for (int side = 0; side < 2; ++side) {
                deliver(side ? ev.objB : ev.objA, side ? ev.objA : ev.objB,
                        [&](Component& c, GameObject& other) {
                            w->SafeCall(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
                        });
            }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            auto* thisCol = static_cast<Collider*>(w->ResolveComponent(side ? ev.colB : ev.colA));
            auto* otherCol = static_cast<Collider*>(w->ResolveComponent(side ? ev.colA : ev.colB));
            if (!thisCol || !otherCol) continue;
            Collision& col = im.collision;
            col.gameObject = &otherCol->gameObject();
            col.collider = otherCol;
            col.rigidbody = otherCol->attachedRigidbody();
            col.relativeVelocity = side ? -ev.relVel : ev.relVel;
            col.contacts.assign(ev.points.begin(), ev.points.end());
            if (side)
                for (ContactPoint& cp : col.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
            deliver(side ? ev.objB : ev.objA, side ? ev.objA : ev.objB,
                    [&](Component& c, GameObject&) {
                        w->SafeCall(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(col); });
                    });
        }
    }
}

// ------------------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    SyncTransforms();
    return RaycastNoSync(origin, direction, hit, maxDistance, layerMask, triggers);
}

namespace {

// Closest ray hit with one convex shape; boxes and spheres are solved directly (Bullet's
// general convex cast costs microseconds per candidate), others go through Bullet.
bool RayShape(const btVector3& o, const btVector3& d, float len, const btCollisionObject* co,
              const btCollisionShape* shape, const btTransform& t, float& outT,
              btVector3& outNormal) {
    const btVector3 lo = t.invXform(o);
    const btVector3 ld = t.getBasis().transpose() * d;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        float tmin = 0.0f, tmax = len;
        int axis = -1;
        float sign = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(ld[i]) < 1e-9f) {
                if (lo[i] < -h[i] || lo[i] > h[i]) return false;
                continue;
            }
            const float inv = 1.0f / ld[i];
            float t0 = (-h[i] - lo[i]) * inv, t1 = (h[i] - lo[i]) * inv;
            float s = -1.0f;
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1.0f;
            }
            if (t0 > tmin) {
                tmin = t0;
                axis = i;
                sign = s;
            }
            tmax = std::min(tmax, t1);
            if (tmin > tmax) return false;
        }
        if (axis < 0) return false;  // starts inside
        btVector3 n(0, 0, 0);
        n[axis] = sign;
        outT = tmin;
        outNormal = t.getBasis() * n;
        return true;
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape*>(shape)->getRadius();
        const float b = lo.dot(ld);
        const float c = lo.length2() - r * r;
        if (c <= 0.0f) return false;  // starts inside
        const float disc = b * b - c;
        if (disc < 0.0f || b > 0.0f) return false;
        const float hitT = -b - std::sqrt(disc);
        if (hitT > len) return false;
        outT = hitT;
        outNormal = t.getBasis() * ((lo + ld * hitT) / r);
        return true;
    }
    // Bullet takes the object by non-const pointer but only reads it.
    btCollisionWorld::ClosestRayResultCallback cb(o, o + d * len);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), o),
                                    btTransform(btQuaternion::getIdentity(), o + d * len),
                                    const_cast<btCollisionObject*>(co), shape, t, cb);
    if (!cb.hasHit()) return false;
    outT = cb.m_closestHitFraction * len;
    outNormal = cb.m_hitNormalWorld;
    return true;
}

struct RayVisitor : btBroadphaseRayCallback {
    QueryFilter f;
    btVector3 from, dir;
    float len;
    float best;
    const Proxy* proxy = nullptr;
    int child = -1;
    btVector3 normal{0, 0, 0};

    RayVisitor(QueryFilter qf, const btVector3& o, const btVector3& d, float l)
        : f(qf), from(o), dir(d), len(l), best(l) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = l;
    }
    bool process(const btBroadphaseProxy* bp) override {
        const auto* co = static_cast<const btCollisionObject*>(bp->m_clientObject);
        if (!f.Accept(co)) return true;
        const btCollisionShape* shape = co->getCollisionShape();
        const btTransform& t = co->getWorldTransform();
        auto test = [&](const btCollisionShape* s, const btTransform& st, int index) {
            float hitT;
            btVector3 n;
            if (RayShape(from, dir, best, co, s, st, hitT, n) && hitT <= best) {
                best = hitT;
                proxy = ProxyOf(co);
                child = index;
                normal = n;
            }
        };
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                test(compound->getChildShape(i), t * compound->getChildTransform(i), i);
        } else {
            test(shape, t, -1);
        }
        return true;
    }
};

}  // namespace

bool PhysicsWorld::RaycastNoSync(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                                 float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    RayVisitor v({layerMask, triggers == QueryTriggers::Collide}, from, ToBt(dir), dist);
    impl_->broadphase.rayTest(from, to, v);
    if (!v.proxy) return false;
    hit =
        MakeHit(*v.proxy, v.child, origin + dir * v.best, glm::normalize(ToGlm(v.normal)), v.best);
    return true;
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    SyncTransforms();
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    struct Cb : btCollisionWorld::ClosestConvexResultCallback {
        QueryFilter f;
        int child = -1;
        Cb(const btVector3& a, const btVector3& b, QueryFilter qf)
            : ClosestConvexResultCallback(a, b), f(qf) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            return f.Accept(static_cast<btCollisionObject*>(p->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorld) override {
            if (r.m_hitFraction <= m_closestHitFraction)
                child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    Cb cb(from, to, {layerMask, triggers == QueryTriggers::Collide});
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return false;
    hit = MakeHit(*ProxyOf(cb.m_hitCollisionObject), cb.child, ToGlm(cb.m_hitPointWorld),
                  glm::normalize(ToGlm(cb.m_hitNormalWorld)), cb.m_closestHitFraction * dist);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius,
                                                    glm::vec3 direction, float maxDistance,
                                                    uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

void PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                 std::vector<RaycastHit>& hits, float maxDistance,
                                 uint32_t layerMask, QueryTriggers triggers) {
    SyncTransforms();
    hits.clear();
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    struct Cb : btCollisionWorld::ConvexResultCallback {
        QueryFilter f;
        float dist;
        std::vector<RaycastHit>* out;
        Cb(QueryFilter qf, float d, std::vector<RaycastHit>* o) : f(qf), dist(d), out(o) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            return f.Accept(static_cast<btCollisionObject*>(p->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorld) override {
            const Proxy& p = *ProxyOf(r.m_hitCollisionObject);
            const glm::vec3 n = normalInWorld
                                    ? ToGlm(r.m_hitNormalLocal)
                                    : ToGlm(r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal);
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            RaycastHit h = MakeHit(p, child, ToGlm(r.m_hitPointLocal), glm::normalize(n),
                                   r.m_hitFraction * dist);
            // One hit per collider: the nearest.
            for (RaycastHit& old : *out)
                if (old.collider == h.collider) {
                    if (h.distance < old.distance) old = h;
                    return m_closestHitFraction;
                }
            out->push_back(h);
            return m_closestHitFraction;  // keep the sweep going to its end
        }
    };
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    Cb cb({layerMask, triggers == QueryTriggers::Collide}, dist, &hits);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb);
    // Nearest first, equal distances in sweep order; an insertion sort needs no buffer.
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
            std::swap(hits[j], hits[j - 1]);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                   uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider*> found;
    OverlapSphere(center, radius, found, layerMask, triggers);
    return found;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found,
                                 uint32_t layerMask, QueryTriggers triggers) {
    SyncTransforms();
    found.clear();
    if (!(radius > 0.0f)) return;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Cb : btCollisionWorld::ContactResultCallback {
        QueryFilter f;
        const btCollisionObject* probe;
        std::vector<Collider*>* out;
        Cb(QueryFilter qf, const btCollisionObject* p, std::vector<Collider*>* o)
            : f(qf), probe(p), out(o) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            return f.Accept(static_cast<btCollisionObject*>(p->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
            Collider* c =
                ProxyOf(other->getCollisionObject())->ColliderAt(firstIsProbe ? index1 : index0);
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    };
    Cb cb({layerMask, triggers == QueryTriggers::Collide}, &probe, &found);
    impl_->world.contactTest(&probe, cb);
}

// ------------------------------------------------------------------------------ results

Transform& Collision::transform() const {
    return gameObject->transform();
}
Transform& RaycastHit::transform() const {
    return gameObject->transform();
}

// ------------------------------------------------------------------------------ Rigidbody

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      constraints_(other.constraints_) {}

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
    velocity_ = velocity();
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetMass(float mass) {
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
    const glm::vec3 nearest = glm::clamp(center, ToGlm(mn), ToGlm(mx));
    float scale = 1.0f;
    if (radius > 0.0f) {
        const float d = glm::length(nearest - center);
        if (d >= radius) return;
        scale = 1.0f - d / radius;
    }
    const glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = ToGlm(body_->getCenterOfMassPosition()) - from;
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * force * scale, mode);
}

namespace {
// The object's own pose from its body's (which sits at the collider's centre).
btTransform ObjectPose(const btRigidBody& body, const physics_detail::Entry* e) {
    const btTransform& t = body.getWorldTransform();
    return e && e->body ? t * e->body->local.inverse() : t;
}
}  // namespace

glm::vec3 Rigidbody::position() const {
    return body_ ? ToGlm(ObjectPose(*body_, entry_).getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return body_ ? ToGlm(ObjectPose(*body_, entry_).getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(glm::vec3 p) {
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
    return body_ && !body_->isActive();
}

}  // namespace engine
