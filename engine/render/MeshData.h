#pragma once
// Triangle meshes of the built-in shapes, made in code so the renderer needs no model files.
#include "engine/render/MeshRenderer.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the shape
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

MeshData BuildMesh(MeshShape shape);

}  // namespace engine
