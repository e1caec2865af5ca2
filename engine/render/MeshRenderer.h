#pragma once
// A visible primitive on an object: one of the built-in shapes in a flat or simply lit colour.
// The mesh offset, rotation and scale place the shape inside its object, so a simple composite
// (a gun barrel on a body) is a few child objects instead of a model file.
#include "engine/core/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Unit sizes, which content lays out against: box 1 x 1 x 1, sphere diameter 1, capsule and
// cylinder 2 high and 1 across (along Y), plane 10 x 10 facing +Y, quad 1 x 1 facing -Z.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kMeshShapeCount = 6;

const char* MeshShapeName(MeshShape shape);

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshShape shape, glm::vec4 color = {1, 1, 1, 1})
        : shape_(shape), color_(color) {}
    MeshRenderer(const MeshRenderer&) = default;

    MeshShape shape() const { return shape_; }
    void SetShape(MeshShape s) { shape_ = s; }
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }
    // Unlit shapes keep their exact colour (roads, markers); lit ones get a Lambert shade.
    bool lit() const { return lit_; }
    void SetLit(bool on) { lit_ = on; }

    glm::vec3 meshOffset() const { return meshOffset_; }
    void SetMeshOffset(glm::vec3 o) { meshOffset_ = o; }
    glm::vec3 meshEulerAngles() const { return meshEuler_; }
    void SetMeshEulerAngles(glm::vec3 degrees) { meshEuler_ = degrees; }
    glm::vec3 meshScale() const { return meshScale_; }
    void SetMeshScale(glm::vec3 s) { meshScale_ = s; }

    // Object-to-world matrix of the shape, mesh offset included.
    glm::mat4 ModelMatrix() const;

  private:
    MeshShape shape_ = MeshShape::Box;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool lit_ = true;
    glm::vec3 meshOffset_{0.0f};
    glm::vec3 meshEuler_{0.0f};
    glm::vec3 meshScale_{1.0f};
};

}  // namespace engine
