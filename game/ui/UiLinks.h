#pragma once
// The UI's side of what the board asks of it (game/board/BoardUi.h) and of the kill rewards
// the waves ask for (game/monsters/LevelEvents.h). Each UI object they reach installs it when
// it wakes.
namespace engine {
class World;
}

namespace vantrel {

void InstallUiLinks(engine::World& world);

}  // namespace vantrel
