/*
 * Translates between layer names and numbers through one fixed table, and builds layer masks from
 * lists of names.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 10> kNames{{
    {"Default", Layer::Default},
    {"UI", Layer::UI},
    {"PostProcessing", Layer::PostProcessing},
    {"Monster", Layer::Monster},
    {"Bullet", Layer::Bullet},
    {"Road", Layer::Road},
    {"Combine", Layer::Combine},
    {"Obstacle", Layer::Obstacle},
    {"Jinbi", Layer::Jinbi},
    {"Wall", Layer::Wall},
}};
}  // namespace

// The match is exact, including case. -1 means no such name and must be checked before the result
// is used as a layer.
int LayerMask::NameToLayer(std::string_view name) {
    for (const auto& [n, layer] : kNames)
        if (n == name) return layer;
    return -1;
}

// The view points at a string literal, so it stays valid; a layer without a name gives an empty
// view.
std::string_view LayerMask::LayerToName(int layer) {
    for (const auto& [n, l] : kNames)
        if (l == layer) return n;
    return {};
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // An unknown name is logged and left out while the others still count, so a list with no
        // known name gives 0.
        if (layer < 0) {
            log::Error().error("LayerMask.GetMask: no layer is named '{}'", name);
            continue;
        }
        mask |= Of(layer);
    }
    return mask;
}

}  // namespace engine
