/*
 * Builds the timed-task panel and registers its builder with the world's resources under
 * "UI/PushSprite". The builder dims the root, puts one window on it, and fills the window with a
 * scene strip, four task rows and a notify toggle. The parts for the different states of a task
 * are all made at once and mostly left switched off, so showing a state means switching objects
 * and not building them. PushSprite receives the rows in temps and the scenes in actions, both in
 * task order, so one index means the same task in both.
 */
#include "content/panels/TaskPanels.h"

#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/ui/PushSprite.h"
#include "game/ui/TaskMarks.h"

#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

using kit::Label;
using kit::Picture;
using kit::Press;
using kit::Widget;

// Indexed by task number, as are PushSprite::TaskReward and PushSprite::TaskTimeString. Adding a
// task means extending these together with the loop in BuildPushSprite, which counts to 4.
const char* const kTaskNames[] = {"Patrol", "Weapon drill", "Convoy", "Night watch"};

// A row: the task's name and reward on the left; on the right the start button, or the running
// marker with its countdown, or the collect button; the done marker over the reward.
GameObject* TaskRow(GameObject& bg, const eui::SpriteAtlas& atlas, int task, float y) {
    GameObject* row = Widget(bg, std::to_string(task), {560, 140}, {0, y});
    Picture(*row, atlas, "panel");
    Label(*row, "name", {260, 40}, {-140, 30}, kTaskNames[task], 28);
    GameObject* reward = Widget(*row, "reward", {200, 50}, {-160, -30});
    GameObject* icon = Widget(*reward, "icon", {44, 44}, {-60, 0});
    Picture(*icon, atlas, "m_zuanshi");
    Label(*reward, "num", {120, 40}, {10, 0},
          "+" + std::to_string(PushSprite::TaskReward[static_cast<size_t>(task)]), 28);

    Press(*row, "go", atlas, "button1", {180, 90}, {170, 0}, "GO");
    // While the task runs: how far it is, under its countdown.
    GameObject* running = Widget(*row, "in", {180, 90}, {170, 0});
    Picture(*running, atlas, "button4", true);  // covers the start button it stands for
    GameObject* back = Widget(*running, "back", {170, 30}, {0, -10});
    Picture(*back, atlas, "barBack");
    GameObject* fillObj = Widget(*back, "fill", {164, 24}, {0, 0});
    auto* fill = Picture(*fillObj, atlas, "barFill");
    // Horizontal fill starting at zero, so the bar is empty until something raises the amount
    // through the pointer handed to TaskProgress below.
    fill->type = eui::Image::Type::Filled;
    fill->fillMethod = eui::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    Label(*running, "Text", {180, 30}, {0, 22}, "RUNNING", 22);
    auto* progress = running->AddComponent<TaskProgress>();
    progress->fill = fill;
    progress->task = task;
    // The start button, this marker and the collect button share one place and size. Only the
    // start button is left on, so a new row reads as not started.
    running->SetActive(false);
    Press(*row, "get", atlas, "button2", {180, 90}, {170, 0}, "GET")->gameObject().SetActive(false);
    GameObject* done = Widget(*row, "done", {70, 70}, {-20, -10});
    Picture(*done, atlas, "done");
    done->SetActive(false);
    // A child of the row and not of the "in" marker, so switching the marker off does not take the
    // time away.
    Label(*row, "time", {200, 40}, {30, 30}, PushSprite::TaskTimeString[static_cast<size_t>(task)],
          26);
    return row;
}

// Each task's little scene on the panel's top strip; the first child is what moves.
GameObject* TaskScene(GameObject& strip, const eui::SpriteAtlas& sprites,
                      const eui::SpriteAtlas& weapons, int task) {
    // The four scenes lie on the same spot of the strip, so they start switched off; two shown
    // together would overlap.
    GameObject* scene = Widget(strip, "action" + std::to_string(task), {560, 160}, {0, 0});
    GameObject* actor = Widget(*scene, "actor", {80, 80}, {0, 0});
    switch (task) {
        case 0:
            Picture(*actor, sprites, "guang");
            break;
        case 1:
            Picture(*actor, weapons, "1");
            break;
        case 2: {
            Picture(*actor, sprites, "luckjl1");
            // The diamond hangs from the actor, not from the scene, so it travels with the actor
            // when that moves.
            GameObject* find = Widget(*actor, "find", {40, 40}, {0, 0});
            Picture(*find, sprites, "m_zuanshi");
            break;
        }
        default:
            Picture(*actor, sprites, "boss");
            break;
    }
    scene->SetActive(false);
    return scene;
}

void BuildPushSprite(GameObject& root) {
    engine::World& world = root.world();
    const auto atlas = kit::LoadAtlas(world, "Sprites");
    const auto weapons = kit::LoadAtlas(world, "SpritesWuqi");

    kit::DimRoot(root);
    const glm::vec2 size{620, 1040};
    GameObject* bg = kit::Window(root, "bg", atlas.get(), size, "TASKS", 60.0f, 36);

    auto* panel = root.AddComponent<PushSprite>();
    panel->bg = bg;
    panel->closeButton = kit::CloseButton(*bg, atlas.get(), size);

    GameObject* strip = Widget(*bg, "actions", {560, 160}, {0, 330});
    // Rows are 140 tall and 150 apart, which leaves gaps of 10: their centres fall at 160, 10,
    // -140 and -290. The first row's top edge is then at 230, 20 below the strip's lower edge at
    // 250.
    for (int i = 0; i < 4; ++i) {
        panel->temps.emplace_back(TaskRow(*bg, *atlas, i, 160.0f - 150.0f * i));
        panel->actions.emplace_back(TaskScene(*strip, *atlas, *weapons, i));
    }

    GameObject* push = Widget(*bg, "togglePush", {360, 70}, {0, -440});
    GameObject* box = Widget(*push, "box", {60, 60}, {-140, 0});
    Picture(*box, *atlas, "button4", true);
    GameObject* check = Widget(*box, "check", {50, 50}, {0, 0});
    auto* mark = Picture(*check, *atlas, "check");
    Label(*push, "Text", {260, 50}, {40, 0}, "Notify me", 28);
    // The toggle sits on the parent, which has no picture of its own; the box inside it has the
    // picture made to take taps, and the tick is the graphic handed to the toggle.
    auto* toggle = push->AddComponent<eui::Toggle>();
    toggle->graphic = mark;
    panel->togglePush = toggle;
}

}  // namespace

void RegisterTaskPanels(engine::World& world) {
    world.resources().RegisterTemplate("UI/PushSprite", BuildPushSprite);
}

}  // namespace vantrel::content
