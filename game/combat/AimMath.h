#pragma once
// Orientation sums shared by weapons and the shots they fire.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace vantrel {

// The rotation looking along dir with the world up kept up; identity for a zero dir.
glm::quat LookRotation(glm::vec3 dir);

// Degrees of the shortest rotation from one orientation to another (0 to 180).
float TurnDegrees(glm::quat from, glm::quat to);

}  // namespace vantrel
