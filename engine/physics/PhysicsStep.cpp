#include "engine/physics/PhysicsInternal.h"

namespace engine {

void PhysicsWorld::PhysicsStep(float dtSec) {
    Impl& im = *impl_;
    SyncTransforms();
    for (Entry* e : im.List()) {
        if (!e->body || !e->body->dynamic) {
            e->preVelocity = glm::vec3(0.0f);
            continue;
        }
        auto* body = static_cast<btRigidBody*>(e->body->co.get());
        e->preVelocity = ToGlm(body->getLinearVelocity());
        // The gyroscopic term of a body that does not spin is zero; working it out is a good
        // share of the solver's set-up with a road full of upright monsters.
        const int flags = body->getFlags();
        if (body->getAngularVelocity().isZero())
            body->setFlags(flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        else
            body->setFlags(flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }

    im.world.stepSimulation(dtSec, 0);

    for (Entry* e : im.List()) {
        Proxy* b = e->body;
        if (!b || !b->dynamic || !b->inWorld || !b->co->isActive()) continue;
        // The body's pose less its collider's offset; the offset has no turn, so the body's
        // basis is the object's.
        const btTransform& w = b->co->getWorldTransform();
        const btMatrix3x3& basis = w.getBasis();
        Transform& tr = e->obj->transform();
        tr.SetPosition(ToGlm(w(-b->local.getOrigin())));
        // Upright walkers keep their basis from step to step: no turn to work out then.
        if (!e->basisKnown || basis != e->basis) {
            tr.SetRotation(ToGlm(w.getRotation()));
            e->basis = basis;
            e->basisKnown = true;
        }
        im.ReadPose(*e);
        // Most bodies are their object's only part: no pose to pass on.
        if (e->proxies.size() < 2) continue;
        const btTransform pose = e->Pose();
        for (auto& p : e->proxies)
            if (p.get() != b) {
                p->co->setWorldTransform(pose * p->local);
                if (p->inWorld) im.world.updateSingleAabb(p->co.get());
            }
    }

    im.GatherContacts();
    im.DeliverContacts();
}

}  // namespace engine
