/*
 * Describes shapes as closures returning signed distances, then samples them at pixel centres and
 * blends the result into float grey and alpha buffers. Shapes nest freely because each combinator
 * only takes the minimum, maximum or an offset of other distances. Each Fill paints over the
 * earlier ones, so call order is layer order. Pixels converts to bytes and moves the buffer out,
 * so it comes last and once.
 */
#include "engine/ui/VectorPicture.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

using glm::vec2;

Shape Circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
Shape Ring(vec2 c, float r, float halfThickness) {
    return [=](vec2 p) { return std::abs(glm::length(p - c) - r) - halfThickness; };
}
Shape Box(vec2 c, vec2 half, float radius) {
    return [=](vec2 p) {
        // Shrinking the half size by the radius and subtracting the radius at the end rounds the
        // corners without enlarging the box. The length term measures points outside, the min term
        // points inside: at the centre of a box with half (1, 1) and radius 0, q is (-1, -1) and
        // the result is -1.
        const vec2 q = glm::abs(p - c) - half + radius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Shape Capsule(vec2 a, vec2 b, float r) {
    return [=](vec2 p) {
        const vec2 pa = p - a, ba = b - a;
        // The nearest point's place along the segment, 0 at a and 1 at b. The 1e-6 floor avoids
        // dividing by zero when both ends coincide, and the capsule is then a circle.
        const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
        return glm::length(pa - ba * h) - r;
    };
}
Shape Polygon(std::vector<vec2> corners) {
    return [c = std::move(corners)](vec2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < c.size(); ++i) {
            const vec2 a = c[i], b = c[(i + 1) % c.size()];
            // Points outward only for counter-clockwise corners. Neighbouring corners must differ,
            // since a zero-length edge has no direction to normalise.
            const vec2 n = glm::normalize(vec2(b.y - a.y, a.x - b.x));  // outward
            d = std::max(d, glm::dot(p - a, n));
        }
        return d;
    };
}
Shape Union(std::vector<Shape> parts) {
    return [ps = std::move(parts)](vec2 p) {
        float d = 1e9f;
        for (const Shape& s : ps) d = std::min(d, s(p));
        return d;
    };
}
Shape Cut(Shape from, Shape hole) {
    // Negating the hole swaps its inside and outside, so the maximum is negative only within the
    // first shape and outside the hole.
    return [=](vec2 p) { return std::max(from(p), -hole(p)); };
}
Shape Grow(Shape s, float by) {
    return [=](vec2 p) { return s(p) - by; };
}

Picture::Picture(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w) * h * 4) {
    // For 128 x 64 pixels, unit is 32, pixel_ is 1/32 and half_ is (2, 1).
    const float unit = static_cast<float>(std::min(w, h)) * 0.5f;  // pixels per unit
    pixel_ = 1.0f / unit;
    half_ = vec2(static_cast<float>(w), static_cast<float>(h)) * 0.5f / unit;
    grey_.assign(static_cast<size_t>(w) * h, 0.0f);
    alpha_.assign(static_cast<size_t>(w) * h, 0.0f);
}

void Picture::Fill(const Shape& shape, float grey, float alpha) {
    // A distance changes by no more than the distance moved, so a pixel well outside (or
    // inside) the edge also decides the next ones along its row without asking the shape
    // again. The margin keeps rounding from ever deciding a pixel that the shape itself
    // would have put on the edge.
    constexpr float kEdge = 0.5f, kMargin = 0.05f;
    const float opacity = std::clamp(alpha, 0.f, 1.f);
    for (int y = 0; y < h_; ++y) {
        const float py = half_.y - (static_cast<float>(y) + 0.5f) * pixel_;
        for (int x = 0; x < w_;) {
            const vec2 p((static_cast<float>(x) + 0.5f) * pixel_ - half_.x, py);
            const float d = shape(p) / pixel_;  // pixels from the edge, negative inside
            const float far = std::abs(d) - kEdge - kMargin;
            // At d = 10, far is 9.45 and 10 pixels are decided: the last lies 9 pixels on, where d
            // is still at least 1. The 1e6 cap keeps the conversion to int in range, and w_ - x
            // stops the run at the row's end.
            const int decided =
                far > 0.0f ? std::min(1 + static_cast<int>(std::min(far, 1e6f)), w_ - x) : 1;
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * opacity;
            if (cover <= 0.0f || d >= kEdge) {
                x += decided;
                continue;
            }
            const int run = d <= -(kEdge + kMargin) ? decided : 1;
            for (const int end = x + run; x < end; ++x) {
                const size_t i = static_cast<size_t>(y) * w_ + x;
                const float a = cover + alpha_[i] * (1.0f - cover);
                // Grey is stored unmultiplied by alpha, so the weighted sum is divided by the new
                // alpha. That is never zero here, because pixels without cover were skipped above.
                grey_[i] = (grey * cover + grey_[i] * alpha_[i] * (1.0f - cover)) / a;
                alpha_[i] = a;
            }
        }
    }
}

void Picture::Outlined(const Shape& shape, float grey, float rim) {
    Fill(Grow(shape, rim), 0.18f);
    Fill(shape, grey);
}

std::vector<uint8_t> Picture::Pixels() {
    for (size_t i = 0; i < grey_.size(); ++i) {
        const auto g = static_cast<uint8_t>(std::lround(std::clamp(grey_[i], 0.f, 1.f) * 255));
        rgba_[i * 4 + 0] = rgba_[i * 4 + 1] = rgba_[i * 4 + 2] = g;
        rgba_[i * 4 + 3] = static_cast<uint8_t>(std::lround(alpha_[i] * 255.0f));
    }
    return std::move(rgba_);
}

}  // namespace engine::ui
