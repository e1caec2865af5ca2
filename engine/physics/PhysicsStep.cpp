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
        const btTransform t = b->co->getWorldTransform() * b->local.inverse();
        Transform& tr = e->obj->transform();
        tr.SetPosition(ToGlm(t.getOrigin()));
        tr.SetRotation(ToGlm(t.getRotation()));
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
