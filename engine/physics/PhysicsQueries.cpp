/*
 * Answers ray casts, sphere sweeps and sphere overlaps against the collision objects in Bullet's
 * world. The public queries first call SyncTransforms; RaycastNoSync leaves that to its caller.
 * Casts turn the direction into a unit vector and cap the distance, so that hit distances come out
 * in world units. Each query hands Bullet a callback that filters candidates through QueryFilter
 * and records results. Rays are tested per shape by RayShape, while sweeps and overlaps use
 * Bullet's own tests. A compound's child index travels with each result, so that it can be traced
 * back to one collider.
 */
#include "engine/physics/PhysicsInternal.h"

#include <cmath>

namespace engine {

namespace {

// Far enough for an "infinite" query without overflowing the broadphase.
constexpr float kMaxQueryDistance = 1.0e6f;

// One filter for rays, sweeps and overlaps, so that they agree on what can be hit.
struct QueryFilter {
    uint32_t mask;
    bool triggers;
    bool Accept(const btCollisionObject* co) const {
        const Proxy* p = ProxyOf(co);
        // Objects with no proxy, out of the simulation or marked ghost are skipped whatever the
        // mask says.
        if (!p || !p->inWorld || p->ghost) return false;
        if (p->trigger && !triggers) return false;
        // This is the layer stored at the last sync, not the object's current one, so
        // RaycastNoSync judges a layer changed since then by its old value.
        return (mask & LayerMask::Of(p->entry->layer)) != 0;
    }
};

// childIndex picks the collider within a compound shape; it is -1 when the result names no child.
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

}  // namespace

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
    // The ray is moved into the shape's own frame, where a box is axis-aligned and a sphere sits
    // at the origin. For a pure rotation the transpose is the inverse, so ld stays as long as d.
    // With d of unit length, distances found here are world distances too.
    const btVector3 lo = t.invXform(o);
    const btVector3 ld = t.getBasis().transpose() * d;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // Bullet keeps a box's collision margin apart from its inner extents; adding it back gives
        // the full box.
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        float tmin = 0.0f, tmax = len;
        int axis = -1;
        float sign = 0.0f;
        // Slab test: each axis gives the range of distances at which the ray is between two
        // opposite faces, and the box is hit where all three ranges overlap. With half extents of
        // 1, a start at x = -5 and a direction of +x, the x range is 4 to 6, so tmin becomes 4 and
        // the normal is -x.
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these faces is between them for its whole length or not at all.
            // Handling it here also avoids dividing by a value near zero.
            if (std::abs(ld[i]) < 1e-9f) {
                if (lo[i] < -h[i] || lo[i] > h[i]) return false;
                continue;
            }
            const float inv = 1.0f / ld[i];
            float t0 = (-h[i] - lo[i]) * inv, t1 = (h[i] - lo[i]) * inv;
            // A ray going up the axis enters through the low face, whose normal is -1. When t0 and
            // t1 have to be swapped, the ray is going down the axis and enters through the high
            // face.
            float s = -1.0f;
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1.0f;
            }
            // The latest entry among the axes is the real one, and its axis gives the normal. A
            // start inside the box or just on its surface has no entry above 0, so axis stays -1
            // and no hit is reported.
            if (t0 > tmin) {
                tmin = t0;
                axis = i;
                sign = s;
            }
            tmax = std::min(tmax, t1);
            // The ranges do not overlap, or the box begins beyond len, since tmax started there.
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
        // Solves |lo + ld * t| = r for the smaller t; the quadratic's leading factor is 1 because
        // ld has unit length. With lo = (-5, 0, 0), ld = +x and r = 1, b is -5, c is 24 and disc
        // is 1, so hitT is 4.
        const float b = lo.dot(ld);
        const float c = lo.length2() - r * r;
        if (c <= 0.0f) return false;  // starts inside
        const float disc = b * b - c;
        // A negative disc means the line misses the sphere. A positive b means the ray starts
        // outside and heads away, so both solutions lie behind it.
        if (disc < 0.0f || b > 0.0f) return false;
        const float hitT = -b - std::sqrt(disc);
        if (hitT > len) return false;
        outT = hitT;
        // The hit point is r away from the centre, so dividing by r gives a unit normal.
        outNormal = t.getBasis() * ((lo + ld * hitT) / r);
        return true;
    }
    // Bullet takes the object by non-const pointer but only reads it.
    btCollisionWorld::ClosestRayResultCallback cb(o, o + d * len);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), o),
                                    btTransform(btQuaternion::getIdentity(), o + d * len),
                                    const_cast<btCollisionObject*>(co), shape, t, cb);
    if (!cb.hasHit()) return false;
    // The fraction is relative to the segment passed in, which is only len long, so it must be
    // scaled by this len and not by the query's full distance.
    outT = cb.m_closestHitFraction * len;
    outNormal = cb.m_hitNormalWorld;
    return true;
}

// Receives the objects whose bounds the broadphase finds along the ray and keeps the nearest shape
// hit. proxy stays null until something is hit, which is how RaycastNoSync tells a miss.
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
        // The broadphase reads these base fields for its ray-against-bounds test, so they must be
        // set before rayTest. A zero component gets a large finite inverse instead of a division
        // by zero.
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
        // Passing best as the ray length shortens the ray with each hit: after a hit at 4, later
        // shapes are tested only up to 4. For boxes and spheres, the last one tested wins a tie.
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
        // Children are tested one by one so that the index of the one hit is known. Their
        // transforms are relative to the compound, hence the product with t.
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
    // A direction of almost no length cannot be normalised, and the negated comparison also turns
    // away a NaN distance. On every false return hit is left as it was.
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    // The default distance is infinite, which would put the end point at infinity or NaN; it
    // becomes 1,000,000 here.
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
    // Bullet's closest-hit callback, extended with the layer filter and the child index that the
    // base class does not keep.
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
            // This must come before the base call, which lowers m_closestHitFraction to this
            // result's fraction. The index then belongs to the same hit as the stored point and
            // normal.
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
    // The distance is how far the sphere's centre travels, not how far away the hit point is. A
    // sphere of radius 0.5 sent straight at a wall 4 away reports about 3.5.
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
    // Cleared before the argument checks, so a rejected call leaves an empty list and not the last
    // call's hits.
    hits.clear();
    const float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    // Collects hits along the whole sweep. m_closestHitFraction is never lowered, so Bullet does
    // not drop an object for being farther than one already found.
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
            // Bullet gives the normal either in world space or in the hit object's frame; the
            // second kind still needs the object's rotation.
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
                    // A collider reported at 5 and then at 3 keeps its single entry, now at 3. A
                    // later report at 7 changes nothing.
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
    // The probe is never added to the world; it and its sphere only have to live until contactTest
    // returns.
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
            // Bullet may pass the pair in either order, so the probe is recognised by its address
            // and the child index is taken from the other side.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
            Collider* c =
                ProxyOf(other->getCollisionObject())->ColliderAt(firstIsProbe ? index1 : index0);
            // One collider can yield several contact points, so it is added only if not yet
            // listed.
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    };
    Cb cb({layerMask, triggers == QueryTriggers::Collide}, &probe, &found);
    impl_->world.contactTest(&probe, cb);
}

}  // namespace engine
