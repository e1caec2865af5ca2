/*
 * Carries changes of game objects into the Bullet simulation: destruction, scale, layer and pose,
 * checked in that order, after any edit of the layer matrix. Stored copies in each entry show what
 * has changed, and a world-wide change counter lets an idle call return at once.
 */
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void PhysicsWorld::SyncTransforms() {
    Impl& im = *impl_;
    // Most queries of a frame see the same placements: sync only after something changed.
    if (!im.matrixDirty && !im.listDirty && im.syncedAt == hostWorld().transformChanges().all)
        return;
    if (im.matrixDirty) {
        im.matrixDirty = false;
        for (Entry* e : im.List())
            for (auto& p : e->proxies)
                if (p->inWorld) {
                    // Taking the part out and adding it again is what passes it the current
                    // matrix_.
                    im.Remove(*p);
                    im.Add(*p, matrix_);
                }
    }
    std::vector<GameObject*>& rescaled = im.rescaled;
    rescaled.clear();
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
    // Rebuild runs only after the walk over im.List() has ended, never in the middle of it.
    for (GameObject* o : rescaled) Rebuild(*o);
    im.syncedAt = hostWorld().transformChanges().all;
}

}  // namespace engine
