#pragma once
// What the board needs of engine services that arrive separately: pointer rays against the
// board's layers, user-interface hit tests, and animator triggers. Kept in
// one place so the board's rules read the same whichever service answers.
#include "engine/core/Handle.h"
#include "game/core/GameLayer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>

namespace engine {
class Animator;
class GameObject;
class World;
}  // namespace engine

namespace vantrel::board {

inline constexpr int kRoadMask = static_cast<int>(GameLayer::Mask(GameLayer::Road));
inline constexpr int kCombineMask = static_cast<int>(GameLayer::Mask(GameLayer::Combine));
inline constexpr float kRayLength = 300.0f;

struct BoardHit {
    engine::GameObject* object = nullptr;
    glm::vec3 point{0.0f};
};

// A ray from the main camera through the pointer, against colliders on the mask's layers.
std::optional<BoardHit> PointerRay(engine::World& world, int layerMask);
// The pointer is over a user-interface element.
bool PointerOverUI(engine::World& world);
// Name of the first user-interface element under the pointer, or empty.
std::string PointerUIName(engine::World& world);

void SetTrigger(const engine::Ref<engine::Animator>& animator, const std::string& trigger);
void SetAnimatorEnabled(const engine::Ref<engine::Animator>& animator, bool enabled);

}  // namespace vantrel::board
