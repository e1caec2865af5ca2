#pragma once
// Balancing tool for designers: placed in a scene, it runs the economy simulation once, 1 s
// after it starts, and writes the time to each weapon level to the development log. Touches no
// saved state and nothing on the board.
#include "game/board/EconomySimulator.h"

#include <cstdint>
#include <memory>

namespace vantrel {

class TastData {
  public:
    explicit TastData(std::uint32_t seed = 12345) : seed_(seed) {}

    // Takes the weapon and progress tables; false when either could not be loaded.
    bool Start();
    // Game time since the last call; runs the simulation on the call that passes 1 s.
    void Update(float deltaSec);

    // Null before Start (or when the tables failed).
    const EconomySimulator* Simulator() const { return simulator_.get(); }

    int commpenLv = 30;

  private:
    std::uint32_t seed_;
    std::unique_ptr<EconomySimulator> simulator_;
    float sinceStartSec_ = 0.0f;
    bool done_ = false;
};

}  // namespace vantrel
