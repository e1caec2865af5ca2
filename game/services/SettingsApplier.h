#pragma once
// Keeps the game's sound on the player's choices: the music source at the music volume and the
// effect source at the effects volume (mute meaning 0), whenever either changes.
#include "engine/core/Component.h"

namespace vantrel {

class SettingsApplier : public engine::Component {
  public:
    void Update() override;
};

}  // namespace vantrel
