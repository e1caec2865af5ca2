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
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// Round shapes come in detail levels, 0 the finest; a round shape a few pixels across looks
// the same with fewer segments and costs a software rasterizer a fraction of the triangles.
inline constexpr int kMeshDetailLevels = 3;
MeshData BuildMesh(MeshShape shape, int detail = 0);
bool IsRound(MeshShape shape);
// The coarsest level whose outline stays within a third of a pixel of the finest one, for a
// round shape whose radius covers that many pixels on screen.
int MeshDetailFor(float screenRadiusPx);
// Closed shapes hide their own back faces, so a renderer may skip them.
bool IsClosed(MeshShape shape);

}  // namespace engine
