#include "desktop/AdOverlayPass.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {
namespace {

ui::UiDrawItem Box(ui::UiDrawItem::Kind kind, glm::vec2 min, glm::vec2 size, glm::vec4 color) {
    ui::UiDrawItem item;
    item.kind = kind;
    item.screenRect = {min, size};
    item.corners = {min, {min.x, min.y + size.y}, min + size, {min.x + size.x, min.y}};
    item.color = color;
    return item;
}

ui::UiDrawItem Rectangle(glm::vec2 min, glm::vec2 size, glm::vec4 color) {
    return Box(ui::UiDrawItem::Kind::Image, min, size, color);
}

ui::UiDrawItem Label(glm::vec2 min, glm::vec2 size, std::string text, float pixelSize,
                     glm::vec4 color = glm::vec4(1.0f)) {
    ui::UiDrawItem item = Box(ui::UiDrawItem::Kind::Text, min, size, color);
    item.text = std::move(text);
    item.pixelFontSize = pixelSize;
    item.fontSize = static_cast<int>(std::lround(pixelSize));
    item.alignment = ui::TextAlign::MiddleCenter;
    return item;
}

}  // namespace

std::string AdOverlayTitle(const AdOverlay& overlay) {
    return overlay.format == AdFormat::Rewarded ? "Rewarded advert" : "Advert";
}

std::vector<ui::UiDrawItem> AdBannerItems(const AdOverlay& overlay) {
    std::vector<ui::UiDrawItem> items;
    if (overlay.banner) {
        const AdRect& b = overlay.bannerRect;
        items.push_back(Rectangle({b.x, b.y}, {b.width, b.height}, {0.93f, 0.93f, 0.88f, 1.0f}));
        items.push_back(Label({b.x, b.y}, {b.width, b.height}, "Advert", b.height * 0.4f,
                              {0.25f, 0.25f, 0.3f, 1.0f}));
    }
    return items;
}

std::vector<ui::UiDrawItem> AdCoverItems(const AdOverlay& overlay, glm::ivec2 screenSize) {
    std::vector<ui::UiDrawItem> items;
    const glm::vec2 screen(screenSize);
    const float unit = std::min(screen.x, screen.y);  // text scales with the short side
    if (overlay.fullScreen) {
        items.push_back(Rectangle({0.0f, 0.0f}, screen, {0.04f, 0.04f, 0.07f, 0.96f}));
        const float line = unit * 0.12f;
        items.push_back(Label({0.0f, screen.y * 0.58f}, {screen.x, line}, AdOverlayTitle(overlay),
                              unit * 0.07f));
        const int left = static_cast<int>(std::ceil(std::max(overlay.secondsLeft, 0.0f)));
        items.push_back(Label({0.0f, screen.y * 0.42f}, {screen.x, line * 1.5f},
                              std::to_string(left), unit * 0.16f, {1.0f, 0.85f, 0.3f, 1.0f}));
        if (overlay.format == AdFormat::Rewarded)
            items.push_back(Label({0.0f, screen.y * 0.34f}, {screen.x, line * 0.6f},
                                  "Watch to the end for the reward", unit * 0.04f,
                                  {0.75f, 0.75f, 0.8f, 1.0f}));
        const AdRect& c = overlay.closeButton;
        items.push_back(Rectangle({c.x, c.y}, {c.width, c.height}, {0.35f, 0.35f, 0.4f, 1.0f}));
        items.push_back(Label({c.x, c.y}, {c.width, c.height}, "X", c.height * 0.6f));
    }
    return items;
}

void AdPressFilter::Press(World& world, glm::vec2 screenPoint) {
    taken_ = TakeAdOverlayPress(world, screenPoint);
    if (!taken_) world.input().QueuePress(screenPoint);
}

void AdPressFilter::Move(World& world, glm::vec2 screenPoint) {
    if (!taken_) world.input().QueueMove(screenPoint);
}

void AdPressFilter::Release(World& world, glm::vec2 screenPoint) {
    if (taken_) {
        taken_ = false;
        return;
    }
    world.input().QueueRelease(screenPoint);
}

}  // namespace engine::desktop
