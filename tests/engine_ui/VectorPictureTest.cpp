// Fill skips pixels that a shape's distance shows to be clear of its edge: the pictures must
// come out exactly as if every pixel had been asked.
#include "engine/ui/VectorPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

using glm::vec2;

// Holds the arguments of one Fill call as data, so a single list drives both the picture under
// test and the reference painter. List order is paint order.
struct Layer {
    Shape shape;
    float grey, alpha;
};

// Every pixel asked, layer over layer, as the picture paints.
std::vector<uint8_t> EveryPixel(int w, int h, const std::vector<Layer>& layers) {
    // Shape coordinates have their origin in the middle and run from -1 to 1 along the shorter
    // side. A 96 x 48 picture has unit 24, so half is (2, 1) and a pixel is 1/24 wide.
    const float unit = static_cast<float>(std::min(w, h)) * 0.5f, pixel = 1.0f / unit;
    const vec2 half = vec2(static_cast<float>(w), static_cast<float>(h)) * 0.5f / unit;
    std::vector<float> grey(static_cast<size_t>(w) * h, 0.0f), alpha(grey.size(), 0.0f);
    for (const Layer& l : layers)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples the pixel's centre; y is flipped because row 0 is the top of the
                // picture.
                const vec2 p((static_cast<float>(x) + 0.5f) * pixel - half.x,
                             half.y - (static_cast<float>(y) + 0.5f) * pixel);
                // The edge is a ramp one pixel wide: distance 0 covers half, half a pixel inside
                // covers fully, half a pixel outside not at all.
                const float cover = std::clamp(0.5f - l.shape(p) / pixel, 0.0f, 1.0f) *
                                    std::clamp(l.alpha, 0.f, 1.f);
                // Has to come before the blend: no cover on a still empty pixel would make a 0 and
                // the division below 0/0.
                if (cover <= 0.0f) continue;
                const size_t i = static_cast<size_t>(y) * w + x;
                const float a = cover + alpha[i] * (1.0f - cover);
                // Grey is stored without alpha multiplied in, so both sides are weighted and then
                // divided by a. The old alpha is needed here, so it is overwritten only
                // afterwards. Grey 1 at cover 0.5 over opaque grey 0.3 gives 0.65.
                grey[i] = (l.grey * cover + grey[i] * alpha[i] * (1.0f - cover)) / a;
                alpha[i] = a;
            }
    std::vector<uint8_t> rgba(grey.size() * 4);
    for (size_t i = 0; i < grey.size(); ++i) {
        const auto g = static_cast<uint8_t>(std::lround(std::clamp(grey[i], 0.f, 1.f) * 255));
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = g;
        rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(alpha[i] * 255.0f));
    }
    return rgba;
}

TEST(VectorPicture, SkippingClearPixelsDrawsWhatAskingEveryPixelDraws) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<Layer> layers;
    };
    // The max keeps only the part of the box where y is at least 0. Beyond a corner of that cut it
    // can be less than the true distance, so skipping must cope with a mere lower bound.
    const Shape lit = [](vec2 p) { return std::max(Box({0, 0}, {0.8f, 0.8f}, 0.2f)(p), -p.y); };
    const Case cases[] = {
        {"circle and its rim",
         64,
         64,
         {{Grow(Circle({0, 0}, 0.7f), 0.06f), 0.18f, 1.0f}, {Circle({0, 0}, 0.7f), 0.9f, 1.0f}}},
        {"ring, half see-through", 96, 48, {{Ring({0.3f, 0}, 0.5f, 0.08f), 0.6f, 0.5f}}},
        {"rounded box filling a wide picture",
         256,
         32,
         {{Box({0, 0}, {3.9f, 0.9f}, 0.35f), 0.6f, 1.0f}}},
        {"capsules crossing",
         80,
         80,
         {{Capsule({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.14f), 1.0f, 1.0f},
          {Capsule({-0.5f, 0.5f}, {0.5f, -0.5f}, 0.14f), 0.3f, 1.0f}}},
        {"polygon",
         64,
         128,
         {{Polygon({{-0.8f, -0.6f}, {0.8f, -0.6f}, {0.0f, 0.9f}}), 0.7f, 1.0f}}},
        {"gear: a union with a hole cut",
         128,
         128,
         {{Cut(Union({Circle({0, 0}, 0.62f), Capsule({0, 0}, {0.82f, 0}, 0.15f),
                      Capsule({0, 0}, {0, -0.82f}, 0.15f)}),
               Circle({0, 0}, 0.26f)),
           0.9f, 1.0f}}},
        {"a hand-written bound, lit from above", 100, 60, {{lit, 1.0f, 0.5f}}},
        {"shapes off the picture and invisible",
         40,
         40,
         {{Circle({5, 5}, 0.5f), 1.0f, 1.0f}, {Circle({0, 0}, 0.5f), 1.0f, 0.0f}}},
        {"one pixel wide", 1, 9, {{Circle({0, 0}, 0.5f), 1.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(c.w, c.h);
        for (const Layer& l : c.layers) pic.Fill(l.shape, l.grey, l.alpha);
        const std::vector<uint8_t> got = pic.Pixels(), want = EveryPixel(c.w, c.h, c.layers);
        ASSERT_EQ(got.size(), want.size());
        size_t differ = 0;
        // Counts unequal bytes so a bad case reports one number, not a failure per byte. There is
        // no tolerance: a rounding difference of 1 counts.
        for (size_t i = 0; i < got.size(); ++i) differ += got[i] != want[i];
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace
}  // namespace engine::ui
