#pragma once
// The autoplay bot: plays the game the way a player would, through the same pointer input
// (taps, drags, widget clicks) a script uses. Every half second of game time it picks one
// action: answer an open panel, the tutorial's next step, open a box, fill or upgrade a
// firing position, merge a pair, buy a weapon when the gold allows, spend diamonds (the
// bought firing positions first, then a fire speed-up for a boss), or sell the weakest weapon
// when the board is full. One profile never starts an advert; the other takes every advert
// the game offers (gold on the HUD, red boxes, panel rewards).
#include "engine/core/Handle.h"
#include "engine/run/InputScript.h"

#include <optional>
#include <string>

namespace engine {
class World;
}

namespace vantrel {

class AutoPlayer {
  public:
    enum class Profile { NoAdverts, Adverts };

    explicit AutoPlayer(engine::ScriptHooks hooks, Profile profile = Profile::NoAdverts);

    // Before each frame: queues the input of the chosen action on the coming frames.
    void BeforeFrame(engine::World& world);

    // The action the bot would take now (for tests and the log), or empty.
    std::optional<engine::ScriptEvent> Choose(engine::World& world) const;

  private:
    // As Choose; `advertOn` is the panel whose advert the action starts, if it does.
    std::optional<engine::ScriptEvent> Decide(engine::World& world,
                                              engine::ObjectRef* advertOn) const;

    engine::ScriptHooks hooks_;
    Profile profile_;
    std::optional<engine::ScriptPlayer> action_;
    // One advert a panel: some panels (the fire speed-up, the store) pay again at every press.
    engine::ObjectRef advertPanel_;
    double nextDecision_ = 2.0;  // after the board has been restored
};

}  // namespace vantrel
