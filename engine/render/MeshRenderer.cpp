/*
 * Names the built-in shapes and builds the matrix that places a shape in the world.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const char* MeshShapeName(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return "box";
        case MeshShape::Sphere:
            return "sphere";
        case MeshShape::Capsule:
            return "capsule";
        case MeshShape::Cylinder:
            return "cylinder";
        case MeshShape::Plane:
            return "plane";
        case MeshShape::Quad:
            return "quad";
    }
    return "?";
}

glm::mat4 MeshRenderer::ModelMatrix() const {
    // A vertex is scaled first, then turned, then moved, so the offset is not scaled by
    // meshScale_: with offset y 1 and scale 2, a box top at 0.5 lands at 2.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), meshOffset_);
    if (meshEuler_ != glm::vec3(0.0f)) local *= glm::mat4_cast(EulerToQuat(meshEuler_));
    local = glm::scale(local, meshScale_);
    return transform().localToWorld() * local;
}

}  // namespace engine
