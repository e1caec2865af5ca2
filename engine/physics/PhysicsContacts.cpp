/*
 * Turns the contact manifolds left by a physics step into one enter event per newly touching pair
 * of colliders. GatherContacts has to run first: it fills the front of `fresh` and leaves the
 * step's sorted pairs in `touching`, which the next step is compared against. DeliverContacts then
 * calls the handlers on both objects, going through handles because a handler may destroy or
 * switch off the objects still to be told.
 */
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// Points closer than this count as touching: the solver already acts on them.
constexpr float kContactSlop = 0.02f;

bool Alive(const GameObject* o) {
    return o && o->activeInHierarchy() && !o->destroyRequested();
}

}  // namespace

void PhysicsWorld::Impl::GatherContacts() {
    // Gather contacts of this step; pairs not touching last step are new.
    now.clear();
    freshCount = 0;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const Proxy* pa = ProxyOf(m->getBody0());
        const Proxy* pb = ProxyOf(m->getBody1());
        if (!pa || !pb || !pa->inWorld || !pb->inWorld) continue;
        const bool trigger = pa->trigger || pb->trigger;
        if (!trigger && !pa->dynamic && !pb->dynamic) continue;
        // A ghost has no colliders, yet SlotOf answers 0 for it, which would index an empty list
        // below.
        if (pa->colliders.empty() || pb->colliders.empty()) continue;
        // Between two lone colliders every point names the same pair: one look-up for all.
        const bool onePair = pa->colliders.size() == 1 && pb->colliders.size() == 1;
        bool keyed = false;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A manifold can hold points still apart: 0.05 is skipped, 0.01 or a penetration of
            // -0.03 counts. If every point is skipped, the pair is not touching and its next touch
            // is new.
            if (pt.getDistance() > kContactSlop) continue;
            const size_t ia = pa->SlotOf(pt.m_index0), ib = pb->SlotOf(pt.m_index1);
            const uint64_t sa = pa->SerialAt(ia), sb = pb->SerialAt(ib);
            // Ordered, so the key is the same whichever body Bullet puts first: serials 9 and 4
            // give {4, 9}.
            const PairKey key{std::min(sa, sb), std::max(sa, sb)};
            if (!onePair || !keyed) {
                now.push_back(key);
                keyed = true;
                // `touching` still holds the last step's pairs here. A pair found there was
                // already added to `now`, so it stays touching without an event; a compound's
                // later points may name other pairs, hence no break for those.
                if (std::binary_search(touching.begin(), touching.end(), key)) {
                    if (onePair) break;
                    continue;
                }
            }
            Collider* ca = pa->colliders[ia];
            Collider* cb = pb->colliders[ib];
            // One event per pair: the points of the manifold that found it first.
            Pending* ev = nullptr;
            for (size_t k = 0; k < freshCount && !ev; ++k)
                if (fresh[k].key == key) ev = &fresh[k];
            if (ev && (ev->manifold != i || ev->colA != ca->handle())) continue;
            if (!ev) {
                if (freshCount == fresh.size()) fresh.emplace_back();
                ev = &fresh[freshCount++];
                ev->objA = pa->entry->handle;
                ev->objB = pb->entry->handle;
                ev->colA = ca->handle();
                ev->colB = cb->handle();
                ev->key = key;
                ev->manifold = i;
                ev->trigger = trigger;
                // The slot may be reused from an earlier step, with that step's points still in
                // it.
                ev->points.clear();
                // As A sees it: velocities 3 and -1 along an axis give 4, and delivery hands B -4.
                ev->relVel = pa->entry->preVelocity - pb->entry->preVelocity;
            }
            ContactPoint cp;
            cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal points from B towards A, so only B's side needs it flipped.
            cp.normal = ToGlm(pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.thisCollider = ca;
            cp.otherCollider = cb;
            ev->points.push_back(cp);
        }
    }
    // Both `unique` and the next step's binary search need this order; compounds can add a pair
    // several times.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    touching.swap(now);
}

void PhysicsWorld::Impl::DeliverContacts() {
    World* w = World::Current();
    if (!w || freshCount == 0) return;
    auto deliver = [&](Handle recv, Handle other, auto&& fn) {
        GameObject* r = w->ResolveObject(recv);
        GameObject* o = w->ResolveObject(other);
        if (!Alive(r) || !Alive(o)) return;
        // A receiver's handlers may add or remove components: call the ones there now.
        const size_t first = receivers.size();
        for (const auto& c : r->components()) receivers.push_back(c->handle());
        const size_t last = receivers.size();
        for (size_t k = first; k < last; ++k) {
            Component* c = w->ResolveComponent(receivers[k]);
            if (!c || !c->isActiveAndEnabled()) continue;
            // Checked before each call, as the previous handler may have ended either object;
            // `break` still reaches the resize.
            if (!Alive(w->ResolveObject(recv)) || !Alive(w->ResolveObject(other))) break;
            fn(*c, *o);
        }
        receivers.resize(first);
    };
    for (size_t k = 0; k < freshCount; ++k) {
        const Pending& ev = fresh[k];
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
            // Resolved anew for each side, since the first side's handlers may have removed a
            // collider.
            auto* thisCol = static_cast<Collider*>(w->ResolveComponent(side ? ev.colB : ev.colA));
            auto* otherCol = static_cast<Collider*>(w->ResolveComponent(side ? ev.colA : ev.colB));
            if (!thisCol || !otherCol) continue;
            Collision& col = collision;
            col.gameObject = &otherCol->gameObject();
            col.collider = otherCol;
            col.rigidbody = otherCol->attachedRigidbody();
            col.relativeVelocity = side ? -ev.relVel : ev.relVel;
            // A copy, so that flipping B's view leaves the event's own points as A sees them.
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

}  // namespace engine
