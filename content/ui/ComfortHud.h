#pragma once
// The HUD's comfort controls and what keeps them: the settings gear, pause (button, P key and
// the pause screen), merge all, the sale's undo, the wait beside the buy button, the sound
// settings and the statistics keeper. Lives for the whole run, like the HUD.
namespace engine {
class World;
}

namespace vantrel::content {

void BuildComfortHud(engine::World& world);

}  // namespace vantrel::content
