#pragma once
#include <glm/vec2.hpp>

namespace engine::desktop {

// SDL reports the pointer in window points, top-left origin; the world wants pixels of its
// screen (the drawable, which differs from the window on high-density displays) from the
// bottom-left.
inline glm::vec2 WindowToScreen(glm::vec2 windowPoint, glm::ivec2 windowSize,
                                glm::ivec2 screenSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return {0.0f, 0.0f};
    const glm::vec2 scale = glm::vec2(screenSize) / glm::vec2(windowSize);
    return {windowPoint.x * scale.x, (static_cast<float>(windowSize.y) - windowPoint.y) * scale.y};
}

// SDL touch positions are 0..1 across the window, top-left origin.
inline glm::vec2 TouchToScreen(glm::vec2 normalized, glm::ivec2 screenSize) {
    return {normalized.x * static_cast<float>(screenSize.x),
            (1.0f - normalized.y) * static_cast<float>(screenSize.y)};
}

}  // namespace engine::desktop
