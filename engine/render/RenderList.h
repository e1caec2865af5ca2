#pragma once
// What the mesh pass draws this frame, gathered from the object model without any GL, so the
// selection rules are testable headless.
#include "engine/render/MeshRenderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class Camera;
class World;

struct MeshDrawItem {
    MeshShape shape;
    glm::mat4 model;
    glm::vec4 color;
    bool lit;
    float depth;  // along the camera's forward axis
    int detail;   // of a round shape, from its size on screen (MeshDetailFor)
};

// Every enabled mesh on an active object: opaque ones first (near to far, which saves fill),
// then see-through ones far to near so blending composes.
void CollectMeshDraws(const World& world, const Camera& camera, std::vector<MeshDrawItem>& out);

// Items [first, first + count) of the ordered list, drawn as instances of one mesh at once.
struct MeshBatch {
    MeshShape shape;
    int detail;
    bool seeThrough;
    // Opaque closed shapes that are not mirrored never show their back faces.
    bool cullBackFaces;
    size_t first, count;
};

// Reorders collected items into as few batches as the picture allows: the opaque ones by mesh
// (still near to far within one: the depth buffer decides what is in front), the see-through
// ones in their far-to-near order, where only neighbours of one mesh join up.
void BatchMeshDraws(std::vector<MeshDrawItem>& items, std::vector<MeshBatch>& out);

}  // namespace engine
