#pragma once
// The game's physics layers: which layer each kind of object is on, the layers' names, and
// which layers meet. The engine knows only 32 numbered layers and masks over them.
#include "engine/physics/Layers.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {
class PhysicsWorld;
}

namespace vantrel::GameLayer {

inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int PostProcessing = 8;
inline constexpr int Monster = 9;
inline constexpr int Bullet = 10;
inline constexpr int Road = 11;     // the drag surface and what shots and coins land on
inline constexpr int Combine = 12;  // the board's slots
inline constexpr int Obstacle = 13;
inline constexpr int Jinbi = 14;
inline constexpr int Wall = 15;  // what keeps walkers on their ground and nothing else

constexpr uint32_t Mask(int layer) {
    return engine::LayerMask::Of(layer);
}

// -1 for a name no layer carries.
int NameToLayer(std::string_view name);
// Empty for a layer without a name.
std::string_view LayerToName(int layer);
// An unknown name adds nothing to the mask and is written to the error log.
uint32_t GetMask(std::initializer_list<std::string_view> names);

// Shots fly over the obstacle and through each other; monsters walk on the walls' ground, not
// on the road; the walls hold monsters and nothing else.
void SetCollisionMatrix(engine::PhysicsWorld& physics);

}  // namespace vantrel::GameLayer
