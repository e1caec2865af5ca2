/*
 * Builds the widget trees of the shop, fire speed and firing position panels, plus a notice that
 * asks for no answer. Each builder loads the atlas, lays out a body, adds the panel component to
 * the root and stores in its fields the widgets that component works with. Parts that appear only
 * in some states are built in full and then switched off, so showing one needs no further
 * construction. Prices and rewards in the captions come from the panel classes' constants or the
 * board layout.
 */
#include "content/panels/StorePanels.h"

#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardLayout.h"
#include "game/core/GameLayer.h"
#include "game/ui/FireSpirte.h"
#include "game/ui/StoreSprite.h"
#include "game/ui/UnlockPlayerAutoSprite.h"
#include "game/ui/UnlockPlayerSprite.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

using kit::CloseButton;
using kit::Label;
using kit::Picture;
using kit::Press;
using kit::Widget;

// The body sits in the middle of a screen-wide dim.
GameObject* Body(GameObject& root, const eui::SpriteAtlas& atlas, glm::vec2 size,
                 const std::string& title) {
    // The dim goes on the root before the window is added as its child, so the window shows in
    // front.
    kit::DimRoot(root);
    return kit::Window(root, "bg", &atlas, size, title, 40.0f, 36);
}

std::shared_ptr<eui::SpriteAtlas> Sprites(engine::World& world) {
    return kit::LoadAtlas(world, "Sprites");
}

void BuildStore(GameObject& root) {
    const auto atlas = Sprites(root.world());
    const glm::vec2 size{600, 820};
    GameObject* bg = Body(root, *atlas, size, "STORE");
    auto* store = root.AddComponent<StoreSprite>();
    store->bg = bg;
    store->closeButton = CloseButton(*bg, atlas.get(), size);

    eui::Button* free = Press(*bg, "free", *atlas, "button1", {420, 110}, {0, 230},
                              "FREE  +" + std::to_string(StoreSprite::kFreeZS));
    // The panel keeps the object rather than the button, so the whole offer can be switched on or
    // off together with its icon.
    store->free = &free->gameObject();
    kit::CurrencyIcon(free->gameObject(), atlas.get(), "m_zuanshi", {100, 0});
    store->ads = Press(*bg, "ads", *atlas, "button3", {420, 110}, {0, 90},
                       "WATCH  +" + std::to_string(StoreSprite::kAdvertZS));
    kit::VideoMark(*store->ads.Get(), atlas.get());
    kit::CurrencyIcon(store->ads->gameObject(), atlas.get(), "m_zuanshi", {110, 0});

    // The trailing spaces push the centred text left and make room for the icon at x 175; a longer
    // text needs both adjusted.
    Label(*bg, "giftText", {520, 40}, {0, -20},
          "Watch 3 adverts for " + std::to_string(StoreSprite::kThreeAdvertZS) + "      ", 26);
    kit::CurrencyIcon(*bg, atlas.get(), "m_zuanshi", {175, -20}, 36);
    store->num = Label(*bg, "num", {200, 40}, {0, -70}, StoreGiftCountText(0), 30);
    store->ads2 = Press(*bg, "ads2", *atlas, "button3", {420, 110}, {0, -160}, "WATCH");
    kit::VideoMark(*store->ads2.Get(), atlas.get());
    eui::Button* free2 = Press(*bg, "free2", *atlas, "button2", {420, 110}, {0, -300},
                               "CLAIM  +" + std::to_string(StoreSprite::kThreeAdvertZS));
    store->free2 = &free2->gameObject();
    kit::CurrencyIcon(free2->gameObject(), atlas.get(), "m_zuanshi", {115, 0});
    // Hidden once its caption and icon are in place; the counter above starts at 0 adverts, so
    // there is nothing to claim yet.
    store->free2->SetActive(false);
}

