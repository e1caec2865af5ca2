/*
 * Builds a world with physics, UI events, a camera and the board, and plays it with queued pointer
 * input and fixed time steps. A test makes a BoardWorld, stores its Prefs, which land in that
 * world's store, calls Build and then runs time until the restore and the first soldier's drop are
 * done. Slots go by number, and the pointer helpers turn a number into a screen point through the
 * main camera.
 */
#pragma once
// A world with the board and its camera, and pointer helpers that aim at slots on screen.
#include "content/board/BoardContent.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/board/BoardLayout.h"
#include "game/board/BoardSlots.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/PlayerWeapon.h"
#include "game/board/WeaponsPlatform.h"
#include "game/data/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace vantrel::testing {

inline constexpr float kFrame = 1.0f / 45.0f;

class BoardWorld {
  public:
    explicit BoardWorld(engine::WorldOptions options = {}) : world(std::move(options)) {
        world.AddSystem<engine::PhysicsWorld>();
        world.AddSystem<engine::ui::EventSystem>(world);
    }

    // Saved values before the board exists, as a returning player has them.
    void Build() {
        content::BuildCamera(world);
        content::BuildBoard(world);
    }

    // Usable after Build. A copied controller takes over the instance when it wakes, so a test
    // that copies the board must keep a reference to the original.
    CombineController& ctl() { return *CombineController::instance.Get(); }
    static BoardLayout Layout() { return BoardLayout::Current(); }
    // A merge slot or firing position by its number.
    WeaponsPlatform& Slot(int n) {
        WeaponsPlatform* slot = SlotNumbered(ctl(), Layout(), n);
        if (!slot) throw std::out_of_range("no slot " + std::to_string(n));
        return *slot;
    }
    PlayerPlatform& Position(int n) {
        const std::optional<SlotId> id = Layout().Find(n);
        // A merge slot's number gives null here and throws, just as an unknown number does.
        PlayerPlatform* pos = id && id->IsFiring() ? PositionAt(ctl(), id->index) : nullptr;
        if (!pos) throw std::out_of_range("no firing position " + std::to_string(n));
        return *pos;
    }

    void Run(float seconds) {
        // Rounds up to whole frames: 0.05 s takes 3 steps, about 0.067 s. The 1e-4 keeps float
        // error in `t` from adding a step.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }
    void Frame() { world.Step(kFrame); }
    double Now() const { return world.time().time; }

    glm::vec2 ScreenOf(int n) {
        const glm::vec3 p =
            engine::Camera::Main(world)->WorldToScreenPoint(Slot(n).transform().position());
        return {p.x, p.y};
    }
    void Tap(int n) {
        world.input().QueuePress(ScreenOf(n));
        Frame();
        world.input().QueueRelease(ScreenOf(n));
        Frame();
    }
    void DragTo(glm::vec2 from, glm::vec2 to) {
        world.input().QueuePress(from);
        Frame();
        world.input().QueueMove((from + to) * 0.5f);
        Frame();
        world.input().QueueMove(to);
        Frame();
        world.input().QueueRelease(to);
        Frame();
    }
    void Drag(int from, int to) { DragTo(ScreenOf(from), ScreenOf(to)); }

    // Weapon level on a slot, or 0.
    int WeaponOn(int n) { return Slot(n).HoldsWeapon() ? Slot(n).level : 0; }
    bool BoxOn(int n) { return static_cast<bool>(Slot(n).box); }

    engine::World world;
};

}  // namespace vantrel::testing
