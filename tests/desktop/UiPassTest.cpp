// The UI pass drawn for real into a hidden window (Mesa's software renderer, on SDL's offscreen
// driver when there is no display): however the items are batched, what is drawn later covers
// what came before, a clip ends where its mask ends, and colours and fills are the items' own.
#include "desktop/HiddenWindow.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureBook.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace engine::desktop {
namespace {

// SDL's offscreen driver while there is no display, for this test only: a game the next test
// starts must still find no display.
struct OffscreenWithoutDisplay {
    OffscreenWithoutDisplay() : set(!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        if (set) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OffscreenWithoutDisplay() {
        if (set) ::unsetenv("SDL_VIDEODRIVER");
    }
    bool set;
};

TEST(UiPass, DrawsInTheDrawListsOrderWithItsClipsColoursAndFills) {
    OffscreenWithoutDisplay driver;
    HiddenWindow window;
    std::string error;
    if (!window.Open({360, 640}, error)) GTEST_SKIP() << "no window to draw into: " << error;

    World world;
    GameObject* canvas = ui::CreateCanvas(world, "ui");
    auto panel = [&](const char* name, GameObject* parent, glm::vec2 size, glm::vec2 at,
                     glm::vec4 colour) {
        ui::Image* image = ui::AddWidget<ui::Image>(world, name, parent, size, at);
        image->SetColor(colour);
        return image;
    };
    panel("red", canvas, {200, 200}, {-100, 300}, {1, 0, 0, 1});
    panel("blue", canvas, {200, 200}, {0, 300}, {0, 0, 1, 1});  // over red's right half
    panel("glass", canvas, {100, 100}, {-200, 0}, {0, 1, 0, 0.5f});
    GameObject* view = ui::CreateWidget(world, "view", canvas, {200, 200}, {0, -250});
    view->AddComponent<ui::RectMask>();
    panel("inside", view, {400, 100}, {}, {1, 1, 0, 1});  // its middle half in the view
    panel("after", canvas, {100, 100}, {-200, -250}, {1, 0, 1, 1});
    ui::Image* bar = panel("bar", canvas, {300, 50}, {0, -500}, {1, 1, 1, 1});
    bar->type = ui::Image::Type::Filled;
    bar->SetFillAmount(0.5f);
    world.Step(0.02f);
    const uint64_t drawsBefore = window.uiDrawCalls();
    window.Draw(world);
    const std::vector<uint8_t> pixels = window.ReadPixels();

    std::vector<ui::UiDrawItem> items;
    ui::CollectDrawList(world, items);
    auto rect = [&](const std::string& name) {
        for (const ui::UiDrawItem& item : items)
            if (item.object->name() == name) return item.screenRect;
        ADD_FAILURE() << "no item " << name;
        return ui::Rect{};
    };
    // A point of a widget's rect given in its own 0..1 space, bottom-left origin.
    auto at = [&](const std::string& name, float u, float v) {
        const ui::Rect r = rect(name);
        return r.min + glm::vec2(u, v) * r.size;
    };
    const glm::vec3 background = glm::vec3(0.08f, 0.08f, 0.1f);  // no camera: the renderer's own
    const struct {
        const char* what;
        glm::vec2 point;
        glm::vec3 colour;
    } cases[] = {
        {"red alone", at("red", 0.25f, 0.5f), {1, 0, 0}},
        {"blue, drawn later, over red", at("red", 0.75f, 0.5f), {0, 0, 1}},
        {"half-clear green over the background", at("glass", 0.5f, 0.5f),
         background * 0.5f + glm::vec3(0, 0.5f, 0)},
        {"inside its mask", at("inside", 0.7f, 0.5f), {1, 1, 0}},
        {"past its mask", at("inside", 0.95f, 0.5f), background},
        {"after the mask, unclipped", at("after", 0.5f, 0.5f), {1, 0, 1}},
        {"the filled half of the bar", at("bar", 0.25f, 0.5f), {1, 1, 1}},
        {"the empty half of the bar", at("bar", 0.75f, 0.5f), background},
    };
    const glm::ivec2 size = window.size();
    for (const auto& c : cases) {
        const int x = static_cast<int>(c.point.x), row = size.y - 1 - static_cast<int>(c.point.y);
        ASSERT_TRUE(x >= 0 && x < size.x && row >= 0 && row < size.y) << c.what;
        const uint8_t* p = &pixels[(static_cast<size_t>(row) * size.x + x) * 4];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.colour[i] * 255.0f, 2.0f) << c.what << ", channel " << i;
    }
    // Before the mask, inside it, after it: a draw each, however many widgets each holds.
    EXPECT_EQ(window.uiDrawCalls() - drawsBefore, 3u);
}

// Pictures new to a frame are drawn side by side: each widget must still get its own.
TEST(UiPass, PicturesNewToAFrameLandOnTheirOwnWidgets) {
    OffscreenWithoutDisplay driver;
    HiddenWindow window;
    std::string error;
    if (!window.Open({360, 640}, error)) GTEST_SKIP() << "no window to draw into: " << error;

    World world;
    auto book = std::make_shared<ui::PictureBook>();
    const float greys[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 5; ++i)
        book->Add("grey" + std::to_string(i), [grey = greys[i]](ui::Picture& p) {
            p.Fill(ui::Box({0, 0}, p.half() * 2.0f), grey);
        });
    world.resources().Register<ui::PictureBook>("Pictures", book);
    GameObject* canvas = ui::CreateCanvas(world, "ui");
    const struct {
        const char* name;
        int picture;
        glm::vec2 size, at;
    } widgets[] = {
        {"a", 0, {80, 80}, {-120, 200}},
        {"b", 1, {80, 80}, {0, 200}},
        {"c", 2, {80, 80}, {120, 200}},
        {"d", 3, {80, 80}, {-120, 0}},
        {"e", 4, {80, 80}, {0, 0}},
        {"a again", 0, {80, 80}, {120, 0}},
        {"b, taller", 1, {80, 200}, {0, -250}},
    };
    for (const auto& w : widgets) {
        ui::Image* image = ui::AddWidget<ui::Image>(world, w.name, canvas, w.size, w.at);
        auto sprite = std::make_shared<ui::Sprite>();
        sprite->pictureId = "grey" + std::to_string(w.picture);
        image->SetSprite(sprite);
    }
    world.Step(0.02f);
    window.Draw(world);
    const std::vector<uint8_t> pixels = window.ReadPixels();

    std::vector<ui::UiDrawItem> items;
    ui::CollectDrawList(world, items);
    const glm::ivec2 size = window.size();
    for (const auto& w : widgets) {
        const ui::UiDrawItem* item = nullptr;
        for (const ui::UiDrawItem& i : items)
            if (i.object->name() == w.name) item = &i;
        ASSERT_NE(item, nullptr) << w.name;
        const glm::vec2 centre = item->screenRect.min + item->screenRect.size * 0.5f;
        const int x = static_cast<int>(centre.x), row = size.y - 1 - static_cast<int>(centre.y);
        const uint8_t* p = &pixels[(static_cast<size_t>(row) * size.x + x) * 4];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], greys[w.picture] * 255.0f, 3.0f) << w.name << ", channel " << c;
    }
}

}  // namespace
}  // namespace engine::desktop
