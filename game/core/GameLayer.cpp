#include "game/core/GameLayer.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <utility>

namespace vantrel::GameLayer {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 10> kNames{{
    {"Default", Default},
    {"UI", UI},
    {"PostProcessing", PostProcessing},
    {"Monster", Monster},
    {"Bullet", Bullet},
    {"Road", Road},
    {"Combine", Combine},
    {"Obstacle", Obstacle},
    {"Jinbi", Jinbi},
    {"Wall", Wall},
}};
}  // namespace

int NameToLayer(std::string_view name) {
    for (const auto& [n, layer] : kNames)
        if (n == name) return layer;
    return -1;
}

std::string_view LayerToName(int layer) {
    for (const auto& [n, l] : kNames)
        if (l == layer) return n;
    return {};
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            engine::log::Error().error("LayerMask.GetMask: no layer is named '{}'", name);
            continue;
        }
        mask |= Mask(layer);
    }
    return mask;
}

void SetCollisionMatrix(engine::PhysicsWorld& physics) {
    // A missile meeting a missile is a wasted shot.
    physics.IgnoreLayerCollision(Bullet, Obstacle);
    physics.IgnoreLayerCollision(Bullet, Bullet);
    // The road's box stays what shots, particles and coins meet.
    physics.IgnoreLayerCollision(Monster, Road);
    // The barricade's face is the obstacle's and holds monsters on its own; a second contact
    // in the same place is a box search a step for each monster of a crowd pressing on it.
    physics.IgnoreLayerCollision(Monster, Obstacle);
    // No shot, tap or cast meets a wall.
    for (int layer = 0; layer < engine::kLayerCount; ++layer)
        if (layer != Monster) physics.IgnoreLayerCollision(Wall, layer);
}

}  // namespace vantrel::GameLayer
