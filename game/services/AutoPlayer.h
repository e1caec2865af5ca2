#pragma once
// The autoplay bot: plays the game the way a player would, through the same pointer input
// (taps, drags, widget clicks) a script uses. Every half second of game time it picks one
// action: close an open panel, the tutorial's next step, open a box, fill or upgrade a
// firing position, merge a pair, buy a weapon when the gold allows, or sell the weakest
// weapon when the board is full.
#include "engine/run/InputScript.h"

#include <optional>
#include <string>

namespace engine {
class World;
}

namespace vantrel {

class AutoPlayer {
  public:
    explicit AutoPlayer(engine::ScriptHooks hooks);

    // Before each frame: queues the input of the chosen action on the coming frames.
    void BeforeFrame(engine::World& world);

    // The action the bot would take now (for tests and the log), or empty.
    std::optional<engine::ScriptEvent> Choose(engine::World& world) const;

  private:
    engine::ScriptHooks hooks_;
    std::optional<engine::ScriptPlayer> action_;
    double nextDecision_ = 2.0;  // after the board has been restored
};

}  // namespace vantrel
