#pragma once
// Unlocks one of the two firing positions that are bought with diamonds (16 and 17).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
}

namespace vantrel {

class UnlockPlayerSprite : public engine::Component {
  public:
    engine::ObjectRef buy;  // diamond button with the price in its child "num"
    engine::Ref<engine::ui::Button> closeButton;
    engine::ObjectRef bg;  // the body that pops in
    int pos = 16;
    bool isUnlock = false;

    UnlockPlayerSprite() = default;
    UnlockPlayerSprite(const UnlockPlayerSprite& other);

    void Awake() override;
    void Start() override;

    void InitData(int _p, bool _is);
    // 1 when the position was unlocked, 0 when the diamonds were short (also reported).
    int Unlock();
    void CloseWindows();

    // 100 diamonds for position 16, 200 for 17.
    static int Price(int position) { return position * 100 - 1500; }
};

}  // namespace vantrel
