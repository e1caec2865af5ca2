/*
 * Builds the convenience controls that lie over the HUD: settings, pause, merge-all, sale undo and
 * the wait until a weapon is affordable. Their components share the root of one canvas, and the
 * pause screen has a second canvas ordered above the panels; both are kept across scene loads. The
 * button callbacks hold no pointers: each looks up the live instance when pressed and does nothing
 * if there is none. PauseControl's instance also marks the whole set as built.
 */
#include "content/ui/ComfortHud.h"

#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/board/MergeAll.h"
#include "game/core/DonotDestroy.h"
#include "game/services/GameStats.h"
#include "game/services/SettingsApplier.h"
#include "game/ui/AffordForecast.h"
#include "game/ui/PauseControl.h"
#include "game/ui/SaleUndo.h"
#include "game/ui/SpritesManager.h"

#include <functional>
#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

// Above the HUD and its counters, below the panels.
constexpr int kComfortOrder = 15;
// Over the panels too: while paused nothing under it can be pressed.
constexpr int kPauseOrder = 25;

using kit::Pin;

eui::Button* Button(GameObject& parent, const eui::SpriteAtlas* atlas, const std::string& name,
                    const std::string& sprite, glm::vec2 size, Pin pin, glm::vec2 offset,
                    const std::string& caption, int captionSize, std::function<void()> onClick) {
    GameObject* obj = kit::Pinned(parent, name, size, pin, offset);
    kit::Picture(*obj, atlas, sprite, true);
    // With an empty caption no text object is made. Callers pass one when they add an icon, or
    // when they need to keep the label, since only the button is returned.
    if (!caption.empty()) kit::Label(*obj, "Text", size, {0, 0}, caption, captionSize);
    auto* button = obj->AddComponent<eui::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

void BuildPauseScreen(engine::World& world, PauseControl& pause, const eui::SpriteAtlas* atlas) {
    GameObject* canvas = kit::AdaptedCanvas(world, "PauseScreen", kPauseOrder);
    canvas->AddComponent<DonotDestroy>();
    GameObject* dim = kit::Widget(*canvas, "dim", {720, 1280});
    // Replaces the 720 x 1280 size just given, so the shade also covers screens of another shape.
    dim->GetComponent<eui::RectTransform>()->StretchToParent();
    // No sprite, just black at 0.55 alpha, so the game stays visible. The picture takes taps,
    // which keeps them from reaching what lies beneath.
    kit::Picture(*dim, nullptr, "", true)->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    // The button is the shade itself, so a tap beside the card resumes too. It sets the state
    // instead of toggling it, so a tap here can never start a pause.
    auto* resume = dim->AddComponent<eui::Button>();
    resume->onClick.AddListener([] {
        if (PauseControl* p = PauseControl::instance.Get()) p->SetPaused(false);
    });
    GameObject* card = kit::Widget(*dim, "card", {480, 220}, {0, 80});
    kit::Picture(*card, atlas, "panel");
    kit::Label(*card, "title", {460, 90}, {0, 40}, "PAUSED", 64);
    kit::Label(*card, "hint", {460, 50}, {0, -55}, "Press P or tap to go on", 28);
    // The canvas stays on (its keep-alive must wake); the screen under it comes and goes.
    dim->SetActive(false);
    pause.screen = dim->ref();
}

}  // namespace

void BuildComfortHud(engine::World& world) {
    // A second call leaves the existing controls alone; as they survive scene loads, building
    // again would double them.
    if (PauseControl::instance) return;
    const auto atlas = kit::LoadAtlas(world, "Sprites");
    const eui::SpriteAtlas* sprites = atlas.get();
    world.Build([&] {
        GameObject* top = nullptr;
        // Besides the root, the canvas hands back a separate parent for the top edge. The settings
        // and pause buttons are pinned to that one, the remaining controls to the root.
        GameObject* root = kit::AdaptedCanvas(world, "Comfort", kComfortOrder, &top);
        root->AddComponent<DonotDestroy>();
        root->AddComponent<SettingsApplier>();
        root->AddComponent<GameStatsKeeper>();
        auto* pause = root->AddComponent<PauseControl>();
        BuildPauseScreen(world, *pause, sprites);

        // Either side of the level strip: settings on the left, pause on the right.
        eui::Button* gear = Button(*top, sprites, "settings", "button4", {72, 72}, Pin::Top,
                                   {-310, -128}, "", 24, [] {
                                       if (SpritesManager* panels = SpritesManager::instance.Get())
                                           panels->Settings();
                                   });
        // The icon is a child picture over the grey button, 54 wide in 72, so a margin of 9 is
        // left on each side.
        kit::Picture(*kit::Widget(gear->gameObject(), "icon", {54, 54}), sprites, "gear");
        // Mirrors the settings button: offsets of -310 and 310 at the same height put both 14
        // units from the edge of a 720-wide canvas.
        eui::Button* pauseButton =
            Button(*top, sprites, "pause", "button4", {72, 72}, Pin::Top, {310, -128}, "", 24, [] {
                if (PauseControl* p = PauseControl::instance.Get()) p->Toggle();
            });
        kit::Picture(*kit::Widget(pauseButton->gameObject(), "icon", {46, 46}), sprites, "pause");

        // The component is given both the button and its label, so the label is created here, not
        // through the caption of Button.
        auto* merge = root->AddComponent<MergeAll>();
        merge->button = Button(*root, sprites, "mergeAll", "button2", {110, 90}, Pin::Middle,
                               {300, 20}, "", 22, [] {
                                   if (MergeAll* m = MergeAll::instance.Get()) m->Press();
                               });
        merge->label =
            kit::Label(merge->button->gameObject(), "Text", {110, 40}, {0, 0}, "MERGE ALL", 17);

        // Above the sell area, which shows only while a weapon is dragged.
        auto* undo = root->AddComponent<SaleUndo>();
        // Spans -335 to -185 across, clear of the 240-wide wait text, which is centred and begins
        // at -120.
        eui::Button* undoButton = Button(*root, sprites, "undo", "button3", {150, 64}, Pin::Bottom,
                                         {-260, 215}, "", 24, [] {
                                             if (SaleUndo* u = SaleUndo::instance.Get()) u->Undo();
                                         });
        undo->label = kit::Label(undoButton->gameObject(), "Text", {150, 50}, {0, 0}, "UNDO", 26);
        // SaleUndo gets the button's object, where MergeAll gets the button component, so the
        // whole undo offer can be switched on and off with its label.
        undo->button = undoButton->gameObject().ref();

        // Over the buy button's top edge: how long until the offered weapon is affordable.
        auto* forecast = root->AddComponent<AffordForecast>();
        GameObject* wait = kit::Pinned(*root, "buyWait", {240, 36}, Pin::Bottom, {0, 195});
        // Starts empty and has no picture behind it, so nothing is seen here until the forecast
        // has a text to show.
        forecast->label = kit::Label(*wait, "Text", {240, 36}, {0, 0}, "", 24);
    });
}

}  // namespace vantrel::content
