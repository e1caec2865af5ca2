/*
 * Builds the widget trees of the reward panels when their templates are used. A builder gets the
 * root object and a small drawing kit that carries the sprite atlas, dims the root, adds the panel
 * component to it, then creates the windows and stores the widgets the panel's code needs in that
 * component's fields. The two wheel panels share one wheel layout and differ in the function that
 * supplies a slice's sprite and text, which reads the game's data tables at build time.
 * Registration goes through a guard that leaves an already registered path alone.
 */
#include "content/panels/RewardPanels.h"

#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/data/GameAllData.h"
#include "game/ui/CheckInSprite.h"
#include "game/ui/KTXSptire.h"
#include "game/ui/LuckySprite.h"
#include "game/ui/OfflineRewardsScript.h"
#include "game/ui/OpenRedBoxSprite.h"
#include "game/ui/PanelParts.h"
#include "game/ui/RewardPanelParts.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

// A slice's icon sits 30 further out than its centre and is 76 high, so it reaches 150 + 30 + 38 =
// 218 from the hub, inside the disc's 230. Change the two sizes together.
constexpr float kWheelRadius = 150.0f;
constexpr float kWheelSize = 460.0f;

// Carries the atlas through a build so the builders need not pass it to every call. Holding the
// shared pointer keeps the atlas alive at least until the builder returns.
struct Art {
    engine::World& world;
    std::shared_ptr<eui::SpriteAtlas> sprites;

    GameObject* Widget(const std::string& name, GameObject& parent, glm::vec2 size,
                       glm::vec2 pos) const {
        return kit::Widget(parent, name, size, pos);
    }
    eui::Image* Picture(GameObject& obj, const std::string& sprite, bool hit = false) const {
        return kit::Picture(obj, sprites.get(), sprite, hit);
    }
    eui::Text* Label(const std::string& name, GameObject& parent, glm::vec2 size, glm::vec2 pos,
                     std::string text, int fontSize = 28) const {
        return kit::Label(parent, name, size, pos, std::move(text), fontSize);
    }
    eui::Button* Button(const std::string& name, GameObject& parent, glm::vec2 size, glm::vec2 pos,
                        const std::string& sprite, const std::string& text) const {
        return kit::Press(parent, name, sprites.get(), sprite, size, pos, text);
    }
    GameObject* Blocker(GameObject& root) const {
        kit::DimRoot(root);
        return &root;
    }
    GameObject* Window(const std::string& name, GameObject& root, glm::vec2 size,
                       const std::string& title) const {
        return kit::Window(root, name, sprites.get(), size, title, 40.0f, 40);
    }
    // Six slices around the wheel's centre: slice k at 60 x (k - 1) degrees clockwise from the
    // top, so a wheel turned to that angle brings it under the pointer.
    GameObject* Wheel(GameObject& parent, glm::vec2 pos,
                      const std::function<std::pair<std::string, std::string>(int)>& slice) const {
        GameObject* wheel = Widget("rotate", parent, {kWheelSize, kWheelSize}, pos);
        Picture(*wheel, "level");
        // Counts from 1 because k is also the key that the slice functions look up in their
        // tables.
        for (int k = 1; k <= kWheelSegments; ++k) {
            const float a = glm::radians(WheelRestAngle(k));
            // Sine gives x and cosine gives y because the angle runs clockwise from the top: slice
            // 1 lands at (0, 150), slice 2 at about (130, 75), slice 4 at (0, -150).
            GameObject* s = Widget(std::to_string(k), *wheel, {130, 150},
                                   {kWheelRadius * std::sin(a), kWheelRadius * std::cos(a)});
            // A positive z angle turns counterclockwise, so the minus sign tips the slice
            // outwards; slice 2 leans by -60 and stands upright once the wheel is turned by +60.
            s->transform().SetLocalEulerAngles({0.0f, 0.0f, -WheelRestAngle(k)});
            const auto [sprite, text] = slice(k);
            GameObject* icon = Widget("icon", *s, {76, 76}, {0, 30});
            Picture(*icon, sprite);
            Label("num", *s, {130, 34}, {0, -40}, text, 22);
        }
        // The pointer hangs on the parent, not the wheel, so it stays put while the wheel turns.
        // With the wheel at y 60 it sits at 60 + 230 + 10 = 300.
        GameObject* pointer =
            Widget("zhizhen", parent, {60, 60}, {pos.x, pos.y + kWheelSize * 0.5f + 10.0f});
        Picture(*pointer, "guang");
        return wheel;
    }
};

