#include "game/combat/AimMath.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

namespace vantrel {

glm::quat LookRotation(glm::vec3 dir) {
    if (glm::length(dir) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0.0f, 1.0f, 0.0f));
}

// q and -q are the same orientation; the turn between two is the shorter of the two ways
// round, as slerp takes it.
float TurnDegrees(glm::quat from, glm::quat to) {
    glm::quat delta = glm::inverse(from) * to;
    if (delta.w < 0.0f) delta = -delta;
    return glm::degrees(glm::angle(delta));
}

}  // namespace vantrel
