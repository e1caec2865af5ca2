#pragma once
// The road of a level scene (tag "StoneRoad", layer 11) running away from the firing line
// along +Z, the monsters' start location at its far end, the obstacle that stops monsters in
// front of the firing line, the wave spawner and the level driver; and the monster,
// projectile, beam and hit-effect templates under "Monster/" and "bullet/". The numbers a
// designer tunes come from "config/CombatTuning".
namespace engine {
class World;
}

namespace vantrel::content {

void BuildRoad(engine::World& world, int sceneIndex);
// Templates for monsters and shots; safe to call more than once.
void RegisterCombatTemplates(engine::World& world);

}  // namespace vantrel::content
