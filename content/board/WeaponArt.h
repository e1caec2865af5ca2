#pragma once
// The weapon and soldier models, built from primitives. Thirty weapon levels fall into six
// families of five (pistol, rifle, shotgun, minigun, rocket launcher, energy cannon); each
// family has its own silhouette and each level within it adds parts, so a tier reads by shape
// before colour.
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace vantrel::content {

// Family 0-5 and step 0-4 within it of a model number (TuXiang) 1-30; numbers past 30 stay
// in the last family and keep its richest look.
int WeaponFamily(int tuXiang);
int WeaponStep(int tuXiang);
// Main colour of a family, brightened a little with each step.
glm::vec4 WeaponColour(int tuXiang);

// Child 0 "held" (the gun pointing +Z with its muzzle "Wq_qk"), child 1 "board" (the same gun
// on a stand, turned side-on to the camera, with one pip per step).
void BuildWeaponModel(engine::World& world, engine::GameObject& root, int tuXiang);

// Legs, body, head with helmet and two arms reaching to the empty "hand" where the held gun
// sits, in the uniform colour given.
void BuildSoldierBody(engine::World& world, engine::GameObject& root, glm::vec4 uniform);

}  // namespace vantrel::content
