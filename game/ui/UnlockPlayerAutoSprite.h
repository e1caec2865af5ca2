#pragma once
// A short notice that a firing position was unlocked; it pops in and closes itself.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vantrel {

class UnlockPlayerAutoSprite : public engine::Component {
  public:
    static constexpr float kShowSec = 3.0f;
    static constexpr float kPopSec = 0.3f;

    engine::ObjectRef bg;  // the body

    UnlockPlayerAutoSprite() = default;
    UnlockPlayerAutoSprite(const UnlockPlayerAutoSprite& other)
        : engine::Component(other), bg(other.bg) {}

    void Start() override;
    void CloseWindows();

  private:
    bool closing_ = false;
};

}  // namespace vantrel
