/*
 * Builds the play screen's HUD on one canvas: the labels of the board's slots, the level strip and
 * boss bar, the banners, the lower bar and the side buttons. BuildHud creates the widgets and
 * stores references to many of them in the GameSprite component, which works with them during
 * play. Taps travel the other way, through handlers that look up the live GameSprite or
 * CombineController at the moment of the tap. Among overlapping widgets the later one lies on top,
 * so the order of creation matters.
 */
#include "content/ui/HudContent.h"

#include "content/ui/Atlases.h"
#include "content/ui/LayoutKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/board/BoardLayout.h"
#include "game/board/CombineController.h"
#include "game/core/GameLayer.h"
#include "game/ui/GameSprite.h"
#include "game/ui/TaskMarks.h"

#include <functional>
#include <memory>
#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

// A widget anchored at the parent's bottom-left corner, at pos (its centre).
GameObject* At(engine::World& world, const std::string& name, GameObject& parent, glm::vec2 size,
               glm::vec2 pos) {
    GameObject* obj = eui::CreateWidget(world, name, &parent, size, pos);
    auto* rect = obj->GetComponent<eui::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    obj->SetLayer(GameLayer::UI);
    return obj;
}

using kit::Label;
using kit::Picture;
using kit::Pin;

// Returns the button so that a caller can keep it, as the advert offer and the buy button do; the
// others need just the handler.
eui::Button* MakeButton(GameObject& obj, const eui::SpriteAtlas* atlas, const std::string& sprite,
                        std::function<void()> onClick) {
    Picture(obj, atlas, sprite, true);
    auto* button = obj.AddComponent<eui::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// Calls into the live HUD, whichever object holds it.
std::function<void()> OnHud(std::function<void(GameSprite&)> fn) {
    // fn is copied into the handler, which lives on in the button long after this call. The HUD is
    // looked up at each tap, so a tap while none exists does nothing.
    return [fn] {
        if (GameSprite* hud = GameSprite::instance.Get()) fn(*hud);
    };
}

// A looping wobble for the attention animators of the arsenal and store buttons.
engine::Animator* Attention(GameObject& obj) {
    // Returned so the caller can decide when it runs: BuildHud switches the arsenal's off and
    // leaves the store's as it is.
    auto* ani = obj.AddComponent<engine::Animator>();
    ani->AddState("wobble", 1.2f, true);
    return ani;
}

// Gives each slot of the board a label named after its number, all at the corner (0, 0), since no
// place on the screen is worked out here. A slot that doesn't fire gets one hidden level badge. A
// firing slot gets three widgets for its three states, locked, open and armed, and starts with the
// lock alone showing.
void BuildSlotLabels(engine::World& world, GameObject& levels, const eui::SpriteAtlas* atlas) {
    const BoardLayout layout = BoardLayout::Current();
    for (const SlotId slot : layout.All()) {
        const int id = layout.Number(slot);
        GameObject* label = At(world, std::to_string(id), levels, {60, 40}, {0, 0});
        if (!slot.IsFiring()) {
            Picture(*label, atlas, "level");
            Label(*label, "Text", {60, 40}, {0, 0}, "1", 24);
            label->SetActive(false);
            // Skips the lock and the open mark below, which belong to firing slots alone.
            continue;
        }
        // The lock takes the tap meant for the position beneath it (the bought ones open their
        // unlock panel).
        GameObject* lock = eui::CreateWidget(world, "luck", label, {48, 48});
        // Captures the slot's number, not the label, and asks for the board when tapped; without a
        // board the tap is dropped.
        MakeButton(*lock, atlas, "lock", [id] {
            if (CombineController* board = CombineController::instance.Get())
                board->TapLockedPosition(id);
        });
        // An open position: a place waiting for a gun, not a dash.
        GameObject* none = eui::CreateWidget(world, "no", label, {44, 44});
        Picture(*none, atlas, "open");
        none->SetActive(false);
        GameObject* lv = eui::CreateWidget(world, "lv", label, {60, 40});
        Picture(*lv, atlas, "level");
        Label(*lv, "Text", {60, 40}, {0, 0}, "1", 24);
        lv->SetActive(false);
    }
}

}  // namespace

