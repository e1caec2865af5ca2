#pragma once
// A short notice that a firing position was unlocked; it pops in and closes itself.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

namespace vantrel {

// What a copy of UnlockPlayerAutoSprite carries.
struct UnlockPlayerAutoSpriteSettings {
    engine::ObjectRef bg;  // the body
};

// UnlockPlayerAutoSprite's own run-time bookkeeping; a copy starts from these values.
struct UnlockPlayerAutoSpriteOwnState {
    bool closing_ = false;
};

class UnlockPlayerAutoSprite : public engine::Component,
                               public UnlockPlayerAutoSpriteSettings,
                               private engine::FreshOnCopy<UnlockPlayerAutoSpriteOwnState> {
  public:
    static constexpr float kShowSec = 3.0f;
    static constexpr float kPopSec = 0.3f;

    UnlockPlayerAutoSprite() = default;

    void Start() override;
    void CloseWindows();
};

}  // namespace vantrel
