// UI hit tests and list scrolling at the sizes the game's panels reach.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;
using namespace engine::ui;

// 500 widgets: 50 panels of 9 children each (images and texts), over one another.
void BM_UiPointerHitTest500(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    auto& events = world.AddSystem<EventSystem>(world);
    GameObject* canvas = CreateCanvas(world, "ui");
    int made = 0;
    for (int p = 0; p < 50; ++p) {
        // Ten rows of five panels with a pitch of 60: x runs from -120 to 120 and y from -270 to
        // 270. A pitch far below the 300 panel size makes neighbours overlap.
        GameObject* panel = CreateWidget(world, std::to_string(p), canvas, {300, 300},
                                         {(p % 5) * 60.0f - 120.0f, (p / 5) * 60.0f - 270.0f});
        panel->AddComponent<Image>();
        ++made;
        for (int c = 0; c < 9; ++c) {
            GameObject* w = CreateWidget(world, std::to_string(c), panel, {80, 80},
                                         {(c % 3) * 90.0f - 90.0f, (c / 3) * 90.0f - 90.0f});
            // Odd children become texts and even ones images, so four texts and five images; the
            // middle image, c == 4, is no raycast target.
            if (c % 2)
                w->AddComponent<Text>()->SetText("123");
            else
                w->AddComponent<Image>()->SetRaycastTarget(c != 4);
            ++made;
        }
    }
    float x = 0.0f;
    for (auto _ : state) {
        // The pointer sweeps in steps of 7 and goes back to 0 after 707, as 700 is not yet above
        // the limit, so successive tests land at different places.
        x = x > 700.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(events.FirstHitAt({x, 640.0f}));
    }
    state.counters["widgets"] = made;
}
BENCHMARK(BM_UiPointerHitTest500);

// A 1,000-row list dragged from top to bottom, one frame per 30 px of drag.
void BM_UiListViewScroll1000(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    world.AddSystem<EventSystem>(world);
    GameObject* canvas = CreateCanvas(world, "ui");
    GameObject* view = CreateWidget(world, "mList", canvas, {600, 1000});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = CreateWidget(world, "content", view);
    scroll->content = Ref<RectTransform>(content->GetComponent<RectTransform>());
    GameObject* row = CreateWidget(world, "item", canvas, {600, 120});
    row->AddComponent<Image>();
    CreateWidget(world, "Text", row)->AddComponent<Text>();
    // The template hangs on the canvas itself, so it is switched off to keep it out of view beside
    // the list's own rows.
    row->SetActive(false);
    auto* list = view->AddComponent<ListView>();
    list->rowTemplate = row;
    list->rowHeight = 120;
    list->spacing = 10;
    int fills = 0;
    // Indexes start at 0 and labels at 1. The lookup relies on the child name "Text" given to the
    // template above.
    list->Init(1000, [&](GameObject& r, int index) {
        ++fills;
        r.Find("Text")->GetComponent<Text>()->SetText(std::to_string(index + 1));
    });
    world.Step(0.02f);

    int frames = 0;
    for (auto _ : state) {
        // Puts the list back at the top, since the previous iteration left it scrolled down.
        list->ScrollToRow(0);
        world.input().QueuePress({360, 200});
        world.Step(0.02f);
        // 1,000 rows of 130 px: 130,000 px of content, dragged up in 30 px steps.
        float y = 200.0f;
        // 4,400 moves of 30 px make 132,000 px, a little more than the content, so the drag has
        // enough travel to reach the last rows.
        for (int i = 0; i < 4400; ++i) {
            y += 30.0f;
            world.input().QueueMove({360, y});
            world.Step(0.02f);
            ++frames;
        }
        world.input().QueueRelease({360, y});
        world.Step(0.02f);
        benchmark::DoNotOptimize(list->VisibleIndexes());
    }
    // Written by hand to match the loop bound above; change both together.
    state.counters["frames/iter"] = 4400;
    state.counters["rowObjects"] = static_cast<double>(list->rowObjectCount());
    // front() needs at least one visible row; the value shows how far the last drag got.
    state.counters["lastFirstRow"] = list->VisibleIndexes().front();
    benchmark::DoNotOptimize(fills);
    benchmark::DoNotOptimize(frames);
}
BENCHMARK(BM_UiListViewScroll1000)->Unit(benchmark::kMillisecond);

}  // namespace
