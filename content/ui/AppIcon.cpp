/*
 * Composes the icon in memory from two generated pictures. A full-size rounded tile is tinted dark
 * and laid on a clear canvas, then the weapon, drawn at three quarters of the size, is centred in
 * a clear picture as large as the canvas and laid over it in gold.
 */
#include "content/ui/AppIcon.h"

#include "content/ui/GamePictures.h"

#include <algorithm>

namespace vantrel::content {
namespace {

struct Colour {
    float r, g, b;
};

// Lays a grey-with-alpha picture, tinted, over the RGBA canvas.
void Over(std::vector<uint8_t>& canvas, const std::vector<uint8_t>& picture, Colour tint) {
    // Stops at the end of the shorter buffer. Pixels are matched by index alone, so both pictures
    // need the same width.
    for (size_t i = 0; i + 3 < canvas.size() && i + 3 < picture.size(); i += 4) {
        // Ordinary alpha blending: at a = 0.2, a tinted value of 200 over 100 gives 40 + 80 = 120.
        // Grey is read from the red byte.
        const float a = picture[i + 3] / 255.0f;
        const float grey = picture[i] / 255.0f;
        const float src[3] = {grey * tint.r, grey * tint.g, grey * tint.b};
        for (int c = 0; c < 3; ++c)
            canvas[i + c] = static_cast<uint8_t>(
                std::clamp(src[c] * 255.0f * a + canvas[i + c] * (1.0f - a), 0.0f, 255.0f));
        canvas[i + 3] =
            static_cast<uint8_t>(std::clamp(a * 255.0f + canvas[i + 3] * (1.0f - a), 0.0f, 255.0f));
    }
}

}  // namespace

std::vector<uint8_t> DrawAppIcon(int size) {
    const auto pictures = MakeGamePictures();
    std::vector<uint8_t> canvas(static_cast<size_t>(size) * size * 4, 0);
    Over(canvas, pictures->Draw("shape:roundrect", size, size), {0.16f, 0.2f, 0.32f});
    // For size 256 the weapon is 192 wide with a margin of 32.
    const int inner = size * 3 / 4, offset = (size - inner) / 2;
    const std::vector<uint8_t> weapon = pictures->Draw("weapon12", inner, inner);
    std::vector<uint8_t> placed(canvas.size(), 0);
    for (int y = 0; y < inner; ++y)
        std::copy_n(weapon.begin() + static_cast<long>(y) * inner * 4, inner * 4,
                    placed.begin() + (static_cast<long>(y + offset) * size + offset) * 4);
    Over(canvas, placed, {1.0f, 0.82f, 0.25f});
    return canvas;
}

}  // namespace vantrel::content
