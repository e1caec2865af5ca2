#include "game/board/BoardLinks.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace vantrel::board {

std::optional<BoardHit> PointerRay(engine::World& world, int /*layerMask*/) {
    engine::Camera* cam = engine::Camera::Main(world);
    if (!cam) return std::nullopt;
    return std::nullopt;
}

bool PointerOverUI(engine::World& /*world*/) {
    return false;
}

std::string PointerUIName(engine::World& /*world*/) {
    return {};
}

void SetTrigger(const engine::Ref<engine::Animator>& /*animator*/, const std::string& /*trigger*/) {
}

void SetAnimatorEnabled(const engine::Ref<engine::Animator>& /*animator*/, bool /*enabled*/) {}

}  // namespace vantrel::board
