#pragma once
// The red box's panel: an advert opens the box at once (three boxes drop); closing it leaves
// the box to open by itself.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>

namespace engine::ui {
class Button;
}

namespace vantrel {

class OpenRedBoxSprite : public engine::Component {
  public:
    engine::ObjectRef window;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> closeButton;
    std::function<void()> OnUp;  // the slot's opening, supplied by the opener

    OpenRedBoxSprite() = default;
    // Settings only: the slot's callback belongs to the panel it was given to.
    OpenRedBoxSprite(const OpenRedBoxSprite& other);

    void Awake() override;
    void Start() override;

    void InitData(int lv, std::function<void()> _onUp);
    void UnlockADS();
    void CloseWindows();
};

}  // namespace vantrel
