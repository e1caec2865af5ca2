// Switching a pooled object on and off, the routines and delayed calls that come with every
// shot and hit, and a monster's whole life (tween, collider off and on, trail, sparks) must
// not allocate once warm.
// Allocations are counted by replacing the global operator new for this test binary.
#include "engine/core/RoutineFrames.h"
#include "engine/core/World.h"
#include "engine/lines/TrailRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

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

namespace {

// A monster's life with what every shot and hit brings: back from the pool with a start tween
// and a wake-up call, met by a shot with a trail and a burst of sparks that collide with it,
// dead with its collider off while its body sinks on, and back in the pool a moment later.
struct Walker : engine::Component {
    float speedMul = 1.0f;
    int lives = 0;
    void Spawn(glm::vec3 at) {
        gameObject().SetActive(true);
        gameObject().GetComponent<engine::Rigidbody>()->MovePosition(at);
        gameObject().GetComponent<engine::Collider>()->SetEnabled(true);
        gameObject().SetLayer(kMonster);
        speedMul = 6.0f;
        engine::tween::Float(*this, speedMul, 1.0f, 0.3f);
        Invoke("WakeUp", 0.1f, [this] {
            gameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, -speedMul});
        });
    }
    void Die() {
        ++lives;
        gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
        gameObject().SetLayer(0);
        gameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0, -0.5f, 0});
        Invoke("Recycle", 0.3f, [this] { gameObject().SetActive(false); });
    }
    static constexpr int kMonster = 3;
};

struct Tracer : engine::Component {
    int hits = 0;
    engine::Routine Fly() {
        for (int f = 0; f < 10; ++f) {
            transform().SetPosition(transform().position() + glm::vec3(0, 0, 0.3f));
            co_await engine::NextFrame();
        }
        gameObject().SetActive(false);
    }
    void OnParticleCollision(engine::GameObject&) override { ++hits; }
};

class WarmWorld : public ::testing::Test {
  protected:
    static constexpr int kPooled = 8;

    WarmWorld() {
        world.AddSystem<engine::PhysicsWorld>();
        world.AddSystem<engine::ParticleWorld>();
        for (int i = 0; i < kPooled; ++i) {
            engine::GameObject* m = world.CreateObject("walker");
            // Templates add the body before or after the collider; both must come back warm.
            if (i % 2) m->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            auto* capsule = m->AddComponent<engine::CapsuleCollider>();
            capsule->SetCenter({0, 1, 0});  // a raised capsule, as monsters stand
            if (i % 2 == 0) m->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            walkers.push_back(m->AddComponent<Walker>());
            engine::GameObject* s = world.CreateObject("shot");
            s->AddComponent<engine::TrailRenderer>()->time = 0.3f;
            auto* sparks = s->AddComponent<engine::ParticleSystem>();
            sparks->main.maxParticles = 12;
            sparks->main.startSpeed = 20.0f;
            sparks->main.startLifetime = 0.5f;
            sparks->main.loop = false;
            sparks->emission.rateOverTime = 0.0f;
            sparks->emission.bursts = {{0.0f, 12}};
            sparks->shape.angle = 5.0f;
            sparks->collision.enabled = true;
            sparks->collision.killOnCollision = true;
            sparks->collision.collidesWith = engine::LayerMask::Of(Walker::kMonster);
            shots.push_back(s->AddComponent<Tracer>());
            // Pooled members are woken and put away when they are made.
            m->SetActive(false);
            s->SetActive(false);
        }
        world.Step(kFrame);
    }

    void Wave(int monsters) {
        for (int i = 0; i < monsters; ++i) {
            const float x = 3.0f * static_cast<float>(i);
            walkers[static_cast<size_t>(i)]->Spawn({x, 0, 8});
            engine::GameObject& s = shots[static_cast<size_t>(i)]->gameObject();
            s.transform().SetPosition({x, 1, 4});
            s.SetActive(true);
            shots[static_cast<size_t>(i)]->StartRoutine(shots[static_cast<size_t>(i)]->Fly());
        }
        Run(0.3f);
        for (int i = 0; i < monsters; ++i) walkers[static_cast<size_t>(i)]->Die();
        Run(0.5f);
    }
    void Run(float seconds) {
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) world.Step(kFrame);
    }

    static constexpr float kFrame = 1.0f / 45.0f;
    engine::World world;
    std::vector<Walker*> walkers;
    std::vector<Tracer*> shots;
};

TEST_F(WarmWorld, LivesOfMonstersAndShotsDoNotAllocateEvenABusierOne) {
    if (!engine::routine_frames::kPooled) GTEST_SKIP() << "routine frames go to the heap here";
    for (int i = 0; i < 3; ++i) Wave(kPooled - 2);
    const long before = g_allocations;
    for (int i = 0; i < 3; ++i) Wave(kPooled - 2);
    Wave(kPooled - 1);  // one monster more at once than ever before
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_EQ(walkers[0]->lives, 7);
    EXPECT_GT(shots[0]->hits, 0);
    EXPECT_FALSE(walkers[0]->gameObject().activeSelf());
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

}  // namespace
