#include "game/combat/LaserBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/lines/LineRenderer.h"
#include "game/core/GameLayer.h"
#include "game/monsters/MonsterBase.h"

#include <algorithm>

namespace vantrel {

void LaserBullet::Awake() {
    engine::LineRenderer* renderer = gameObject().GetComponent<engine::LineRenderer>();
    if (!renderer) {
        // A beam without its line still needs the two points its damage is cast along.
        renderer = gameObject().AddComponent<engine::LineRenderer>();
    }
    if (renderer->positionCount() < 2) renderer->SetPositionCount(2);
    renderer->widthMultiplier = 0.0f;
    line = engine::Ref<engine::LineRenderer>(renderer);
}

void LaserBullet::Update() {
    if (!isRun && appearProgress <= 0.0f) {
        gameObject().SetActive(false);
        return;
    }
    const float step = time().deltaTime * AppearSpeed;
    appearProgress = std::clamp(appearProgress + (isRun ? step : -step), 0.0f, 1.0f);
    if (engine::LineRenderer* renderer = line.Get())
        renderer->widthMultiplier = appearProgress * widthMax;
    if (heat <= 0.0f)
        isRun = false;
    else
        heat -= time().deltaTime;
}

void LaserBullet::Fire() {
    isRun = true;
    heat = 0.2f;
    Damage();
}

void LaserBullet::Damage() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) return;
    const engine::LineRenderer* renderer = line.Get();
    if (!renderer) return;
    const glm::vec3 from = renderer->GetPosition(0);
    const glm::vec3 dir = renderer->GetPosition(1) - from;
    if (glm::length(dir) < 1e-6f) return;
    const uint32_t mask = GameLayer::Mask(GameLayer::Monster);
    physics->SphereCastAll(from, widthMax / 20.0f, dir, hits, 50.0f, mask);
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.gameObject || !hit.gameObject->CompareTag("Monster")) continue;
        MonsterBase* monster = hit.gameObject->GetComponentInParent<MonsterBase>();
        if (!monster) continue;
        monster->Hit(damage);
        for (const engine::ObjectRef& ref : EffectsOnCollision) {
            const engine::GameObject* prefab = ref.Get();
            if (!prefab) continue;
            engine::GameObject* effect =
                PlaceEffect(*prefab, hit.point + hit.normal * Offset, hit.point + hit.normal);
            DelayedReturn(effect->ref(), DestroyTimeDelay);
        }
    }
}

}  // namespace vantrel
