#pragma once
// One show coin: it hops out of a killed monster, spins, then flies to the gold counter,
// whose redraw and bounce its arrival sets off. It carries no money.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

#include <glm/vec3.hpp>

namespace engine {
class TrailRenderer;
}

namespace vantrel {

// What a copy of JinBiJump carries.
struct JinBiJumpSettings {
    engine::Ref<engine::TrailRenderer> trail;  // on only during the final flight
};

// What JinBiJump gathers while it runs; a copy starts from these values.
struct JinBiJumpState {
    // The gold figure's screen point minus 10 units up, taken when the coin is created.
    glm::vec3 jinbiTrans{0.0f};
};

class JinBiJump : public engine::Component,
                  public JinBiJumpSettings,
                  public engine::FreshOnCopy<JinBiJumpState> {
  public:
    JinBiJump() = default;

    void Awake() override;

    void InitPool();      // hop in place, final flight after 2.5 s
    void InitPoolRand();  // hop to a random nearby point, final flight after 2 s
    void Jump(glm::vec3 rand);
    void MoveTo();

  private:
    void Hop(glm::vec3 rand, float flightDelaySec);
    void SetTrail(bool on);
};

}  // namespace vantrel
