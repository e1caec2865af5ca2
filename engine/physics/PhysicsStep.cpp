#include "engine/physics/PhysicsInternal.h"

namespace engine {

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

    im.GatherContacts();
    im.DeliverContacts();
}

}  // namespace engine
