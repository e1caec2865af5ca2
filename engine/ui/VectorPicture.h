#pragma once
// Small vector drawings rasterised on the CPU: shapes as signed distances, painted in grey
// levels with alpha (the renderer tints them with the sprite's colour). Picture units put the
// centre at 0 and the shorter side from -1 to 1.
#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

// Signed distance to a shape in picture units (negative inside). It may be a bound on the
// distance (a union, a cut) but never changes faster than the point moves: Fill skips
// pixels it knows to be clear of the edge.
using Shape = std::function<float(glm::vec2)>;

Shape Circle(glm::vec2 c, float r);
Shape Ring(glm::vec2 c, float r, float halfThickness);
Shape Box(glm::vec2 c, glm::vec2 half, float radius = 0.0f);
Shape Capsule(glm::vec2 a, glm::vec2 b, float r);
// A convex polygon, corners counter-clockwise.
Shape Polygon(std::vector<glm::vec2> corners);
Shape Union(std::vector<Shape> parts);
Shape Cut(Shape from, Shape hole);
Shape Grow(Shape s, float by);

class Picture {
  public:
    Picture(int w, int h);
    glm::vec2 half() const { return half_; }  // half extents in units; the shorter one is 1

    // Paints a shape of one grey level over what is there, anti-aliased over one pixel.
    void Fill(const Shape& shape, float grey, float alpha = 1.0f);
    // A dark rim first, then the fill: readable on any background.
    void Outlined(const Shape& shape, float grey, float rim = 0.06f);

    // RGBA, top row first; the picture is spent.
    std::vector<uint8_t> Pixels();

  private:
    int w_, h_;
    float pixel_;
    glm::vec2 half_;
    std::vector<float> grey_, alpha_;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine::ui
