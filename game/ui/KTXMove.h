#pragma once
// The airdrop box on the field: shown by the panel manager for 20 s; a tap on it (not through
// a panel) opens the airdrop panel, as often as it is tapped.
#include "engine/core/Component.h"

namespace vantrel {

class KTXMove : public engine::Component {
  public:
    float ktxTime = 20.0f;  // seconds of life left

    KTXMove() = default;
    KTXMove(const KTXMove& other) : engine::Component(other), ktxTime(other.ktxTime) {}

    void Update() override;
    void StartOpen() { ktxTime = 20.0f; }
    void Open();
};

}  // namespace vantrel
