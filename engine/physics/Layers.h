#pragma once
// Object layers 0-31 and the game's layer names. Masks are bit sets over layers.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

namespace Layer {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int PostProcessing = 8;
constexpr int Monster = 9;
constexpr int Bullet = 10;
constexpr int Road = 11;
constexpr int Combine = 12;
constexpr int Obstacle = 13;
constexpr int Jinbi = 14;
constexpr int Wall = 15;  // what keeps walkers on their ground and nothing else
}  // namespace Layer

struct LayerMask {
    // -1 for a name no layer carries.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name.
    static std::string_view LayerToName(int layer);
    // An unknown name adds nothing to the mask and is written to the error log.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Of(int layer) { return 1u << layer; }
};

}  // namespace engine
