// Switching a pooled object on and off, and the routines and delayed calls that come with
// every shot and hit, must not allocate once warm.
// Allocations are counted by replacing the global operator new for this test binary.
#include "engine/core/RoutineFrames.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {
long g_allocations = 0;
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {

struct Hooked : engine::Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

TEST(Activation, TogglingAnObjectWithComponentsAndChildrenDoesNotAllocate) {
    engine::World world;
    engine::GameObject* obj = world.CreateObject("shell");
    auto* hooked = obj->AddComponent<Hooked>();
    obj->AddComponent<Hooked>();
    world.CreateObject("trail", obj)->AddComponent<Hooked>();
    obj->SetActive(false);
    const long before = g_allocations;
    for (int i = 0; i < 10; ++i) {
        obj->SetActive(true);
        obj->SetActive(false);
    }
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_EQ(hooked->enables, 11);
}

// A shot's life: a countdown routine on the pooled object, a delayed call by a long name, a
// repeating call that ends itself, a routine stopped by the object's return to the pool.
struct Shot : engine::Component {
    int returns = 0;
    int focus = 0;
    int ticks = 0;
    engine::Routine Countdown(float seconds) {
        while (seconds > 0.0f) {
            seconds -= 0.1f;
            co_await engine::Wait(0.1f);
        }
        ++returns;
    }
    engine::Routine Forever() {
        for (;;) co_await engine::NextFrame();
    }
    void Fire() {
        StartRoutine(Countdown(0.3f));
        StartRoutine(Forever());
        Invoke("ShouldFocusOnTarget", 0.2f, [this] { ++focus; });
        InvokeRepeating("Tick", 0.0f, 0.1f, [this] {
            if (++ticks % 3 == 0) CancelInvoke("Tick");
        });
    }
};

TEST(Activation, RoutinesAndDelayedCallsOfAWarmWorldDoNotAllocate) {
    if (!engine::routine_frames::kPooled) GTEST_SKIP() << "routine frames go to the heap here";
    engine::World world;
    engine::GameObject* obj = world.CreateObject("shot");
    auto* shot = obj->AddComponent<Shot>();
    auto life = [&] {
        obj->SetActive(true);
        shot->Fire();
        for (int f = 0; f < 6; ++f) world.Step(0.1f);
        obj->SetActive(false);  // the endless routine goes with the return to the pool
        world.Step(0.1f);
    };
    life();
    const long before = g_allocations;
    for (int i = 0; i < 5; ++i) life();
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_EQ(shot->returns, 6);
    EXPECT_EQ(shot->focus, 6);
    EXPECT_EQ(shot->ticks, 18);
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
    EXPECT_EQ(world.scheduler().PendingCalls(), 0u);
}

}  // namespace
