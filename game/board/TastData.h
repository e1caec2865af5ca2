#pragma once
// Balancing tool for designers: placed in a scene, it runs the economy simulation once, 1 s
// after it starts, and writes the time to each weapon level to the development log. Touches no
// saved state and nothing on the board.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "game/board/EconomySimulator.h"

#include <cstdint>
#include <memory>

namespace vantrel {

// What a copy of TastData carries.
struct TastDataSettings {
    int commpenLv = 30;
    std::uint32_t seed_ = 12345;
};

// TastData's own run: a copy starts over and runs its own simulation once it starts.
struct TastDataOwnState {
    std::unique_ptr<EconomySimulator> simulator_;
};

class TastData : public engine::Component,
                 public TastDataSettings,
                 private engine::FreshOnCopy<TastDataOwnState> {
  public:
    TastData() = default;
    explicit TastData(std::uint32_t seed) { seed_ = seed; }

    // Takes the weapon and progress tables and runs the simulation 1 s later; nothing when
    // either table could not be loaded (the tables report why).
    void Start() override;

    // Null before Start (or when the tables failed).
    const EconomySimulator* Simulator() const { return simulator_.get(); }
};

}  // namespace vantrel
