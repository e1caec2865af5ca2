/*
 * Turns the state of an advert overlay into lists of draw items, and decides whether a pointer
 * gesture belongs to the advert or to the game. AdBannerItems and AdCoverItems only read the
 * overlay and return an empty list when their part is not up; the order of their push_back calls
 * is the draw order. AdPressFilter carries one flag from a press to its release, so Press has to
 * come before the Move and Release of the same gesture.
 */
#include "desktop/AdOverlayPass.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::desktop {
namespace {

// screenRect and corners describe the same rectangle and must agree. The corners run bottom left,
// top left, top right, bottom right: min (10, 20) with size (100, 50) gives (10, 20), (10, 70),
// (110, 70), (110, 20).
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
    // The whole-number size is rounded while pixelFontSize keeps the fraction: 16.8 gives 17 here.
    item.fontSize = static_cast<int>(std::lround(pixelSize));
    item.alignment = ui::TextAlign::MiddleCenter;
    return item;
}

// The sample banner's product mark: a little house on a hill.
void Cottage(ui::Picture& pic) {
    // The order matters. The hill's top reaches y = -1.6 + 1.3 = -0.3, so the walls drawn after it
    // stand over its crest, and the door comes last or the walls would hide it.
    pic.Fill(ui::Circle({0, -1.6f}, 1.3f), 0.6f);
    pic.Outlined(ui::Box({0, -0.2f}, {0.45f, 0.35f}), 0.95f);
    pic.Outlined(ui::Polygon({{-0.62f, 0.12f}, {0.62f, 0.12f}, {0.0f, 0.7f}}), 0.7f);
    pic.Fill(ui::Box({0.0f, -0.33f}, {0.12f, 0.22f}), 0.4f);
}

}  // namespace

ui::PictureBook AdOverlayPictures() {
    ui::PictureBook book;
    // The key must match the picture name in the logo sprite of AdBannerItems.
    book.Add("shape:cottage", Cottage);
    return book;
}

std::string AdOverlayTitle(const AdOverlay& overlay) {
    return overlay.format == AdFormat::Rewarded ? "Rewarded advert" : "Advert";
}

std::vector<ui::UiDrawItem> AdBannerItems(const AdOverlay& overlay) {
    std::vector<ui::UiDrawItem> items;
    if (overlay.banner) {
        // A made-up sample advert, drawn: sky, a hill with a cottage, a name, a line and a
        // button, and the small "Ad" tag that marks it as an advert.
        const AdRect& b = overlay.bannerRect;
        const glm::vec2 o(b.x, b.y), size(b.width, b.height);
        // Offsets and text sizes follow the strip's height, so the layout scales with it. At h =
        // 100 the mark covers x from 15 to 99 and the texts start at 110.
        const float h = size.y;
        items.push_back(Rectangle(o, size, {0.33f, 0.62f, 0.9f, 1.0f}));
        items.push_back(Rectangle(o, {size.x, h * 0.3f}, {0.35f, 0.7f, 0.35f, 1.0f}));
        // Static, so later calls reuse one sprite instead of making a new one for each list.
        static const auto logo = std::make_shared<const ui::Sprite>(
            ui::Sprite{"sampleLogo", {64, 64}, {1.0f, 0.85f, 0.55f, 1.0f}, "shape:cottage"});
        ui::UiDrawItem mark =
            Rectangle(o + glm::vec2(h * 0.15f, h * 0.08f), glm::vec2(h * 0.84f), glm::vec4(1.0f));
        mark.sprite = logo;
        items.push_back(mark);
        items.push_back(Label(o + glm::vec2(h * 1.1f, h * 0.48f), {size.x * 0.5f, h * 0.45f},
                              "Tidewood Cottages", h * 0.3f));
        items.push_back(Label(o + glm::vec2(h * 1.1f, h * 0.12f), {size.x * 0.5f, h * 0.36f},
                              "Build a cosy village", h * 0.2f, {0.95f, 0.97f, 1.0f, 1.0f}));
        const glm::vec2 button(size.x * 0.22f, h * 0.56f);
        // On a 720 x 100 strip the button is 158.4 x 56 and starts at (531.6, 22), clear of the
        // texts, which end at 470.
        const glm::vec2 at = o + glm::vec2(size.x - button.x - h * 0.3f, (h - button.y) * 0.5f);
        items.push_back(Rectangle(at, button, {1.0f, 0.62f, 0.15f, 1.0f}));
        items.push_back(Label(at, button, "PLAY", h * 0.28f));
        const glm::vec2 tag(h * 0.42f, h * 0.26f);
        // Pushed after the button because the two can touch: on a 720 x 100 strip the tag starts
        // at (678, 74), and the button reaches (690, 78).
        items.push_back(
            Rectangle(o + glm::vec2(size.x - tag.x, h - tag.y), tag, {1.0f, 0.9f, 0.3f, 1.0f}));
        items.push_back(Label(o + glm::vec2(size.x - tag.x, h - tag.y), tag, "Ad", h * 0.18f,
                              {0.2f, 0.2f, 0.2f, 1.0f}));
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
        // Rounded up, so 0.2 s left still shows 1 and 0 appears only once the time is over. The
        // max keeps a time past the end from showing as a negative number.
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
    // The advert is asked first. Each press sets the flag anew, so a release that never came
    // cannot hold back the next gesture.
    taken_ = TakeAdOverlayPress(world, screenPoint);
    if (!taken_) world.input().QueuePress(screenPoint);
}

void AdPressFilter::Move(World& world, glm::vec2 screenPoint) {
    // With no button down the flag is false, so plain hovering reaches the game.
    if (!taken_) world.input().QueueMove(screenPoint);
}

void AdPressFilter::Release(World& world, glm::vec2 screenPoint) {
    if (taken_) {
        // Cleared here so that moves after the lift go to the game again.
        taken_ = false;
        return;
    }
    world.input().QueueRelease(screenPoint);
}

}  // namespace engine::desktop
