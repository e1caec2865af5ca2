#pragma once
// The red box's panel: an advert opens the box at once (three boxes drop); closing it leaves
// the box to open by itself.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

#include <functional>

namespace engine::ui {
class Button;
}

namespace vantrel {

// What a copy of OpenRedBoxSprite carries.
struct OpenRedBoxSpriteSettings {
    engine::ObjectRef window;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> closeButton;
};

// What OpenRedBoxSprite gathers while it runs; a copy starts from these values.
struct OpenRedBoxSpriteState {
    std::function<void()> OnUp;  // the slot's opening, supplied by the opener
};

class OpenRedBoxSprite : public engine::Component,
                         public OpenRedBoxSpriteSettings,
                         public engine::FreshOnCopy<OpenRedBoxSpriteState> {
  public:
    OpenRedBoxSprite() = default;
    // Settings only: the slot's callback belongs to the panel it was given to.

    void Awake() override;
    void Start() override;

    void InitData(int lv, std::function<void()> _onUp);
    void UnlockADS();
    void CloseWindows();
};

}  // namespace vantrel
