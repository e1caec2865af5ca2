#pragma once
// The free-upgrade panel: a box on the board may open as a better weapon, paid with diamonds
// or an advert; closing it opens the box as its own level.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/data/ConfigRows.h"

#include <functional>
#include <map>
#include <memory>

namespace engine::ui {
class Button;
class Image;
class SpriteAtlas;
class Text;
}  // namespace engine::ui

namespace vantrel {

// What a copy of FreeUpGradeSprite carries.
struct FreeUpGradeSpriteSettings {
    engine::Ref<engine::ui::Image> newIcon;  // the box's own weapon
    engine::Ref<engine::ui::Text> newLvText;
    engine::Ref<engine::ui::Text> newName;
    engine::Ref<engine::ui::Image> upIcon;  // the offered weapon
    engine::Ref<engine::ui::Text> upLvText;
    engine::Ref<engine::ui::Text> upName;
    engine::Ref<engine::ui::Text> zsNum;  // diamond price
    engine::Ref<engine::ui::Button> zsButton;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::ObjectRef window;  // the part that pops in
};

// What FreeUpGradeSprite gathers while it runs; a copy starts from these values.
struct FreeUpGradeSpriteState {
    int newLv = 0;
    int upLv = 0;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesAtlas;
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesWuqi;
    int num = 0;  // diamond price
};

class FreeUpGradeSprite : public engine::Component,
                          public FreeUpGradeSpriteSettings,
                          public engine::FreshOnCopy<FreeUpGradeSpriteState> {
  public:
    std::function<void(int)> OnUp;  // opens the slot's box as the given level

    FreeUpGradeSprite() = default;
    // Settings only: the slot's callback belongs to the panel it was given to.

    void Awake() override;
    void Start() override;

    void InitData(int lv, std::function<void(int)> _onUp);
    void UnlockZS();
    void UnlockADS();
    void CloseWindows();

  private:
    void Finish(int level);
};

}  // namespace vantrel