void BuildFire(GameObject& root) {
    const auto atlas = Sprites(root.world());
    const glm::vec2 size{620, 860};
    GameObject* bg = Body(root, *atlas, size, "FIRE SPEED x2");
    auto* fire = root.AddComponent<FireSpirte>();
    fire->bg = bg;
    fire->closeButton = CloseButton(*bg, atlas.get(), size);

    // The dial turns about its foot.
    GameObject* dialBase = Widget(*bg, "dial", {240, 240}, {0, 200});
    Picture(*dialBase, *atlas, "guang");
    GameObject* dial = Widget(*dialBase, "jiantou", {24, 110}, {0, 0});
    // Moving the pivot to the bottom middle makes the position refer to the needle's foot, which
    // then stands at the centre of the dial. At 110 long it stays inside the dial's half width of
    // 120.
    dial->GetComponent<eui::RectTransform>()->pivot = {0.5f, 0.0f};
    dial->AddComponent<eui::Image>()->SetColor({1.0f, 0.45f, 0.15f, 1.0f});
    // The needle is decoration, so it is kept from taking taps.
    dial->GetComponent<eui::Image>()->SetRaycastTarget(false);
    fire->jiantou = dial;

    GameObject* grade = Widget(*bg, "grade", {540, 70}, {0, 30});
    // The offsets centre a row of six: slot 0 is at -225 and slot 5 at 225. Another kTopGrade
    // needs a new start or step.
    for (int i = 0; i < FireSpirte::kTopGrade; ++i) {
        GameObject* slot = Widget(*grade, std::to_string(i), {70, 70}, {-225.0f + 90.0f * i, 0});
        Picture(*slot, *atlas, "level");
        GameObject* pip = Widget(*slot, "pip", {50, 50}, {0, 0});
        Picture(*pip, *atlas, "tips1");  // one flame per speed-up bought
        pip->SetActive(false);
    }
    fire->grade = grade;

    // The box stays active as the holder the panel knows; the chest inside it is the part that
    // starts hidden.
    GameObject* box = Widget(*bg, "box", {120, 120}, {0, -90});
    GameObject* chest = Widget(*box, "chest", {110, 110}, {0, 0});
    Picture(*chest, *atlas, "luckjl2", true);
    // Hit testing was switched on for the chest's picture above because this button needs it to
    // receive taps.
    chest->AddComponent<eui::Button>();
    Label(*chest, "Text", {110, 36}, {-12, -60}, "+" + std::to_string(FireSpirte::kChestZS), 24);
    kit::CurrencyIcon(*chest, atlas.get(), "m_zuanshi", {28, -60}, 30);
    chest->SetActive(false);
    fire->box = box;

    fire->time = Label(*bg, "time", {300, 40}, {0, -180}, "", 30);
    fire->buyButton = Press(*bg, "buy", *atlas, "button1", {240, 110}, {-140, -320},
                            "BUY  " + std::to_string(FireSpirte::kPrice));
    kit::CurrencyIcon(fire->buyButton->gameObject(), atlas.get(), "m_zuanshi", {70, 0});
    fire->adsButton = Press(*bg, "ads", *atlas, "button3", {240, 110}, {140, -320}, "WATCH");
    kit::VideoMark(*fire->adsButton.Get(), atlas.get());
}

void BuildUnlock(GameObject& root) {
    const auto atlas = Sprites(root.world());
    const glm::vec2 size{560, 600};
    GameObject* bg = Body(root, *atlas, size, "NEW FIRING POSITION");
    auto* unlock = root.AddComponent<UnlockPlayerSprite>();
    unlock->bg = bg;
    unlock->closeButton = CloseButton(*bg, atlas.get(), size);
    Label(*bg, "info", {480, 80}, {0, 60}, "One more soldier on the firing line", 26);
    eui::Button* buy = Press(*bg, "buy", *atlas, "button1", {300, 110}, {0, -150}, "");
    GameObject* icon = Widget(buy->gameObject(), "icon", {50, 50}, {-60, 0});
    Picture(*icon, *atlas, "m_zuanshi");
    // The price is the opened position's (InitData); the first one's stands in until then.
    const BoardLayout layout = BoardLayout::Current();
    const std::vector<SlotId> bought = layout.Bought();
    // Calling front() on an empty list is undefined, so an empty one shows 0 instead.
    Label(buy->gameObject(), "num", {140, 40}, {30, 0},
          std::to_string(bought.empty() ? 0 : layout.Price(bought.front())), 30);
    unlock->buy = &buy->gameObject();
    unlock->buy->SetActive(false);
}

void BuildUnlockNotice(GameObject& root) {
    const auto atlas = Sprites(root.world());
    // DimRoot is left out here, so the layer and the full-screen stretch are set by hand.
    root.SetLayer(GameLayer::UI);
    root.AddComponent<eui::RectTransform>()->StretchToParent();
    // A notice, not a question: only its own body takes taps, the screen stays playable.
    GameObject* bg = Widget(root, "bg", {520, 160}, {0, 200});
    Picture(*bg, *atlas, "panel", true);
    Label(*bg, "Text", {480, 60}, {0, 0}, "A firing position is unlocked!", 28);
    root.AddComponent<UnlockPlayerAutoSprite>()->bg = bg;
}

}  // namespace

// The paths are the keys under which the panels are requested, so renaming one means changing the
// code that asks for it too.
void RegisterStorePanels(engine::World& world) {
    engine::Resources& res = world.resources();
    res.RegisterTemplate("UI/StoreSprite", BuildStore);
    res.RegisterTemplate("UI/Fire", BuildFire);
    res.RegisterTemplate("UI/UnlockPlay", BuildUnlock);
    res.RegisterTemplate("UI/UnlockPlayAuto", BuildUnlockNotice);
}

}  // namespace vantrel::content
