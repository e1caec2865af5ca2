#pragma once
// The airdrop box on the field: shown by the panel manager for 20 s; a tap on it (not through
// a panel) opens the airdrop panel, as often as it is tapped.
#include "engine/core/Component.h"

namespace vantrel {

// What a copy of KTXMove carries.
struct KTXMoveSettings {
    float ktxTime = 20.0f;  // seconds of life left
};

class KTXMove : public engine::Component, public KTXMoveSettings {
  public:
    KTXMove() = default;

    void Update() override;
    void StartOpen() { ktxTime = 20.0f; }
    void Open();
};

}  // namespace vantrel
