#include "engine/physics/PhysicsInternal.h"

#include <cmath>
#include <new>

namespace engine {

namespace {

// Bodies up to this half thickness sweep their motion (continuous collision).
constexpr float kSweptHalfExtent = 0.3f;
constexpr size_t kSpareBuilds = 4;
// A body without solid colliders is a speck that touches nothing.
constexpr float kGhostRadius = 0.01f;

// A plane met only from within a box: its face and the depth behind it. Pairs come from the
// box; each contact is the plane's, a fraction of a box's cost for a body pressing on it.
class SizedPlaneShape : public btStaticPlaneShape {
  public:
    explicit SizedPlaneShape(const btVector3& size)
        : btStaticPlaneShape(btVector3(0, 1, 0), 0.0f), half_(size * 0.5f) {}

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        const btMatrix3x3 turn = t.getBasis().absolute();
        const btVector3 middle = t(btVector3(0, -half_.y(), 0));
        const btVector3 reach(turn[0].dot(half_), turn[1].dot(half_), turn[2].dot(half_));
        aabbMin = middle - reach;
        aabbMax = middle + reach;
    }

  private:
    btVector3 half_;
};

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
        case Collider::Shape::Plane: {
            const auto& plane = static_cast<const PlaneCollider&>(c);
            if (plane.endless())
                return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
            return std::make_unique<SizedPlaneShape>(ToBt(plane.size() * s));
        }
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

ShapeKey KeyOf(const Collider& c) {
    ShapeKey k;
    k.shape = c.shape();
    k.center = c.center();
    switch (c.shape()) {
        case Collider::Shape::Box:
            k.dims = static_cast<const BoxCollider&>(c).size();
            break;
        case Collider::Shape::Sphere:
            k.dims.x = static_cast<const SphereCollider&>(c).radius();
            break;
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            k.dims = {cap.radius(), cap.height(), static_cast<float>(cap.direction())};
            break;
        }
        case Collider::Shape::Plane:
            k.dims = static_cast<const PlaneCollider&>(c).size();
            break;
    }
    return k;
}

// A spare of the entry made of the same shapes at the same scale, or a new proxy without
// shapes yet.
std::unique_ptr<Proxy> ProxyFor(Entry& e, bool isBody, const std::vector<ShapeKey>& keys) {
    for (auto it = e.spare.begin(); it != e.spare.end(); ++it) {
        const Proxy& p = **it;
        // A ghost's speck of a shape is the same at any scale.
        if (p.isBody == isBody && p.keys == keys && (keys.empty() || p.builtScale == e.scale)) {
            std::unique_ptr<Proxy> taken = std::move(*it);
            e.spare.erase(it);
            return taken;
        }
    }
    auto p = std::make_unique<Proxy>();
    p->isBody = isBody;
    p->builtScale = e.scale;
    p->keys = keys;
    return p;
}

