/*
 * Connects the board's rules to the camera, physics, interface hit tests and animators. PointerRay
 * turns the pointer position into a world ray and returns the hit, or nothing when the camera, the
 * physics system or a hit is lacking. The interface queries ignore their world argument and ask
 * GameFunc.
 */
#include "game/board/BoardLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/GameFunc.h"

namespace vantrel::board {

std::optional<BoardHit> PointerRay(engine::World& world, int layerMask) {
    engine::Camera* cam = engine::Camera::Main(world);
    engine::PhysicsWorld* physics = world.GetSystem<engine::PhysicsWorld>();
    if (!cam || !physics) return std::nullopt;
    const engine::Ray ray = cam->ScreenPointToRay(world.input().PointerPosition());
    engine::RaycastHit hit;
    // Colliders farther than kRayLength, 300 units, or on layers outside the mask count as a miss.
    if (!physics->Raycast(ray.origin, ray.direction, hit, kRayLength,
                          static_cast<uint32_t>(layerMask)))
        return std::nullopt;
    return BoardHit{hit.gameObject, hit.point};
}

bool PointerOverUI(engine::World&) {
    return GameFunc::IsPointerOverUIObject();
}

std::string PointerUIName(engine::World&) {
    engine::GameObject* hit = GameFunc::PointerOverUIObject();
    return hit ? hit->name() : std::string();
}

void SetTrigger(const engine::Ref<engine::Animator>& animator, const std::string& trigger) {
    // The handle is resolved on each call. If it gives no animator, the trigger is dropped, not
    // kept for later.
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void SetAnimatorEnabled(const engine::Ref<engine::Animator>& animator, bool enabled) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(enabled);
}

}  // namespace vantrel::board
