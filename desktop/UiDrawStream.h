#pragma once
// The UI's triangles of one pass in a single vertex stream, cut into as few draws as the
// painter's order allows: an item joins the draw before it when it samples the same texture
// under the same scissor, and never moves ahead of anything drawn before it.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <vector>

namespace engine::desktop {

class UiDrawStream {
  public:
    struct Vertex {
        glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };
    // Scissor: x, y, width, height in screen pixels; none draws unclipped.
    using Scissor = std::optional<glm::ivec4>;
    struct Draw {
        unsigned texture = 0;
        Scissor scissor;
        int first = 0, count = 0;  // vertices
    };

    void Clear();
    // Starts an item; the triangles added until the next Begin are its own.
    void Begin(unsigned texture, const Scissor& scissor);
    void Add(glm::vec2 position, glm::vec2 uv, glm::vec4 color);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    // In drawing order; none is empty.
    const std::vector<Draw>& draws() const { return draws_; }

  private:
    std::vector<Vertex> vertices_;
    std::vector<Draw> draws_;
    Draw item_;          // the item begun last
    bool open_ = false;  // it has a draw
};

}  // namespace engine::desktop