std::pair<std::string, std::string> LuckySlice(int k) {
    const auto& table = GameAllData::Instance().GetZhuJieMianData();
    const auto it = table.find(k);
    if (it == table.end()) {
        // A missing row is logged and yields a blank pair, so the remaining slices are still
        // built.
        engine::log::Error().error("lucky wheel art: ZhuJieMian has no row {}", k);
        return {"", ""};
    }
    const ZhuJieMian& row = it->second;
    // Kinds 1 and 4 print an amount from the row, so a Second of 30 reads "X 30s"; the others
    // print fixed text, which has to be edited here if their amounts change. Any unlisted kind
    // takes the default.
    switch (row.Wupin) {
        case 1:
            return {"luckjl1", "X " + std::to_string(row.Second) + "s"};
        case 2:
            return {"luckjl2", "X 4"};
        case 3:
            return {"tips1", "X 2"};
        case 4:
            return {"luckjl4", "X " + std::to_string(row.Shuliang)};
        default:
            return {"luckjl6", "X 5"};
    }
}

std::pair<std::string, std::string> AirdropSlice(int k) {
    const auto& table = GameAllData::Instance().GetKongtouxiangData();
    const auto it = table.find(k);
    if (it == table.end()) {
        engine::log::Error().error("airdrop wheel art: Kongtouxiang has no row {}", k);
        return {"", ""};
    }
    return {"luckjl6", "X " + std::to_string(it->second.Beishu)};
}

void BuildCheckIn(const Art& art, GameObject& root) {
    art.Blocker(root);
    auto* panel = root.AddComponent<CheckInSprite>();
    GameObject* window = art.Window("window", root, {640, 820}, "DAILY REWARD");
    panel->window = window->ref();

    GameObject* days = art.Widget("dayReward", *window, {600, 420}, {0, 60});
    for (int i = 1; i <= 7; ++i) {
        const int row = (i - 1) / 4;
        const int col = (i - 1) % 4;
        const float rowWidth = row == 0 ? 4.0f : 3.0f;
        // Centres a row of either length: the four tiles of days 1 to 4 start at (0 - 1.5) x 140 =
        // -210, the three of days 5 to 7 at (0 - 1) x 140 = -140. The step of 140 leaves 10
        // between tiles 130 wide.
        const glm::vec2 pos{(static_cast<float>(col) - (rowWidth - 1.0f) * 0.5f) * 140.0f,
                            row == 0 ? 100.0f : -100.0f};
        GameObject* day = art.Widget(std::to_string(i), *days, {130, 180}, pos);
        // Today's frame, behind the day's own tile.
        GameObject* today = art.Widget("today", *day, {146, 196}, {0, 0});
        art.Picture(*today, "today");
        art.Label("Text", *today, {130, 30}, {0, -112}, "TODAY", 22)
            ->SetColor({1.0f, 0.85f, 0.25f, 1.0f});
        today->SetActive(false);
        GameObject* tile = art.Widget("tile", *day, {130, 180}, {0, 0});
        art.Picture(*tile, "button4");
        art.Label("day", *day, {130, 40}, {0, 65}, "DAY " + std::to_string(i), 22);
        GameObject* reward = art.Widget("reward", *day, {130, 120}, {0, -10});
        GameObject* gem = art.Widget("icon", *reward, {60, 60}, {0, 15});
        art.Picture(*gem, "m_zuanshi");
        // Days count from 1 but the reward array from 0, so day 7 reads index 6.
        art.Label("num", *reward, {130, 40}, {0, -35},
                  "X " + std::to_string(CheckInSprite::reward[static_cast<size_t>(i - 1)]), 24);
        GameObject* gou = art.Widget("gou", *day, {90, 90}, {0, -10});
        art.Picture(*gou, "done");
        gou->SetActive(false);
    }
    // The panel gets just this container, so the day objects and their "today", "reward" and "gou"
    // children have to be reached through it; keep their names and order.
    panel->dayReward = days->ref();

    panel->getButton = art.Button("get", *window, {240, 100}, {-135, -250}, "button2", "CLAIM");
    panel->adsButton = art.Button("ads", *window, {240, 100}, {135, -250}, "button3", "CLAIM X2");
    kit::VideoMark(panel->adsButton, art.sprites.get());
    // Lies across the same place as the two buttons and would overlap them, so it starts hidden.
    GameObject* done =
        &art.Label("allClaimed", *window, {560, 60}, {0, -250}, "ALL SEVEN DAYS CLAIMED", 30)
             ->gameObject();
    done->SetActive(false);
    panel->allClaimed = done->ref();
    panel->closeButton = art.Button("close", *window, {80, 80}, {270, 360}, "button4", "X");
}

