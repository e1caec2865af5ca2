#pragma once
// The diamond store: a one-time free gift, diamonds for an advert, and a larger gift claimed
// after three adverts. Only one is open at a time: the panel manager keeps it in `store`.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace vantrel {

// What a copy of StoreSprite carries.
struct StoreSpriteSettings {
    engine::ObjectRef free;                // one-time gift button
    engine::Ref<engine::ui::Text> num;     // adverts watched towards the gift, "{n}/3"
    engine::ObjectRef free2;               // claim button of the three-advert gift
    engine::Ref<engine::ui::Button> ads;   // "StoreFree" advert button
    engine::Ref<engine::ui::Button> ads2;  // "StoreFree2" advert button
    engine::Ref<engine::ui::Button> closeButton;
    engine::ObjectRef bg;  // the body that pops in
};

class StoreSprite : public engine::Component, public StoreSpriteSettings {
  public:
    static constexpr int kFreeZS = 3;
    static constexpr int kAdvertZS = 3;
    static constexpr int kThreeAdvertZS = 11;
    static constexpr int kAdvertsForGift = 3;

    StoreSprite() = default;

    void Awake() override;
    void Start() override;

    void FREE(engine::GameObject* obj);
    void ADSZS();
    void ADSZS2();
    void FREE2(engine::GameObject* obj);
    void CloseWindows();

    // What an advert towards the three-advert gift pays: one more on the saved count. The
    // panel, when still open, shows the new count.
    static void CountGiftAdvert(StoreSprite* panel);

  private:
    void ShowCount(int count);
};

// "{n}/3".
std::string StoreGiftCountText(int count);

}  // namespace vantrel
