#pragma once
// Unlocks one of the firing positions that are bought with diamonds.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
}

namespace vantrel {

// What a copy of UnlockPlayerSprite carries.
struct UnlockPlayerSpriteSettings {
    engine::ObjectRef buy;  // diamond button with the price in its child "num"
    engine::Ref<engine::ui::Button> closeButton;
    engine::ObjectRef bg;  // the body that pops in
    int pos = 0;           // slot number, from InitData
    bool isUnlock = false;
};

class UnlockPlayerSprite : public engine::Component, public UnlockPlayerSpriteSettings {
  public:
    UnlockPlayerSprite() = default;

    void Awake() override;
    void Start() override;

    void InitData(int _p, bool _is);
    // 1 when the position was unlocked, 0 when the diamonds were short (also reported).
    int Unlock();
    void CloseWindows();

    // Diamonds for a bought position (the board layout's), 0 for any other slot number.
    static int Price(int position);
};

}  // namespace vantrel
