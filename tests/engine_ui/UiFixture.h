#pragma once
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"

#include <glm/vec2.hpp>

namespace engine::ui::test {

// A world with an event system and one canvas at the reference size (scale 1, so canvas
// units are screen pixels and the canvas centre is (360, 640)).
struct UiFixture {
    World world;
    EventSystem& events = world.AddSystem<EventSystem>(world);
    GameObject* canvas = CreateCanvas(world, "ui");

    static constexpr glm::vec2 kCentre{360.0f, 640.0f};

    Image* Panel(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 at = {}) {
        return AddWidget<Image>(world, name, parent, size, at);
    }
    Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 at,
                       int* clicks) {
        Image* img = Panel(name, parent, size, at);
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Tap(glm::vec2 p) {
        world.input().QueuePress(p);
        world.input().QueueRelease(p);
        world.Step(0.02f);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        world.input().QueuePress(from);
        world.Step(0.02f);
        world.input().QueueMove(to);
        world.Step(0.02f);
        world.input().QueueRelease(to);
        world.Step(0.02f);
    }
};

}  // namespace engine::ui::test
