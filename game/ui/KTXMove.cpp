/*
 * Counts down the box's time on the field and turns a tap on it into a call to open the airdrop
 * panel. Each update first checks the remaining time, then drops taps that land on UI, then casts
 * a ray at the obstacle layer.
 */
#include "game/ui/KTXMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameLayer.h"
#include "game/ui/SpritesManager.h"

namespace vantrel {

namespace {
constexpr uint32_t kObstacleMask = GameLayer::Mask(GameLayer::Obstacle);
constexpr float kRayLength = 300.0f;
}  // namespace

void KTXMove::Update() {
    ktxTime -= time().deltaTime;
    // The time is not refilled here, so StartOpen must run before the box is shown again, or the
    // next update hides it at once.
    if (ktxTime < 0.0f) {
        gameObject().SetActive(false);
        return;
    }
    engine::World& w = world();
    if (!w.input().PointerDown()) return;
    if (engine::ui::EventSystem* events = w.GetSystem<engine::ui::EventSystem>();
        events && events->IsPointerOverUI())
        return;
    engine::Camera* cam = engine::Camera::Main(w);
    engine::PhysicsWorld* physics = w.GetSystem<engine::PhysicsWorld>();
    if (!cam || !physics) return;
    const engine::Ray ray = cam->ScreenPointToRay(w.input().PointerPosition());
    engine::RaycastHit hit;
    // Other obstacles share this layer, so the nearest hit counts only if its name contains KTX.
    if (physics->Raycast(ray.origin, ray.direction, hit, kRayLength, kObstacleMask) &&
        hit.gameObject && hit.gameObject->name().find("KTX") != std::string::npos)
        Open();
}

void KTXMove::Open() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->KTXOpen();
}

}  // namespace vantrel
