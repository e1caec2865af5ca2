#pragma once
// Object layers 0-31 and masks over them (bit sets). Which layer holds what is the game's.
#include <cstdint>

namespace engine {

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct LayerMask {
    static constexpr uint32_t Of(int layer) { return 1u << layer; }
};

}  // namespace engine
