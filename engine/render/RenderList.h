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
};

// Every enabled mesh on an active object: opaque ones first (near to far, which saves fill),
// then see-through ones far to near so blending composes.
void CollectMeshDraws(const World& world, const Camera& camera, std::vector<MeshDrawItem>& out);

}  // namespace engine