void BuildLucky(const Art& art, GameObject& root) {
    art.Blocker(root);
    auto* panel = root.AddComponent<LuckySprite>();
    GameObject* window = art.Window("window", root, {640, 900}, "LUCKY WHEEL");
    panel->window = window->ref();
    // Only the turning disc is handed over. Its slices are read from the table during this call,
    // so later table changes do not show on a panel already built.
    panel->rotate = art.Wheel(*window, {0, 60}, LuckySlice)->ref();
    panel->adsButton = art.Button("ads", *window, {240, 100}, {-135, -330}, "button3", "FREE SPIN");
    kit::VideoMark(panel->adsButton, art.sprites.get());
    panel->buyButton = art.Button("buy", *window, {240, 100}, {135, -330}, "button2",
                                  "SPIN " + std::to_string(kSpinPriceZS));
    kit::CurrencyIcon(panel->buyButton->gameObject(), art.sprites.get(), "m_zuanshi", {78, 0}, 40);
    panel->closeButton = art.Button("close", *window, {80, 80}, {270, 400}, "button4", "X");
}

// One root holds two alternative windows, each with its own set of buttons, and the dim on the
// root serves both.
void BuildAirdrop(const Art& art, GameObject& root) {
    art.Blocker(root);
    auto* panel = root.AddComponent<KTXSptire>();

    GameObject* wheelForm = art.Window("bg", root, {640, 900}, "AIRDROP");
    panel->bg = wheelForm->ref();
    panel->rotate = art.Wheel(*wheelForm, {0, 60}, AirdropSlice)->ref();
    panel->adsButton =
        art.Button("ads", *wheelForm, {240, 100}, {-135, -330}, "button3", "FREE SPIN");
    kit::VideoMark(panel->adsButton, art.sprites.get());
    panel->buyButton = art.Button("buy", *wheelForm, {240, 100}, {135, -330}, "button2",
                                  "SPIN " + std::to_string(kSpinPriceZS));
    kit::CurrencyIcon(panel->buyButton->gameObject(), art.sprites.get(), "m_zuanshi", {78, 0}, 40);
    panel->closeButton = art.Button("close", *wheelForm, {80, 80}, {270, 400}, "button4", "X");

    GameObject* boxForm = art.Window("bg2", root, {600, 640}, "AIRDROP");
    panel->bg2 = boxForm->ref();
    GameObject* boxes = art.Widget("boxes", *boxForm, {200, 200}, {0, 60});
    art.Picture(*boxes, "luckjl2");
    art.Label("num", *boxForm, {200, 50}, {0, -70}, "X 4", 34);
    panel->adsButton2 = art.Button("ads2", *boxForm, {240, 100}, {-135, -220}, "button3", "FREE");
    kit::VideoMark(panel->adsButton2, art.sprites.get());
    panel->buyButton2 = art.Button("buy2", *boxForm, {240, 100}, {135, -220}, "button2",
                                   "BUY " + std::to_string(kSpinPriceZS));
    kit::CurrencyIcon(panel->buyButton2->gameObject(), art.sprites.get(), "m_zuanshi", {78, 0}, 40);
    panel->closeButton2 = art.Button("close", *boxForm, {80, 80}, {250, 270}, "button4", "X");
    // OpenKTX shows one of the two forms.
    wheelForm->SetActive(false);
    boxForm->SetActive(false);
}