// A body's ghost, made with the body: a monster's collider goes off at its death while the
// body sinks on, and the first death of a pooled monster then finds it ready.
std::unique_ptr<Proxy> GhostOf(const Entry& e) {
    auto p = std::make_unique<Proxy>();
    p->isBody = true;
    p->builtScale = e.scale;
    p->shape = std::make_unique<btSphereShape>(kGhostRadius);
    p->co = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, p->shape.get()));
    return p;
}

}  // namespace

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
    if (it != im.entries.end()) im.Teardown(*it->second, true);

    Rigidbody* rb = nullptr;
    obj.GetComponents(im.bodiesScratch);
    for (Rigidbody* r : im.bodiesScratch)
        if (r->physics_ == this) {
            rb = r;
            break;
        }
    std::vector<Collider*>& colliders = im.collidersScratch;
    obj.GetComponents(colliders);
    std::erase_if(colliders, [this](const Collider* c) { return c->physics_ != this; });
    if (!rb && colliders.empty()) {
        if (it != im.entries.end()) {
            im.entries.erase(it);
            im.listDirty = true;
        }
        return;
    }
    const bool firstBuild = it == im.entries.end();
    if (firstBuild) {
        it = im.entries.emplace(obj.handle().serial, std::make_unique<Entry>()).first;
        im.listDirty = true;
        // A rebuild parks the current proxies with the spares before it picks.
        it->second->spare.reserve(kSpareBuilds + 4);
    }
    Entry& e = *it->second;
    e.obj = &obj;
    e.handle = obj.handle();
    e.rb = rb;
    e.layer = obj.layer();
    e.scale = obj.transform().lossyScale();
    e.removed = obj.destroyRequested();
    e.basisKnown = false;
    im.ReadPose(e);
    const btTransform pose = e.Pose();

    auto localOf = [&](const Collider& c) {
        return btTransform(btQuaternion::getIdentity(), ToBt(c.center() * e.scale));
    };

    auto solid = [](const Collider* c) {
        return !c->isTrigger() && c->shape() != Collider::Shape::Plane;
    };
    std::vector<ShapeKey>& keys = im.keysScratch;
    if (rb) {
        keys.clear();
        for (Collider* c : colliders)
            if (solid(c)) keys.push_back(KeyOf(*c));
        std::unique_ptr<Proxy> p = ProxyFor(e, true, keys);
        p->entry = &e;
        p->dynamic = !rb->isKinematic_;
        p->colliders.clear();
        for (Collider* c : colliders)
            if (solid(c)) p->colliders.push_back(c);
        p->NoteColliders();
        p->ghost = p->colliders.empty();
        p->local = btTransform::getIdentity();
        if (!p->shape) {
            if (p->ghost) {
                p->shape = std::make_unique<btSphereShape>(kGhostRadius);
            } else if (p->colliders.size() == 1) {
                // A lone collider is the body's own shape, offset by its centre: a compound
                // costs a child algorithm and its allocations on every pair it touches, and
                // Bullet sweeps only convex shapes for continuous collision.
                p->shape = MakeShape(*p->colliders[0], e.scale);
            } else {
                auto compound = std::make_unique<btCompoundShape>(false);
                for (Collider* c : p->colliders) {
                    p->children.push_back(MakeShape(*c, e.scale));
                    compound->addChildShape(localOf(*c), p->children.back().get());
                }
                p->shape = std::move(compound);
            }
        }
        if (!p->ghost && p->colliders.size() == 1) p->local = localOf(*p->colliders[0]);
        btVector3 inertia(0, 0, 0);
        const float mass = p->dynamic ? std::max(rb->mass_, 1e-4f) : 0.0f;
        if (p->ghost)
            inertia = btVector3(mass, mass, mass) * 0.01f;
        else if (mass > 0)
            p->shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p->shape.get(), inertia);
        // A spare's body is made anew where it lies: a fresh body, without the heap.
        btRigidBody* body = static_cast<btRigidBody*>(p->co.get());
        if (body) {
            body->~btRigidBody();
            new (body) btRigidBody(info);
        } else {
            p->co = std::make_unique<btRigidBody>(info);
            body = static_cast<btRigidBody*>(p->co.get());
        }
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
        rb->body_ = body;
        rb->entry_ = &e;
        e.body = p.get();
        // The body may come after the entry's first build: a collider added before its
        // rigidbody builds a bare proxy first.
        if (p->ghost) {
            e.hasGhost = true;
        } else if (!e.hasGhost) {
            e.spare.push_back(GhostOf(e));
            e.hasGhost = true;
        }
        e.proxies.push_back(std::move(p));
        rb->ApplyDamping();
    }
    for (Collider* c : colliders) {
        if (rb && solid(c)) continue;
        keys.clear();
        keys.push_back(KeyOf(*c));
        std::unique_ptr<Proxy> p = ProxyFor(e, false, keys);
        p->entry = &e;
        p->trigger = c->isTrigger();
        p->colliders.clear();
        p->colliders.push_back(c);
        p->NoteColliders();
        if (!p->shape) p->shape = MakeShape(*c, e.scale);
        p->local = localOf(*c);
        btCollisionObject* co = p->co.get();
        if (co) {
            co->~btCollisionObject();
            new (co) btCollisionObject();
        } else {
            p->co = std::make_unique<btCollisionObject>();
            co = p->co.get();
        }
        co->setCollisionShape(p->shape.get());
        co->setWorldTransform(pose * p->local);
        int flags =
            rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (p->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        co->setCollisionFlags(flags);
        if (rb || p->trigger) co->setActivationState(DISABLE_DEACTIVATION);
        co->setUserPointer(p.get());
        e.proxies.push_back(std::move(p));
    }
    // Two builds cover a collider that comes and goes; more are rarely asked for again.
    while (e.spare.size() > kSpareBuilds) {
        const Proxy& dropped = *e.spare.front();
        if (dropped.isBody && dropped.keys.empty()) e.hasGhost = false;
        e.spare.erase(e.spare.begin());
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

}  // namespace engine