// Returns at once when a GameSprite is alive. Otherwise it builds from the back to the front, and
// any widget added in the middle is covered by those after it where they overlap.
void BuildHud(engine::World& world) {
    if (GameSprite::instance) return;
    const auto atlas = kit::LoadAtlas(world, "Sprites");
    // A borrowed pointer: atlas holds the sprites for the length of this call, and none of the tap
    // handlers below captures it.
    const eui::SpriteAtlas* sprites = atlas.get();
    world.Build([&] {
        GameObject* top = nullptr;
        GameObject* root = kit::AdaptedCanvas(world, "GameSprite", kHudOrder, &top);
        auto* hud = root->AddComponent<GameSprite>();

        GameObject* levels = kit::Stretched(*root, "levels");
        BuildSlotLabels(world, *levels, sprites);
        hud->levels = levels->ref();

        // Level strip under the counters: five level circles on a progress bar, a marker on
        // the current one.
        GameObject* strip = kit::Pinned(*top, "levelText", {520, 90}, Pin::Top, {0, -128});
        GameObject* fill = eui::CreateWidget(world, "fill", strip, {440, 16});
        auto* fillImage = Picture(*fill, sprites, "bar");
        // Filled, so progress is shown by how much of the picture is drawn from one side, while
        // the widget keeps its full width.
        fillImage->type = eui::Image::Type::Filled;
        fillImage->fillMethod = eui::FillMethod::Horizontal;
        for (int i = 1; i <= 5; ++i) {
            // The third circle is the centre: (i - 3) * 110 gives -220, -110, 0, 110 and 220. The
            // bar behind is 440 wide, so it runs exactly from the middle of the first circle to
            // the middle of the last.
            GameObject* level = eui::CreateWidget(world, std::to_string(i), strip, {70, 70},
                                                  {static_cast<float>(i - 3) * 110.0f, 0.0f});
            // The fifth place in the strip is the boss level and has its own picture.
            Picture(*level, sprites, i == 5 ? "boss" : "level");
            Label(*level, "num", {70, 70}, {0, 0}, std::to_string(i), 26);
        }
        // Added after the circles so that it lies over them; it starts on the first one.
        GameObject* guang = eui::CreateWidget(world, "guang", strip, {90, 90}, {-220.8f, 0});
        Picture(*guang, sprites, "guang");
        hud->levelText = strip->ref();

        // Boss bar under the strip.
        GameObject* boss = kit::Pinned(*top, "bossHp", {440, 60}, Pin::Top, {0, -203});
        GameObject* bar = eui::CreateWidget(world, "slider", boss, {400, 24}, {0, 8});
        Picture(*bar, sprites, "button4");
        GameObject* barFill = eui::CreateWidget(world, "fill", bar, {400, 24});
        Picture(*barFill, sprites, "bar");
        auto* barRect = barFill->GetComponent<eui::RectTransform>();
        // The fill covers the whole bar before the slider takes it over, so a value of 1 matches
        // the bar's full width.
        barRect->StretchToParent();
        auto* slider = bar->AddComponent<eui::Slider>();
        slider->fillRect = barRect;
        // Only a display of the boss's health: the player must not be able to drag it.
        slider->SetInteractable(false);
        slider->SetValue(1.0f, false);
        Label(*boss, "time", {200, 30}, {0, -20}, "", 24);
        boss->SetActive(false);
        hud->bossHp = boss->ref();

        // Earnings multiplier badge under the boss bar.
        GameObject* badge = kit::Pinned(*top, "jbTime", {300, 40}, Pin::Top, {0, -253});
        auto* badgeText = badge->AddComponent<eui::Text>();
        badgeText->SetFontSize(26);
        badgeText->SetRaycastTarget(false);
        badge->SetActive(false);
        hud->jbTime = badgeText;

        // Centre banners.
        GameObject* center = kit::Stretched(*root, "center");
        GameObject* levelBanner = kit::Pinned(*center, "level", {420, 90}, Pin::Middle, {0, 180});
        Picture(*levelBanner, sprites, "panel");
        hud->centerLevel = Label(*levelBanner, "Text", {420, 90}, {0, 0}, "", 44);
        levelBanner->SetActive(false);
        GameObject* bossBanner = kit::Pinned(*center, "boss", {460, 110}, Pin::Middle, {0, 180});
        Picture(*bossBanner, sprites, "panel");
        Label(*bossBanner, "Text", {460, 110}, {0, 0}, "BOSS COMING", 48);
        bossBanner->SetActive(false);
        GameObject* bossOver = kit::Pinned(*center, "bossOver", {480, 150}, Pin::Middle, {0, 180});
        Picture(*bossOver, sprites, "panel");
        Label(*bossOver, "Text", {480, 70}, {0, 28}, "BOSS ESCAPED", 48);
        Label(*bossOver, "back", {480, 50}, {0, -36}, "", 32)->SetColor({1.0f, 0.75f, 0.4f, 1.0f});
        bossOver->SetActive(false);
        // A won level's own moment, before the next level's banner.
        GameObject* won = kit::Pinned(*center, "won", {480, 110}, Pin::Middle, {0, 180});
        Picture(*won, sprites, "panel");
        Label(*won, "Text", {480, 110}, {0, 0}, "", 48)->SetColor({1.0f, 0.9f, 0.35f, 1.0f});
        won->SetActive(false);

        // Where the boss diamonds start from.
        GameObject* left = kit::Stretched(*root, "left");
        // Has no picture: just its position counts. It is the same spot, (0, 60), as the diamond
        // template further down, so the two should move together.
        kit::Pinned(*left, "5", {10, 10}, Pin::Middle, {0, 60});

        // Lower bar: the advert-for-gold offer, the buy button and the arsenal side by side,
        // so no button hides another. The sell area comes after the offer, to lie over it
        // while a weapon is dragged.
        GameObject* ads = kit::Pinned(*root, "adsJinbi", {180, 130}, Pin::Bottom, {-250, 100});
        hud->adsJinbi =
            MakeButton(*ads, sprites, "button3", OnHud([](GameSprite& h) { h.AdsBuyWeaponJB(); }));
        Label(*ads, "title", {170, 40}, {0, 30}, "FREE GOLD", 24);
        Label(*ads, "num", {130, 40}, {18, -25}, "", 26);
        kit::CurrencyIcon(*ads, sprites, "m_jinbi", {-62, -25}, 34);
        kit::VideoMark(*hud->adsJinbi.Get(), sprites);
        ads->SetActive(false);

        GameObject* sell = kit::Pinned(*root, "delect", {170, 150}, Pin::Bottom, {-260, 100});
        Picture(*sell, sprites, "delect", true);
        Label(*sell, "num", {170, 40}, {0, -45}, "", 24);
        // Hidden from the start; while it shows, it covers most of the offer beneath, from -345 to
        // -175.
        sell->SetActive(false);
        hud->delect = sell->ref();

        GameObject* buyObj = kit::Pinned(*root, "buy", {240, 150}, Pin::Bottom, {0, 100});
        hud->buy = MakeButton(*buyObj, sprites, "button2", OnHud([](GameSprite& h) {
            // BuyWeapon is handed the level label itself, so the tap is ignored if that label is
            // gone.
            if (eui::Text* lv = h.weaponlvText.Get()) h.BuyWeapon(*lv);
        }));
        GameObject* buyIcon = eui::CreateWidget(world, "icon", buyObj, {80, 80}, {-60, 15});
        hud->icon = Picture(*buyIcon, nullptr, "");
        hud->num = Label(*buyObj, "num", {220, 40}, {0, -50}, "", 28);
        hud->weaponlvText = Label(*buyObj, "lv", {90, 50}, {50, 20}, "1", 36);

        GameObject* dowm = kit::Stretched(*root, "dowm");
        GameObject* arsenal = kit::Pinned(*dowm, "arsenal", {140, 130}, Pin::Bottom, {260, 100});
        MakeButton(*arsenal, sprites, "button1", OnHud([](GameSprite& h) { h.ShowArsenal(); }));
        Label(*arsenal, "Text", {140, 40}, {0, 0}, "ARSENAL", 24);
        engine::Animator* shopAni = Attention(*arsenal);
        // The arsenal button keeps still at first; hud->shopAni is kept so that the wobble can be
        // switched on later.
        shopAni->SetEnabled(false);
        hud->shopAni = shopAni;

        // Side buttons beside the road.
        GameObject* store = kit::Pinned(*dowm, "store", {110, 90}, Pin::Middle, {300, 260});
        // Made before the button because the handler captures it, and held as a Ref, not as a bare
        // pointer, since the handler outlives this call.
        engine::Ref<engine::Animator> storeAni(Attention(*store));
        MakeButton(*store, sprites, "button3",
                   OnHud([storeAni](GameSprite& h) { h.ShowStore(storeAni); }));
        Label(*store, "Text", {110, 40}, {0, 0}, "STORE", 22);

        GameObject* fire = kit::Pinned(*dowm, "fire", {110, 90}, Pin::Middle, {300, 140});
        MakeButton(*fire, sprites, "button2", OnHud([](GameSprite& h) { h.UpFire(); }));
        Label(*fire, "Text", {110, 40}, {0, 0}, "SPEED", 22);
        // The speed-up countdown under its button.
        GameObject* fireTimeObj =
            kit::Pinned(*dowm, "timeUpFire", {160, 30}, Pin::Middle, {300, 80});
        auto* fireTime = fireTimeObj->AddComponent<eui::Text>();
        fireTime->SetFontSize(22);
        fireTime->SetRaycastTarget(false);
        hud->timeUpFire = fireTime;

        GameObject* checkIn = kit::Pinned(*dowm, "checkIn", {110, 90}, Pin::Middle, {-300, 260});
        // The handler has to pass on its own button. A reference lets it check that the object
        // still exists before using it.
        const engine::ObjectRef checkInRef = checkIn->ref();
        MakeButton(*checkIn, sprites, "button1", OnHud([checkInRef](GameSprite& h) {
            if (GameObject* b = checkInRef.Get()) h.CheckIn(*b);
        }));
        Label(*checkIn, "Text", {110, 40}, {0, 0}, "DAILY", 22);

        GameObject* task = kit::Pinned(*dowm, "task", {110, 90}, Pin::Middle, {-300, 140});
        MakeButton(*task, sprites, "button1", OnHud([](GameSprite& h) { h.PushSprite(); }));
        Label(*task, "Text", {110, 40}, {0, 0}, "TASKS", 22);
        // A reward waits: a mark on the button's corner.
        GameObject* waiting = eui::CreateWidget(world, "badge", task, {40, 40}, {48, 38});
        Picture(*waiting, sprites, "alert");
        waiting->SetActive(false);
        // The component sits on the button and not on the mark, so hiding the mark doesn't switch
        // off the component that controls it.
        task->AddComponent<TaskBadge>()->badge = waiting->ref();

        GameObject* lucky = kit::Pinned(*dowm, "lucky", {110, 90}, Pin::Middle, {-300, 20});
        MakeButton(*lucky, sprites, "button2", OnHud([](GameSprite& h) { h.LuckClick(); }));
        Label(*lucky, "Text", {110, 40}, {0, 0}, "LUCKY", 22);

        // Diamond template of the boss reward flight.
        GameObject* diamond = kit::Pinned(*root, "jinbi", {56, 56}, Pin::Middle, {0, 60});
        Picture(*diamond, sprites, "m_zuanshi");
        // A template for the flight, so it never shows by itself; hud->jinbi holds the reference
        // to it.
        diamond->SetActive(false);
        hud->jinbi = diamond->ref();

        // First tutorial hint: a tap starts the tutorial.
        GameObject* guide = kit::Pinned(*root, "guide1", {520, 120}, Pin::Middle, {0, 60});
        MakeButton(*guide, sprites, "panel", OnHud([](GameSprite& h) { h.GuideClick(); }));
        Label(*guide, "Text", {520, 60}, {0, 0}, "TAP TO START", 40);
        guide->SetActive(false);
    });
}

}  // namespace vantrel::content