void BuildOffline(const Art& art, GameObject& root) {
    art.Blocker(root);
    auto* panel = root.AddComponent<OfflineRewardsScript>();
    GameObject* window = art.Window("window", root, {600, 600}, "OFFLINE EARNINGS");
    panel->window = window->ref();
    art.Label("info", *window, {540, 50}, {0, 150}, "Your soldiers kept firing", 26);
    GameObject* coin = art.Widget("icon", *window, {90, 90}, {-120, 40});
    art.Picture(*coin, "m_jinbi");
    panel->jb = art.Label("jb", *window, {300, 70}, {60, 40}, "0", 44);
    // The cast drops any part hour: a limit of 150 minutes would read "up to 2 h away".
    art.Label("cap", *window, {540, 40}, {0, -50},
              "up to " + std::to_string(static_cast<int>(OfflineRewardsScript::kMaxMinutes / 60)) +
                  " h away",
              26);
    panel->getButton = art.Button("get", *window, {240, 100}, {-135, -180}, "button2", "CLAIM");
    // There is no close button on this panel; the plain claim button carries PanelWayOut instead.
    panel->getButton->gameObject().AddComponent<PanelWayOut>();
    panel->adsButton = art.Button("ads", *window, {240, 100}, {135, -180}, "button3", "CLAIM X3");
    kit::VideoMark(panel->adsButton, art.sprites.get());
}

void BuildRedBox(const Art& art, GameObject& root) {
    art.Blocker(root);
    auto* panel = root.AddComponent<OpenRedBoxSprite>();
    GameObject* window = art.Window("window", root, {600, 600}, "RED BOX");
    panel->window = window->ref();
    GameObject* box = art.Widget("icon", *window, {180, 180}, {0, 60});
    art.Picture(*box, "luckjl5");
    art.Label("info", *window, {540, 50}, {0, -70}, "Open it now: three boxes", 26);
    panel->adsButton = art.Button("ads", *window, {280, 100}, {0, -190}, "button3", "OPEN");
    kit::VideoMark(panel->adsButton, art.sprites.get());
    panel->closeButton = art.Button("close", *window, {80, 80}, {250, 250}, "button4", "X");
}

void Register(engine::World& world, const std::string& path,
              void (*build)(const Art&, GameObject&)) {
    // Makes a repeated call do nothing and keeps the builder registered earlier.
    if (world.resources().Exists(path)) return;
    // The world is captured by reference and has to outlive the template; the builder is a plain
    // function pointer, copied. The kit is made anew on each build, so the atlas is requested when
    // a panel is built, not at registration.
    world.resources().RegisterTemplate(path, [&world, build](GameObject& root) {
        const Art art{world, kit::LoadAtlas(world, "Sprites")};
        build(art, root);
    });
}

}  // namespace

void RegisterRewardPanels(engine::World& world) {
    Register(world, "UI/CheckIn", BuildCheckIn);
    Register(world, "UI/LuckySprite", BuildLucky);
    // Paths are lookup keys, so keep the spelling "UI/KTXSptiite" although the component is
    // spelled KTXSptire.
    Register(world, "UI/KTXSptiite", BuildAirdrop);
    Register(world, "UI/OfflineRewards", BuildOffline);
    Register(world, "UI/OpenRedBoxSprite", BuildRedBox);
}

}  // namespace vantrel::content
